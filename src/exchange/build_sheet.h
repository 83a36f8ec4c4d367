// The build sheet of a design: what to cut and where to mount it. Per
// element its place on the boom from element 1, its length tip to tip
// (twice the sum of its tubes), and per tube its diameter, how many pieces
// (tube 1 is one piece across the boom, every further tube one piece each
// side), the exposed length and the length to cut. The exposed length is
// the segment's length, except that tube 1 shows both halves: 2 * SegLen.
// Each tube beyond the first slides `overlap` into the next larger one,
// so it is cut exposed + overlap; tube 1 is cut as it is exposed. Then the
// boom length (element 1 to the last element) and a cutting list: how many
// pieces of each diameter and cut length.
//
// The design's lengths are those of elements in free space, as the models
// solve them. Given a boom and its mounting (boom_correction.h), every
// element is lengthened by the boom correction: the tip tubes each grow by
// half of it (an element of one tube, that tube by all of it), so tube 1
// stays one standard piece; the sheet states the rule, its warnings, and
// refuses where the rule does not hold. Left out on purpose: no overhang
// of the boom beyond the end elements.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "design/yagi_design.h"
#include "exchange/boom_correction.h"
#include "exchange/length_units.h"

namespace yagi {

inline constexpr double kDefaultOverlapInches = 3.0;
inline constexpr double kDefaultOverlapMillimetres = 75.0;

struct BuildOptions {
  LengthUnit Unit = LengthUnit::Inches;  // of the renderings
  // How far each tube slides into the next larger one; by default 3 inches,
  // or 75 mm when the unit is metric (the round figures tubing is sold for).
  std::optional<double> OverlapInches;
  // The boom the elements are mounted on; none: no correction, as for a
  // boom of no metal, and the sheet says nothing of a boom correction.
  std::optional<BoomMount> Boom;
};

struct TubeCut {
  int Tube = 0;  // 1 at the boom
  double DiaInches = 0.0;
  int Pieces = 0;  // per element: 1 for tube 1, 2 for the others
  double ExposedInches = 0.0;
  double CutInches = 0.0;
};

struct ElementBuild {
  int Element = 0;
  double PositionInches = 0.0;     // from element 1
  double TipToTipInches = 0.0;     // the design's, in free space
  double CorrectionInches = 0.0;   // the boom correction added to it
  double CutTipToTipInches = 0.0;  // as built: the two summed
  std::vector<TubeCut> Tubes;      // as built
};

struct CutListItem {
  double DiaInches = 0.0;
  double CutInches = 0.0;
  int Count = 0;
};

struct BuildSheet {
  std::string Label;
  LengthUnit Unit = LengthUnit::Inches;
  double OverlapInches = 0.0;
  std::vector<ElementBuild> Elements;
  double BoomInches = 0.0;
  // Largest diameter first, then the longest cut; pieces whose figures
  // print the same in the sheet's unit are counted together.
  std::vector<CutListItem> CuttingList;
  // Set when a boom was given: the mounting, its correction and its words.
  std::optional<BoomMount> Boom;
  BoomCorrection Correction;
  BoomWords BoomRule;
};

// The sheet, or the one-line reason there is none: an element without
// tubes, a tube of no length or diameter, a tube not thinner than the one it
// slides into, an overlap longer than the tube it slides into, a negative
// overlap, a boom correction whose rule does not hold (boom_correction.h).
struct BuildSheetOutcome {
  BuildSheet Sheet;
  std::optional<std::string> Refused;
};
BuildSheetOutcome MakeBuildSheet(const YagiDesign& d, const BuildOptions& options = {});

// A figure as the renderings print it in `unit`: in 3 decimals, mm 1, cm 2, m 4.
std::string FormatLength(double inches, LengthUnit unit);

// The renderings: a text sheet for the workshop, a CSV table of every tube
// (element,position_U,tip_to_tip_U,tube,dia_U,pieces,exposed_U,cut_U), the
// cutting list as CSV (dia_U,cut_U,count) and an SVG drawing of every
// element to one scale, the boom as the centre line, with the dimensions
// written beside each element. Lines end in LF.
std::string BuildSheetText(const BuildSheet& sheet);
std::string BuildSheetCsv(const BuildSheet& sheet);
std::string CuttingListCsv(const BuildSheet& sheet);
std::string BuildSheetSvg(const BuildSheet& sheet);

}  // namespace yagi
