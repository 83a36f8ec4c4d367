// A matching network between the fed element and the feed line: the feed
// impedance goes in (at a frequency, on a line of a given impedance), the
// impedance the line sees comes out, or nothing where the network cannot be
// evaluated there (it then reflects everything). Its parts are named values
// with their units, so that every report can show any network the same way;
// the SWR through a network is computed once, here, whatever its kind.
// Ohms, MHz, inches, pF, nH; 32-bit reals, as the feed figures are kept.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace yagi {

struct Impedance {
  float R = 0.0F;  // ohms
  float X = 0.0F;
};

// What a part's value measures; a report shows the unit from it (a length in
// the user's unit).
enum class PartQuantity {
  Ohms,
  Ratio,
  Inches,
  Picofarads,
  Nanohenries,
  Degrees,  // an electrical length
};

// Which of a network's values a part is.
enum class PartRole {
  Line,      // the line the network was designed for
  Setting,   // chosen by the user before the design (the gamma rod)
  Designed,  // found by the design
};

struct MatchPart {
  // The report key: the whole key, or for a length the stem the unit's
  // suffix follows ("rod_dia_" becomes rod_dia_in, rod_dia_mm).
  std::string Key;
  // In the one-line description of the network, the words before the value
  // ("rod ", " at ", ", length "); empty: the part is not in that line.
  std::string TextBefore;
  PartQuantity Quantity = PartQuantity::Ohms;
  PartRole Role = PartRole::Designed;
  double Value = 0.0;
};

// What the network did with a feed impedance.
struct MatchedFeed {
  // The feed impedance the network worked from, as the figures show it (the
  // gamma match replaces an exact 0 by a tiny value).
  Impedance Feed;
  // What the line sees at the network's input; nothing: the network cannot
  // be evaluated here and reflects everything.
  std::optional<Impedance> Seen;
};

class MatchingNetwork {
 public:
  virtual ~MatchingNetwork() = default;

  // The network's name in the reports' keys and columns ("gamma": the JSON
  // object "gamma", the columns "swr_gamma" and "SWR gamma").
  virtual std::string_view Key() const = 0;
  // Its name in words ("gamma match").
  virtual std::string_view Words() const = 0;

  // The feed impedance `feed` seen through the network at `freqMhz` by a
  // line of `z0Ohm`.
  virtual MatchedFeed Through(Impedance feed, float freqMhz, float z0Ohm) const = 0;

  // The parts, in the order the reports list them.
  virtual std::vector<MatchPart> Parts() const = 0;
};

// The SWR on a line of `z0Ohm` through `network` for a feed impedance `feed`
// at `freqMhz`, capped at kVswrTotalReflection (results/vswr.h), which a
// network that cannot be evaluated gives. `feed` becomes the impedance the
// network worked from.
float SwrThrough(const MatchingNetwork& network, Impedance& feed, float freqMhz, float z0Ohm);

// The report's names of a network's columns.
std::string MatchedSwrKey(const MatchingNetwork& network);      // "swr_gamma"
std::string MatchedSwrHeading(const MatchingNetwork& network);  // "SWR gamma"
std::string MatchedSwrLegend(const MatchingNetwork& network);   // "SWR through the gamma match"

}  // namespace yagi
