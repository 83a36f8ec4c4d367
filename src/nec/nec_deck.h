// A design as a NEC-2 input deck: every tube a straight wire of its own
// radius in free space, the boom along x (element 1 at 0, the others at
// their spacings towards +x, the forward direction), the elements along y,
// coordinates and radii in metres. The first tube of an element spans both
// halves as one wire with an odd number of segments, so that the feed of the
// driven element is the centre of a segment; every further tube is one wire
// on each side. The cards are written in the fixed columns of the original
// NEC-2 card reader, each field also set off by a blank, so that engines that
// read free-format fields take the same deck.
#pragma once

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "design/yagi_design.h"

namespace yagi {

inline constexpr double kMetresPerInch = 0.0254;
inline constexpr int kDefaultSegmentsPerWavelength = 21;
// The most segments per wavelength the command line and the page take.
inline constexpr int kMostSegmentsPerWavelength = 1000;
// The most segments one GW card gives a wire: the count's field is 5
// columns, and a blank must set it off from the tag in front of it for the
// engines that read free-format fields (170807 ran into the tag's columns
// and read as tag 1170807).
inline constexpr int kMostWireSegments = 9999;

// One GW card.
struct NecWire {
  int Tag = 0;
  int Segments = 0;
  double X1 = 0.0, Y1 = 0.0, Z1 = 0.0;  // metres
  double X2 = 0.0, Y2 = 0.0, Z2 = 0.0;
  double Radius = 0.0;  // metres
};

struct NecGeometry {
  std::vector<NecWire> Wires;
  int FeedTag = 0;      // the first tube of the driven element
  int FeedSegment = 0;  // its centre segment
};

// The wires of `d`, segmented for the shortest wavelength of the deck (that
// of `highestFreqMhz`): at least `segmentsPerWavelength` segments per
// wavelength of wire, at least 1, odd on the first tube of each element.
// Or the one-line reason the design has no such geometry (an element without
// tubes, a tube of no length or diameter, elements not in boom order).
// Why a design has no deck: the kind, and the element (1-based) and tube it
// names, or the count or number at fault.
struct NecGeometryRefusal {
  enum class Kind {
    ElementCount,          // `Element` holds the element count, outside 1 .. 50
    DrivenOutside,         // `Element` holds the fed element, not one of the design's
    FrequencyNotPositive,  // the highest frequency is not above 0 MHz
    SpacingNotPositive,    // from `Element` to the next, not above 0 inches
    NoTubes,               // `Element` has no tube segments, or too many
    TubeWithoutSize,       // tube `Segment` of `Element` lacks a length or a diameter
    // Tube `Segment` of `Element` would take `Wanted` segments (more than
    // kMostWireSegments, or no number at all) at `FreqMhz` and `Count` per
    // wavelength.
    WireSegments,
    // A coordinate or the radius of tube `Segment` of `Element` (`Element`
    // 0: the height) has no text in a 10-column field: not finite, or a
    // negative number from 1e100 on.
    OffTheCard,
    // The ground's permittivity or conductivity has no such text either.
    GroundOffTheCard,
    // The deck's `Count` segments are more than nec2c is run on
    // (kMostNecSegments): the comparison's refusal, before nec2c starts.
    TooManySegments,
  };
  Kind What = Kind::ElementCount;
  int Element = 0;
  int Segment = 0;
  int Count = 0;         // DrivenOutside: the design's element count
  float FreqMhz = 0.0F;  // FrequencyNotPositive: the frequency
  double Wanted = 0.0;   // WireSegments
};

struct NecGeometryOutcome {
  NecGeometry Geometry;
  std::optional<NecGeometryRefusal> Refused;
};
// heightM: every wire that high (z) above the ground plane z = 0; 0 in
// free space.
NecGeometryOutcome NecGeometryOf(const YagiDesign& d, float highestFreqMhz,
                                 int segmentsPerWavelength, double heightM = 0.0);

// The ground of a deck (the wires at their height in the geometry): a GE
// card with the ground flag and a GN card, GN 1 for a perfect ground, GN 2
// (NEC-2's Sommerfeld-Norton finite ground) with the relative permittivity
// and the conductivity (S/m) for a real one; and instead of the free-space
// cuts the elevation cut through the boom above the ground, phi 0 and 180,
// theta 0 (zenith) to 90 (horizon) in steps of ElevationStepDeg, then the
// azimuth cut at the elevation AzimuthElevationDeg when it is set. The
// step is the programs' own (a quarter degree), not a user's: its cut's
// count, 90 / step + 1, must fit the RP card's four digits.
struct NecGround {
  bool Perfect = true;
  double Permittivity = 1.0;
  double ConductivitySm = 0.0;
  double ElevationStepDeg = 1.0;
  std::optional<double> AzimuthElevationDeg;
};

// The whole deck: comments (the label, the source file, the units), the
// wires, free space, the feed at the driven element's centre segment, and for
// every frequency an FR card followed by the two principal-plane cuts in
// 2-degree steps: the plane of the elements (theta 90, phi 0 to 358) and the
// plane through the boom perpendicular to them (phi 0, theta 0 to 358).
// Each frequency has its own FR card because NEC-2 runs only the first RP
// card after a multi-frequency FR card through all the frequencies.
// With conductivitySm above 0 the tubes' conductor loss as NEC-2 takes it:
// an LD 5 card (a wire's conductivity, S/m) over every segment, after the
// ground.
void WriteNecDeck(std::ostream& out, const YagiDesign& d, const std::string& sourceFile,
                  const NecGeometry& g, std::span<const float> freqsMhz,
                  const NecGround* ground = nullptr, double conductivitySm = 0.0);

// A real in a 10-column field: as many decimals (up to `maxDecimals`) as
// leave at least one blank in front of it.
std::string NecField(double value, int maxDecimals);
// Whether NecField shows `value` in its 10 columns: every finite number
// but a negative one from 1e100 on.
bool FitsNecField(double value);

}  // namespace yagi
