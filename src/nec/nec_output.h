// What a NEC-2 run of our decks reports, read from nec2c's printed output:
// for every frequency in the order of the deck, the input impedance at the
// source and the total power gains of the pattern cuts. Only the headings
// and tables used here are read; every other part of the listing is passed
// over, so that the layout nec2c prints is known in this one place.
#pragma once

#include <chrono>
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace yagi {

struct NecPatternPoint {
  double ThetaDeg = 0.0;
  double PhiDeg = 0.0;
  double TotalDb = 0.0;  // power gain, dBi (-999.99 where there is no field)
};

struct NecFrequencyResult {
  double FreqMhz = 0.0;          // as the listing prints it (5 significant digits)
  std::optional<double> InputR;  // ohms
  std::optional<double> InputX;
  std::vector<NecPatternPoint> Pattern;  // every cut of the frequency, as listed
};

struct NecListing {
  std::vector<NecFrequencyResult> Frequencies;
  std::optional<std::string> Error;  // set: the listing could not be read
};

NecListing ReadNecListing(std::istream& in);

// The figures compared with the model's: gain towards +x (theta 90, phi 0),
// front-to-back against -x (theta 90, phi 180), and the input impedance.
struct NecFigures {
  double ForwardGain = 0.0;  // dBi
  double FrontBack = 0.0;    // dB
  double FeedR = 0.0;        // ohms
  double FeedX = 0.0;
  // Over ground (GroundFiguresOf): the elevation of the main lobe; the gain
  // is then the gain there and the F/B the one at that elevation.
  std::optional<double> TakeOffDeg;
};

// The NEC-2 engine the programs run.
inline constexpr const char* kNecEngine = "nec2c";

// What one run of the engine may take. nec2c solves the whole interaction
// matrix in core: N segments take 16 N^2 bytes (complex doubles) and some N^3
// operations for each frequency; 4000 segments are 256 MB and, measured here,
// about 50 s a frequency (2086: 71 MB and 6.5 s; 20,426 would be 6.7 GB and
// hours). A deck of more segments is refused before nec2c starts.
inline constexpr int kMostNecSegments = 4000;
// Wall-clock time: a run past it is ended (its process group killed). Three
// band points at the segment bound fit with room to spare.
inline constexpr std::chrono::milliseconds kNecRunWallClock{std::chrono::seconds(300)};
// The listing (and nec2c's printed messages) are read up to this size: a
// frequency's listing is about 200 bytes a segment and 50 kB of pattern, so
// this is some 2300 frequencies of a small beam, 150 at the segment bound.
// A run whose output grows past it is ended; a listing past it is not read.
inline constexpr std::uintmax_t kMostNecListingBytes = std::uintmax_t{128} << 20;

struct NecRunLimits {
  std::chrono::milliseconds WallClock = kNecRunWallClock;
  std::uintmax_t MostListingBytes = kMostNecListingBytes;
};

// What an engine made of a deck.
struct NecRunOutcome {
  enum class Status {
    Done,
    Missing,
    Failed,
    TimedOut,         // ended at the wall-clock limit; `Bound`: the limit, ms
    Stopped,          // ended on a stop asked for by the caller
    ListingTooLarge,  // its listing or messages passed `Bound` bytes
  } What = Status::Failed;
  std::string Listing;  // Done: the engine's listing
  std::string Reason;   // Failed: one line
  std::uintmax_t Bound = 0;
};

// The figures of one frequency, or nullopt when its listing lacks the
// impedance or one of the two directions.
std::optional<NecFigures> FiguresOf(const NecFrequencyResult& r);

// Over ground, from the elevation cut through the boom (phi 0 and 180, as
// the ground decks list it): the main lobe is the lowest whose top is
// within 0.05 dB of the highest (as the full-wave model takes it), its top
// found by a least-squares parabola through the cut's points within 1 dB
// and 5 degrees of its highest point (the listing prints 0.01 dB, which
// near a broad lobe's top is flat over degrees). nullopt without the
// impedance or the cut.
std::optional<NecFigures> GroundFiguresOf(const NecFrequencyResult& r);
// NEC-2's elevation cut through the boom: (elevation above the forward
// horizon, dBi), ascending, 0 to 180.
std::vector<std::pair<double, double>> ElevationCut(const NecFrequencyResult& r);

}  // namespace yagi
