// The full-wave model: Pocklington's thin-wire integral equation for the
// currents on all elements, solved by the method of moments with
// piecewise-sinusoidal (PWS) bases and the same functions as tests
// (Galerkin, or reaction matching), after Richmond's PWS reaction method
// and King's closed forms for the fields of sinusoidal currents; the
// integral equation and the thin-wire (reduced) kernel as in Burke and
// Poggio's NEC-2 theory manual, and Orfanidis, "Electromagnetic
// Waves and Antennas", chapters on integral equations and coupled antennas.
//
// Why this formulation: every element is a straight wire parallel to every
// other, so the reaction of two PWS segments has a closed form in
// exponential integrals of imaginary argument, i.e. Si and Ci of real
// arguments (pws_reaction.cpp). The matrix is then exact to rounding for
// the kernel, with no quadrature to converge and no singularity to
// extract, and sinusoidal bases carry the current shape of a thin element
// so well that a few segments per half wavelength give converged figures.
// The Galerkin matrix is complex symmetric (reciprocity), which the
// solution uses (symmetric_solve.cpp: LDL^T, half the work of an LU).
//
// Unknowns: each element's current is symmetric about the boom, so only
// the currents at the centre node and the nodes of one half are solved
// for, with symmetric pairs of bases. Each tube keeps its own radius and
// length, and its ends are segment ends; each segment has the radius of
// the tube it lies on, and two segments of one element react at the larger
// of their radii (pws_reaction.cpp, SelfBlock: a step of the tubing).
// Towards the tips and on both sides of every step the segments are graded
// down to lengths tied to the tube's radius (see fullwave_model.h for why),
// elsewhere they are equal, at most half a wavelength over the segments per
// half wavelength.
//
// The geometry is a wire layout (wire_layout.h): a design's elements, a
// stack of beams or any other row of parallel wires side by side, laid out
// before the fill, which sees nothing else.
//
// The feeds: a delta-gap voltage at the centre of each fed wire (1 V at the
// centre of a design's driven element) tested with the centre basis, whose
// value there is 1, so the feed current is the centre-node current and the
// input impedance V/I is what NEC-2 prints for a voltage source on the
// centre segment (its current is taken at that segment's centre, the
// element's centre); R + jX with X > 0 inductive (time factor exp(jwt)).
// The centre segment of a fed wire keeps one length whatever the segment
// count: the susceptance of a delta gap grows with the log of the segment
// it is spread over.
//
// The far field: for sinusoidal segments the radiation integral collapses
// onto the nodes. With I'' = -k^2 I on every segment, integrating by parts
// twice gives int I exp(jkuy) dy = sum over nodes of exp(jkuy_n) q_n /
// (k^2 (1 - u^2)), q_n the jump of dI/dy at node n, u the cosine of the
// angle from the element axis.
//
// Ground (ground_coupling.h): the wires carry a height (Z) beside their
// boom position; over ground every pair of elements, an element with itself included, is also
// coupled through the image of the source element, a wire at the distance
// hypot(dx, 2h) in the plane perpendicular to the wires, its reaction
// scaled by the reflection coefficient of horizontal polarisation (the
// current's field is parallel to the ground): -1 over perfect ground, which
// is the exact image theory of a reversed horizontal current; over real
// ground Fresnel's coefficient at the grazing angle of the ray from the
// image of the one element's centre to the other's, sin psi = 2h / hypot(dx,
// 2h) (normal incidence for an element with its own image). NEC-2's
// reflection-coefficient ground takes the angle of every pair of segments
// instead; along one element that ray tilts towards the wire and mixes in
// the vertical polarisation, which this model leaves out: a difference of
// the order of (length / 2h)^2 of the image's coupling, small for the
// heights the approximation is for (above about 0.1 wavelength). The far
// field adds the reflected wave: the image's field, its horizontal
// (phi) component scaled by the horizontal coefficient and its vertical
// (theta) one by the vertical coefficient, both at the elevation of the
// direction.
#include "fullwave/fullwave_model.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "fullwave/fullwave_work.h"
#include "hallen/model_constants.h"
#include "hallen/tube_clearance.h"
#include "numbers/light_speed.h"

