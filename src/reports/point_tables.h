// The tables of figures at frequencies (analyze, sweep) and of a pattern,
// for the command line and the page alike: a readable aligned text table,
// CSV with a fixed header, or one JSON object with stable keys (named with
// their units). Figures are written with 4 decimals (dB, ohms, MHz, SWR) and
// beamwidths with 2.
#pragma once

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "design/yagi_design.h"
#include "exchange/length_units.h"
#include "hallen/refusal.h"
#include "reports/report_text.h"
#include "study/figures.h"
#include "study/model_choice.h"

namespace yagi {

// What the F/R column means, in the words of every help that shows one.
inline constexpr const char* kFrontRearHelp =
    "F/R (front-to-rear ratio): the forward gain against the strongest radiation in the rear "
    "half of the horizontal plane, straight back included; for a horizontal beam that is the E "
    "plane (the plane of the elements), and over ground the azimuth cut at the take-off angle. "
    "The vertical H plane, whose rear rows start straight up, does not count.";

// What the F/Sh, F/Sv and dBd columns mean.
inline constexpr const char* kSidelobeHelp =
    "F/Sh, F/Sv (sidelobes): the forward gain against the strongest lobe outside the forward "
    "lobe in the horizontal (E) and the vertical (H) plane, the rear lobe left out (F/B and F/R "
    "give it); over ground F/Sh in the azimuth cut at the take-off angle. Gain in dBd: over a "
    "half-wave dipole's 2.15 dBi.";

// What every table names: the design's file and label, its band, the line.
struct TableHead {
  std::string FileName;
  std::string Label;  // without trailing blanks
  float BandLowMhz = 0.0F;
  float BandHighMhz = 0.0F;
  float Z0Ohm = 50.0F;
  const StudyMatch* Match = nullptr;  // set: the SWR column through it and its parts
  ModelChoice Model;                  // named in every table
  // The unit of every length shown (a match's): the text names it and
  // the JSON keys end in it (rod_dia_in, rod_dia_mm).
  LengthUnit Unit = LengthUnit::Inches;
};

// The head of a table of the design `d` read from `fileName`.
TableHead HeadOf(const YagiDesign& d, const std::string& fileName, float z0Ohm,
                 const ModelChoice& model);

// A matching network's parts as every report shows them: a value with its
// unit ("1.250 in", "85.000 pF"; a length in `unit`), and the parts as JSON
// members of `j` in their order, a length's key ending in the unit
// (rod_dia_in, rod_dia_mm), every value with the figures' 4 decimals.
std::string MatchPartText(const MatchPart& part, LengthUnit unit);
void PutMatchParts(ReportJson& j, std::span<const MatchPart> parts, LengthUnit unit);
// The network's parts in one line, as the text table's head gives them
// ("rod 0.500 in at 3.000 in, length 50.933 in, capacitor 182.660 pF").
std::string MatchPartsLine(const MatchingNetwork& network, LengthUnit unit);

// The CSV header of analyze and sweep, with the column of the SWR through
// `network` when one is given (swr_gamma).
std::string PointsCsvHeader(const MatchingNetwork* network);

// analyze and sweep: the points computed before any refusal.
void WritePoints(std::ostream& out, ReportFormat format, const std::string& command,
                 const TableHead& head, const PointTable& table);

// pattern: the figures of the frequency and the 90 rows at 1, 3 ... 179
// degrees, E and H relative to forward (0 and below).
void WritePattern(std::ostream& out, ReportFormat format, const TableHead& head,
                  const PointFigures& figures, const RadiationTables& r);

// heights: the heights up to the first refusal (every height at one frequency).
struct HeightsTable {
  float FreqMhz = 0.0F;
  double WaveM = 0.0;  // the wavelength, for the heights in wavelengths
  std::vector<HeightOutcome> Heights;
  std::optional<Refusal> Refused;
  double RefusedAtM = 0.0;
};
HeightsTable HeightsTableOf(const std::vector<HeightOutcome>& outcomes, float freqMhz);
void WriteHeights(std::ostream& out, ReportFormat format, const TableHead& head,
                  const HeightsTable& table);

}  // namespace yagi
