// A full-wave model of a Yagi beam: the currents of every tube found from a
// segmented thin-wire integral equation (piecewise-sinusoidal Galerkin, see
// fullwave_model.cpp), then the far field of those currents, the gain, the
// front-to-back ratio and the feed impedance, in the same RadiationTables
// the analyzer's own model fills. Pure: no console, no files.
//
// Geometry, as in the NEC-2 decks of src/nec: the boom along x (element 1
// at 0, the forward direction +x), the elements along y centred on the
// boom, z perpendicular to both. A design is analysed as its wire layout
// (wire_layout.h: fed by a 1 volt delta gap at the centre of the driven
// element); any other layout of parallel wires, a stack of beams or an
// array of several fed elements, is analysed the same way. Inches in the
// design, metres and radians inside.
#pragma once

#include <array>
#include <complex>
#include <cstddef>
#include <memory>
#include <optional>
#include <stop_token>

#include "design/yagi_design.h"
#include "fullwave/ground.h"
#include "fullwave/wire_layout.h"
#include "hallen/refusal.h"
#include "results/radiation.h"

namespace yagi {

class GroundCoupling;

// Segments per half wavelength of tube chosen when none is asked for (away
// from the graded zones at tips and steps, which depend on the tubes): from
// it to eight times it none of the example designs' figures moves by more
// than 0.01 dB of gain, 0.1 dB of F/B and 0.5 ohm of R and X (the
// convergence test holds every example and stepped element to that). It also sets the length
// of the driven element's centre segment, the delta gap's, which does not
// change with the segments asked for.
inline constexpr int kAutoSegmentsPerHalfWave = 6;
inline constexpr int kMaxSegmentsPerHalfWave = 200;
// The most segment currents one analysis solves for (a matrix of 256 MB).
inline constexpr int kMaxFullWaveUnknowns = 4000;
// A tube is cut into segments no shorter than this many times its radius;
// below it the reduced (thin-wire) kernel is no longer a model of a tube.
inline constexpr double kThinWireSegmentRadii = 2.0;
// The ends of the tubes. The charge piles up towards an open end, and
// changes its density at a step, over lengths of the order of the tube's
// radius. So the segments are graded (lengths growing threefold) towards
// every tip down to kTipSegmentRadii radii and on both sides of every step
// down to kStepSegmentRadii radii of their tube, whatever the segments per
// half wavelength, and the refinement of the rest leaves those pieces. At
// an open end one radius, the scale over which the end's charge gathers
// on a tube, over which the current of the last piece falls to zero. The
// reduced kernel's figures do depend on that length (on a 20 m element X
// moves by about 0.5 ohm for each doubling or halving of it), so it is
// part of the model's description of a tip; it is the length the model had
// before the steps were reworked, and its uniform elements agree with
// NEC-2 where NEC-2 converges. At a step
// the shortest segment the reduced kernel stands for a tube on
// (kThinWireSegmentRadii): on both sides the two tubes' segments react at
// the larger radius (pws_reaction.cpp, SelfBlock), a kernel of the two
// points alone, so that refining a step converges rather than settles on a
// chosen length.
inline constexpr double kTipSegmentRadii = 1.0;
inline constexpr double kStepSegmentRadii = kThinWireSegmentRadii;

struct FullWaveOptions {
  // Segments per half wavelength on every tube (each tube gets at least
  // one, and its ends are segment ends); 0 for kAutoSegmentsPerHalfWave.
  int SegmentsPerHalfWave = 0;
  // Unset: free space. Set: the beam horizontal at its height over that
  // ground (see ground.h), the currents coupled to their images and the
  // far field with the reflected wave; the tables then hold the figures
  // over ground (radiation.h, RadiationTables::OverGround).
  std::optional<GroundPlane> Ground;
  // Set: this ground model in place of Ground (ground_coupling.h), made by
  // the caller for the frequency analysed and kept alive through the
  // analysis and the use of its results.
  const GroundCoupling* GroundModel = nullptr;
  // The tubes' conductivity, S/m (conductor_loss.h): their surface
  // resistance in the matrix, the feed resistance and the gain then
  // including the loss, the tables' Efficiency set. 0: perfect conductors.
  double ConductivitySm = 0.0;
  // Looked at between the matrix's blocks, in its fill and in its
  // factorisation: once stop is requested the analysis ends within one
  // block and returns RefusalKind::Stopped.
  std::stop_token Stop;
  // The most bytes one analysis's work area may take (FullWaveWorkBytes);
  // a larger one is refused before anything is allocated. 0: no bound.
  std::size_t MaxWorkBytes = 0;
};

// The bytes the work area of an analysis with `unknowns` segment currents
// holds at most, the longest element half having `longestHalf` of them: the
// impedance matrix, the factorisation's copies (its complex L D L^T and the
// real and imaginary parts it works on) and the pivoting LU's matrix, one
// complex or two real n x n each, 64 n^2 bytes in all (1 GB at the cap of
// kMaxFullWaveUnknowns), and over ground one image block.
std::size_t FullWaveWorkBytes(int unknowns, int longestHalf, bool overGround);
// The same for design d at freqMhz under options o, from its segmentation
// alone (nothing is allocated); 0 when the model would refuse the design
// before sizing a work area.
std::size_t FullWaveWorkBytes(const YagiDesign& d, double freqMhz, const FullWaveOptions& o);
// And for a layout.
std::size_t FullWaveWorkBytes(const WireLayout& layout, double freqMhz, const FullWaveOptions& o);
// The refusal of a work area of `bytes` where at most `limitBytes` are lent,
// both in MB (the area's rounded up).
Refusal FullWaveOverBudgetRefusal(std::size_t bytes, std::size_t limitBytes);

class FullWaveModel {
 public:
  // Holds designs of up to maxElements elements (at most the analyzer's 50);
  // a layout may have more wires (its work area then grows to them).
  explicit FullWaveModel(int maxElements = kAnalyzerCapacity);
  ~FullWaveModel();
  FullWaveModel(const FullWaveModel&) = delete;
  FullWaveModel& operator=(const FullWaveModel&) = delete;