namespace yagi {

namespace {

using Complex = std::complex<double>;

bool Finite(Complex z) { return std::isfinite(z.real()) && std::isfinite(z.imag()); }

// The screens of a design before it is laid out: what the layout could not
// say in the design's own terms (its spacings, its tubes' clearance).
std::optional<Refusal> ScreenDesign(const YagiDesign& d, double freqMhz, const FullWaveOptions& o,
                                    int maxElements) {
  if (!(freqMhz > 0.0) || !std::isfinite(freqMhz)) {
    return Refusal{.Kind = RefusalKind::FrequencyNotPositive};
  }
  if (o.SegmentsPerHalfWave < 0 || o.SegmentsPerHalfWave > kMaxSegmentsPerHalfWave) {
    return Refusal{.Kind = RefusalKind::FullWaveSegmentsOutOfRange,
                   .Limit = kMaxSegmentsPerHalfWave};
  }
  if (d.Numel < 1) return Refusal{.Kind = RefusalKind::NoElements};
  if (d.Numel > maxElements) {
    return Refusal{.Kind = RefusalKind::TooManyElements, .Limit = maxElements};
  }
  if (d.Driven < 1 || d.Driven > d.Numel) {
    return Refusal{.Kind = RefusalKind::DrivenOutsideDesign, .Limit = d.Numel};
  }
  for (int k = 1; k <= d.Numel; ++k) {
    if (d.MaxSeg(k) < 1 || d.MaxSeg(k) > kMaxSegments) {
      return Refusal{.Kind = RefusalKind::NoTubeSegments, .Element = k};
    }
    for (int j = 1; j <= d.MaxSeg(k); ++j) {
      const TaperSegment& s = d.Seg(k, j);
      if (!(s.SegLen > 0.0F) || !std::isfinite(s.SegLen)) {
        return Refusal{.Kind = RefusalKind::SegmentLengthNotPositive, .Element = k};
      }
      if (!(s.SegDia > 0.0F) || !std::isfinite(s.SegDia)) {
        return Refusal{.Kind = RefusalKind::SegmentDiameterNotPositive, .Element = k};
      }
    }
    if (k < d.Numel && (!(d.ElSpace(k) > 0.0F) || !std::isfinite(d.ElSpace(k)))) {
      return Refusal{.Kind = RefusalKind::SpacingNotPositive, .Element = k, .Other = k + 1};
    }
  }
  return CheckTubeClearance(d);
}

// The screens of a layout (element numbers are the wires', 1-based). Two
// wires closer than their radii are left to the caller: a design's are
// screened by its tubes' clearance above.
std::optional<Refusal> ScreenLayout(const WireLayout& layout, double freqMhz,
                                    const FullWaveOptions& o) {
  if (!(freqMhz > 0.0) || !std::isfinite(freqMhz)) {
    return Refusal{.Kind = RefusalKind::FrequencyNotPositive};
  }
  if (o.SegmentsPerHalfWave < 0 || o.SegmentsPerHalfWave > kMaxSegmentsPerHalfWave) {
    return Refusal{.Kind = RefusalKind::FullWaveSegmentsOutOfRange,
                   .Limit = kMaxSegmentsPerHalfWave};
  }
  if (layout.Wires.empty()) return Refusal{.Kind = RefusalKind::NoElements};
  const auto wires = static_cast<int>(layout.Wires.size());
  for (int e = 0; e < wires; ++e) {
    const Wire& w = layout.Wires[static_cast<std::size_t>(e)];
    // A wire's place is its distance from the first (a design's spacing).
    if (!std::isfinite(w.XM) || !std::isfinite(w.ZM)) {
      return Refusal{.Kind = RefusalKind::SpacingNotPositive, .Element = e + 1};
    }
    if (w.TubeCount < 1 || w.TubeCount > kMaxSegments) {
      return Refusal{.Kind = RefusalKind::NoTubeSegments, .Element = e + 1};
    }
    for (int j = 0; j < w.TubeCount; ++j) {
      const WireTube& t = w.Tubes[static_cast<std::size_t>(j)];
      if (!(t.LengthM > 0.0) || !std::isfinite(t.LengthM)) {
        return Refusal{.Kind = RefusalKind::SegmentLengthNotPositive, .Element = e + 1};
      }
      if (!(t.RadiusM > 0.0) || !std::isfinite(t.RadiusM)) {
        return Refusal{.Kind = RefusalKind::SegmentDiameterNotPositive, .Element = e + 1};
      }
    }
  }
  if (layout.Feeds.empty())
    return Refusal{.Kind = RefusalKind::DrivenOutsideDesign, .Limit = wires};
  for (const WireFeed& f : layout.Feeds) {
    if (f.Wire < 0 || f.Wire >= wires || !Finite(f.Volts)) {
      return Refusal{.Kind = RefusalKind::DrivenOutsideDesign, .Limit = wires};
    }
  }
  return std::nullopt;
}

// The ground's constants.
std::optional<Refusal> ScreenGround(const GroundPlane& g) {
  if (g.Kind == GroundKind::Real) {
    if (!(g.Permittivity >= 1.0) || !std::isfinite(g.Permittivity)) {
      return Refusal{.Kind = RefusalKind::GroundPermittivityBelowOne};
    }
    if (!(g.ConductivitySm >= 0.0) || !std::isfinite(g.ConductivitySm)) {
      return Refusal{.Kind = RefusalKind::GroundConductivityNegative};
    }
  }
  return std::nullopt;
}

// Every wire above the ground by more than its thickest tube's radius.
std::optional<Refusal> ScreenHeights(const WireLayout& layout, const GroundCoupling& ground) {
  if (!ground.Reflects()) return std::nullopt;
  for (std::size_t e = 0; e < layout.Wires.size(); ++e) {
    const Wire& w = layout.Wires[e];
    double radiusM = 0.0;
    for (int j = 0; j < w.TubeCount; ++j) {
      radiusM = std::max(radiusM, w.Tubes[static_cast<std::size_t>(j)].RadiusM);
    }
    const double heightM = ground.HeightM() + w.ZM;
    if (!(heightM > radiusM) || !std::isfinite(heightM)) {
      return Refusal{.Kind = RefusalKind::GroundTooClose, .Element = static_cast<int>(e) + 1};
    }
  }
  return std::nullopt;
}

// The ground of an analysis: the caller's model, the plane ground of the
// options, or free space.
std::optional<Refusal> ChooseGround(FullWaveModel::Work& w, const FullWaveOptions& o,
                                    double freqMhz) {
  w.Plane.reset();
  w.Ground = &w.FreeSpace;
  if (o.GroundModel) {
    w.Ground = o.GroundModel;
  } else if (o.Ground) {
    if (auto refused = ScreenGround(*o.Ground)) return refused;
    w.Plane.emplace(*o.Ground, freqMhz * 1e6);
    w.Ground = &*w.Plane;
  }
  return std::nullopt;
}

}  // namespace

std::size_t FullWaveWorkBytes(int unknowns, int longestHalf, bool overGround) {
  const auto n = static_cast<std::size_t>(std::max(unknowns, 0));
  const auto m = static_cast<std::size_t>(std::max(longestHalf, 0));
  constexpr std::size_t kComplex = sizeof(std::complex<double>);
  // Four n x n complex (or eight real) matrices; the per-unknown vectors and
  // the solver's block columns (three of n x 64 reals) are counted with a
  // margin of 1024 doubles per unknown.
  std::size_t bytes = 4 * n * n * kComplex + n * 1024 * sizeof(double);
  if (overGround) bytes += m * m * kComplex;
  return bytes;
}

std::size_t FullWaveWorkBytes(const YagiDesign& d, double freqMhz, const FullWaveOptions& o) {
  if (ScreenDesign(d, freqMhz, o, kAnalyzerCapacity)) return 0;
  return FullWaveWorkBytes(LayoutOf(d), freqMhz, o);
}

std::size_t FullWaveWorkBytes(const WireLayout& layout, double freqMhz, const FullWaveOptions& o) {
  if (ScreenLayout(layout, freqMhz, o)) return 0;
  Segmentation s;
  SegmentLayout(layout, freqMhz, o.SegmentsPerHalfWave, s);
  if (s.Refused) return 0;
  return FullWaveWorkBytes(s.Unknowns, s.Longest,
                           o.Ground.has_value() || (o.GroundModel && o.GroundModel->Reflects()));
}

Refusal FullWaveOverBudgetRefusal(std::size_t bytes, std::size_t limitBytes) {
  constexpr std::size_t kMb = 1024 * 1024;
  return Refusal{.Kind = RefusalKind::FullWaveOverBudget,
                 .Other = static_cast<int>((bytes + kMb - 1) / kMb),
                 .Limit = static_cast<int>(limitBytes / kMb)};
}

FullWaveModel::FullWaveModel(int maxElements) : w_(std::make_unique<Work>()) {
  w_->MaxElements = std::clamp(maxElements, 1, kAnalyzerCapacity);
  const auto n = static_cast<std::size_t>(w_->MaxElements);
  w_->DesignLayout.Wires.reserve(n);
  w_->DesignLayout.Feeds.reserve(1);
  w_->Segments.Segments.reserve(n);
}

FullWaveModel::~FullWaveModel() = default;

std::optional<Refusal> FullWaveModel::Analyse(const YagiDesign& d, double freqMhz,
                                              const FullWaveOptions& o, RadiationTables& r) {
  w_->Numel = 0;
  if (auto refused = ScreenDesign(d, freqMhz, o, w_->MaxElements)) return refused;
  LayOutDesign(d, w_->DesignLayout);
  return Analyse(w_->DesignLayout, freqMhz, o, r);
}

std::optional<Refusal> FullWaveModel::Analyse(const WireLayout& layout, double freqMhz,
                                              const FullWaveOptions& o, RadiationTables& r) {
  Work& w = *w_;
  w.Numel = 0;
  if (auto refused = ScreenLayout(layout, freqMhz, o)) return refused;
  if (auto refused = ChooseGround(w, o, freqMhz)) return refused;
  if (auto refused = ScreenHeights(layout, *w.Ground)) return refused;

  SegmentLayout(layout, freqMhz, o.SegmentsPerHalfWave, w.Segments);
  if (w.Segments.Refused) return w.Segments.Refused;
  const bool overGround = w.Ground->Reflects();
  if (o.MaxWorkBytes > 0) {
    const std::size_t bytes =
        FullWaveWorkBytes(w.Segments.Unknowns, w.Segments.Longest, overGround);
    if (bytes > o.MaxWorkBytes) return FullWaveOverBudgetRefusal(bytes, o.MaxWorkBytes);
  }
  w.Layout = &layout;
  w.K = 2.0 * std::numbers::pi * freqMhz * 1e6 / kLightSpeedMps;
  w.FreqHz = freqMhz * 1e6;
  w.Place(layout, overGround);
  if (!w.Fill(o.Stop)) return Refusal{.Kind = RefusalKind::Stopped};
  const bool lossy = o.ConductivitySm > 0.0;
  if (lossy) w.ConductorLoss(o.ConductivitySm, true);
  if (auto refused = w.Solve(o.Stop)) return refused;
  w.LossWatts = lossy ? w.ConductorLoss(o.ConductivitySm, false) : 0.0;
  w.Numel = w.Wires();

  for (std::size_t f = 0; f < layout.Feeds.size(); ++f) {
    if (!Finite(w.FeedCurrentOf(static_cast<int>(f)))) {
      w.Numel = 0;
      return Refusal{.Kind = RefusalKind::CurrentsNotSolvable};
    }
  }
  if (!(w.TwiceInputPower() > 0.0)) {
    w.Numel = 0;
    return Refusal{.Kind = RefusalKind::FeedResistanceNotPositive};
  }
  auto refused = overGround ? w.GroundTables(r) : w.FreeSpaceTables(r);
  if (refused) {
    w.Numel = 0;
  } else if (lossy) {
    r.Efficiency = static_cast<float>(1.0 - w.LossWatts / (0.5 * w.TwiceInputPower()));
  }
  return refused;
}

std::complex<double> FullWaveModel::FeedCurrent(int feed) const {
  const Work& w = *w_;
  return w.Numel == 0 ? 0.0 : w.FeedCurrentOf(feed);
}

double FullWaveModel::InputPowerWatts() const {
  return w_->Numel == 0 ? 0.0 : 0.5 * w_->TwiceInputPower();
}

double FullWaveModel::LossWatts() const { return w_->Numel == 0 ? 0.0 : w_->LossWatts; }

double FullWaveModel::WavenumberPerMetre() const { return w_->K; }

int FullWaveModel::Unknowns() const { return w_->Unknowns; }

int FullWaveModel::SegmentsOnHalf(int element) const {
  return w_->HalfSegments[static_cast<std::size_t>(element - 1)];
}

std::complex<double> FullWaveModel::NodeCurrent(int element, int node) const {
  const Work& w = *w_;
  const auto first = static_cast<std::size_t>(w.FirstNode[static_cast<std::size_t>(element - 1)]);
  return w.Current[first + static_cast<std::size_t>(node)];
}

double FullWaveModel::NodePosition(int element, int node) const {
  const Work& w = *w_;
  return w.Y[static_cast<std::size_t>(w.FirstNode[static_cast<std::size_t>(element - 1)] + node)];
}

std::complex<double> FullWaveModel::Impedance(int row, int col) const { return w_->ZMat(row, col); }

}  // namespace yagi