  // Solves design d at freqMhz and fills r; std::nullopt when r holds the
  // results, else the refusal (r untouched). The segmentation is that of
  // the higher of freqMhz and the design's top band edge, so that every
  // frequency of the band uses one matrix size: once the work area has
  // been sized for a design, a sweep over its band allocates nothing.
  std::optional<Refusal> Analyse(const YagiDesign& d, double freqMhz, const FullWaveOptions& o,
                                 RadiationTables& r);
  // Solves the wires of `layout` at freqMhz, fed as it says, and fills r:
  // the feed impedance and current are the layout's first feed's, the gain
  // over the power all its feeds take. The layout must outlive the use of
  // the results (the far field reads its feeds). Element numbers in
  // refusals and below are the wires' (1-based).
  std::optional<Refusal> Analyse(const WireLayout& layout, double freqMhz, const FullWaveOptions& o,
                                 RadiationTables& r);

  // After a successful Analyse: the far field E r (volts, for the feeds'
  // voltages; a design's 1 V) at
  // unit distance towards (theta, phi) of the NEC-2 axes, the component
  // along the projection of the element direction y (the only one there
  // is), up to the common phase exp(-jkr). Zero along the elements.
  // Over ground this is the direct wave only; FarFieldComponents adds the
  // reflected one.
  std::complex<double> FarField(double thetaRad, double phiRad) const;

  // After a successful Analyse: the far field's theta and phi components
  // (volts at unit distance, for the feeds' voltages) towards (theta, phi), over ground
  // the direct and the reflected wave (theta up to 90 degrees).
  struct FieldComponents {
    std::complex<double> Theta, Phi;
  };
  FieldComponents FarFieldComponents(double thetaRad, double phiRad) const;

  // After a successful Analyse.
  // The current at feed `feed` (0-based, in the layout's order), amperes.
  std::complex<double> FeedCurrent(int feed = 0) const;
  double InputPowerWatts() const;  // 0.5 Re(V I*) summed over the feeds
  double LossWatts() const;        // taken by the tubes' resistance (0 without)
  double WavenumberPerMetre() const;
  int Unknowns() const;                   // segment currents solved for
  int SegmentsOnHalf(int element) const;  // 1-based element (wire)
  // Current at node n (0 the centre, SegmentsOnHalf the tip) of element, A.
  std::complex<double> NodeCurrent(int element, int node) const;
  // Distance of node n from the element's centre, metres.
  double NodePosition(int element, int node) const;
  // The Galerkin impedance matrix of the last analysis (0-based rows and
  // columns, the currents of element 1 first, each element centre first).
  std::complex<double> Impedance(int row, int col) const;

  // The work area and the stages of an analysis (fullwave_work.h, the
  // library's own).
  struct Work;

 private:
  std::unique_ptr<Work> w_;
};

}  // namespace yagi
