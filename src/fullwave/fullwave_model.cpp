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
// length, and its ends are segment ends; a basis has the radius of the
// tube it lies on, the mean of both for the basis that straddles a step.
// Towards the tips and on both sides of every step the segments are graded
// down to lengths tied to the tube's radius (see fullwave_model.h for why
// and how those lengths were chosen), elsewhere they are equal, at most
// half a wavelength over the segments per half wavelength.
//
// The feed: a delta-gap voltage of 1 V at the centre of the driven element
// tested with the centre basis, whose value there is 1, so the feed current
// is the centre-node current and the input impedance V/I is what NEC-2
// prints for a voltage source on the centre segment (its current is taken
// at that segment's centre, the element's centre); R + jX with X > 0
// inductive (time factor exp(jwt)). The centre segment of the driven
// element keeps one length whatever the segment count: the susceptance of
// a delta gap grows with the log of the segment it is spread over.
//
// The far field: for sinusoidal segments the radiation integral collapses
// onto the nodes. With I'' = -k^2 I on every segment, integrating by parts
// twice gives int I exp(jkuy) dy = sum over nodes of exp(jkuy_n) q_n /
// (k^2 (1 - u^2)), q_n the jump of dI/dy at node n, u the cosine of the
// angle from the element axis.
//
// Ground: the elements carry a height (Z) beside their boom position; over
// ground every pair of elements, an element with itself included, is also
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

#include <Eigen/Dense>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "fullwave/ground.h"
#include "fullwave/pws_reaction.h"
#include "fullwave/sincos_row.h"
#include "fullwave/symmetric_solve.h"
#include "hallen/model_constants.h"
#include "hallen/tube_clearance.h"

namespace yagi {

namespace {

using Complex = std::complex<double>;

constexpr double kMetresPerInch = 0.0254;
constexpr double kLightSpeed = 299792458.0;  // m/s
constexpr double kPi = std::numbers::pi;
constexpr double kDegree = kPi / 180.0;

// Lobes of the elevation cut whose tops are this close are taken as equal.
constexpr double kEqualLobesDb = 0.05;

constexpr Refusal kNotSolvable{.Kind = RefusalKind::CurrentsNotSolvable};
constexpr Refusal kNoPattern{.Kind = RefusalKind::PatternNotComputable};
constexpr Refusal kStopped{.Kind = RefusalKind::Stopped};

bool Finite(Complex z) { return std::isfinite(z.real()) && std::isfinite(z.imag()); }

}  // namespace

struct FullWaveModel::Work {
  int MaxElements = 0;
  int Numel = 0;
  int Driven = 0;
  int Unknowns = 0;
  double K = 0.0;
  // Per element (0-based): boom position x, height z (0 in free space),
  // segments on a half, first node in the node tables, first unknown.
  std::vector<double> X, Z;
  std::vector<int> Segments, FirstNode, FirstUnknown;
  // Per node of all elements (element after element, centre first): the
  // distance from the centre, exp(jky); per segment (element after element,
  // a half each, numbered as the node it ends at) sin kd and cot kd; per
  // basis its radius.
  std::vector<double> Y, SinKd, CotKd, NodeRadius;
  std::vector<Complex> Phase;
  // Per node: the current (0 at the tips) and the jump of dI/dy.
  std::vector<Complex> Current, Charge;
  // Per node, the pattern's scratch: k u y and cos k u y of one direction.
  std::vector<double> Angle, Cosine;
  ReactionScratch Scratch;
  // Over ground: the ground, the frequency and one image block's scratch.
  std::optional<GroundPlane> Ground;
  double FreqHz = 0.0;
  Eigen::MatrixXcd ImageBlock;
  Eigen::MatrixXcd ZMat;
  Eigen::VectorXcd Rhs, Solution;
  SymmetricSolver Solver;

  // Element e's half as the fill sees it (0-based e).
  HalfWire Half(int e) const {
    const auto n = static_cast<std::size_t>(Segments[static_cast<std::size_t>(e)]);
    const auto node = static_cast<std::size_t>(FirstNode[static_cast<std::size_t>(e)]);
    // Segment and basis tables use the node index of the element's centre
    // as their start too (one slot unused per element), which keeps a
    // single offset per element.
    return HalfWire{.Y = std::span<const double>(Y).subspan(node, n + 1),
                    .NodeRadius = std::span<const double>(NodeRadius).subspan(node, n + 1),
                    .SinKd = std::span<const double>(SinKd).subspan(node, n),
                    .CotKd = std::span<const double>(CotKd).subspan(node, n),
                    .Phase = std::span<const Complex>(Phase).subspan(node, n + 1)};
  }
};

namespace {

// Segments for a tube of lenM at the segmentation wavelength.
int TubeSegments(double lenM, double waveM, int perHalfWave) {
  const double wanted = std::ceil(lenM / (0.5 * waveM) * perHalfWave - 1e-9);
  return wanted < 1.0 ? 1 : static_cast<int>(std::min(wanted, 1e6));
}

// The graded zone at one end of a tube, from that end: pieces of tipM,
// tipM, 3 tipM, 9 tipM, ... each shorter than the tube's equal segments
// segM, taken while they fit in roomM. Returns the count; lenM their sum.
constexpr double kGradingGrowth = 3.0;

int GradedZone(double tipM, double segM, double roomM, std::array<double, 64>& pieces,
               double& lenM) {
  int count = 0;
  lenM = 0.0;
  double next = tipM;
  while (next < segM && lenM + next <= roomM && count < 60) {
    pieces[static_cast<std::size_t>(count++)] = next;
    lenM += next;
    if (count >= 2) next *= kGradingGrowth;
  }
  return count;
}

// Lays out the nodes of element k (1-based) from its centre to its tip.
// Every tube is cut into equal segments of at most half a wavelength over
// perHalfWave, and towards the tip and on both sides of every change of
// diameter the segments are graded down to kTipSegmentRadii and
// kStepSegmentRadii radii of their tube (see fullwave_model.h). The graded
// pieces depend on the tubes only, so doubling the segments per half
// wavelength refines the rest and leaves them. Writes the node positions
// (metres) and the radius at each node into y and radius when they are not
// null. Returns the segment count, or minus the number of a tube too thick
// for its segments.
int LayOutElement(const YagiDesign& d, int k, double segWaveM, int perHalfWave, double* y,
                  double* radius) {
  int n = 0;
  double at = 0.0;
  if (y != nullptr) y[0] = 0.0;
  const auto emit = [&](double lenM, double radiusM) {
    ++n;
    at += lenM;
    if (y != nullptr) {
      y[n] = at;
      radius[n] = radiusM;
    }
  };
  std::array<double, 64> startPieces{};
  std::array<double, 64> endPieces{};
  for (int j = 1; j <= d.MaxSeg(k); ++j) {
    const TaperSegment& s = d.Seg(k, j);
    const double lenM = s.SegLen * kMetresPerInch;
    const double radiusM = 0.5 * s.SegDia * kMetresPerInch;
    const double endM = at + lenM;
    const double segM = lenM / TubeSegments(lenM, segWaveM, perHalfWave);
    if (segM < kThinWireSegmentRadii * radiusM) return -j;
    if (radius != nullptr) {
      // The node ending the tube before straddles the step.
      radius[n] = j == 1 ? radiusM : 0.5 * (radius[n] + radiusM);
    }
    const double tipM = kTipSegmentRadii * radiusM;
    const bool gradeStart = j > 1 && d.Seg(k, j - 1).SegDia != s.SegDia;
    const bool gradeEnd = j == d.MaxSeg(k) || d.Seg(k, j + 1).SegDia != s.SegDia;
    const double room = gradeStart && gradeEnd ? 0.5 * lenM : lenM;
    double startLen = 0.0;
    double endLen = 0.0;
    const double stepM = kStepSegmentRadii * radiusM;
    const int starts = gradeStart ? GradedZone(stepM, segM, room, startPieces, startLen) : 0;
    const int ends =
        gradeEnd ? GradedZone(j == d.MaxSeg(k) ? tipM : stepM, segM, room, endPieces, endLen) : 0;
    // The rest in equal segments no longer than segM; a rest too short for
    // a segment of its own goes to the last piece of a zone.
    // The feed: the driven element's centre segment keeps the automatic
    // length whatever the segment count, so that the delta gap, whose
    // susceptance grows with the log of the segment length it is spread
    // over, stays the same gap when the rest is refined.
    double feedM = 0.0;
    if (k == d.Driven && j == 1) {
      feedM = std::min(0.5 * segWaveM / kAutoSegmentsPerHalfWave, lenM - endLen);
      emit(feedM, radiusM);
    }
    double restM = lenM - startLen - endLen - feedM;
    int middle = static_cast<int>(std::ceil(restM / segM - 1e-9));
    if (restM < tipM && (starts > 0 || ends > 0)) {
      middle = 0;
      (ends > 0 ? endPieces[static_cast<std::size_t>(ends - 1)]
                : startPieces[static_cast<std::size_t>(starts - 1)]) += restM;
      restM = 0.0;
    }
    middle = std::max(middle, restM > 1e-12 * lenM ? 1 : 0);
    for (int q = 0; q < starts; ++q) emit(startPieces[static_cast<std::size_t>(q)], radiusM);
    for (int q = 0; q < middle; ++q) emit(restM / middle, radiusM);
    for (int q = ends - 1; q >= 0; --q) emit(endPieces[static_cast<std::size_t>(q)], radiusM);
    // The tube's end exactly where the design puts it.
    at = endM;
    if (y != nullptr) y[n] = endM;
  }
  return n;
}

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

std::optional<Refusal> ScreenGround(const YagiDesign& d, const GroundPlane& g) {
  if (g.Kind == GroundKind::Real) {
    if (!(g.Permittivity >= 1.0) || !std::isfinite(g.Permittivity)) {
      return Refusal{.Kind = RefusalKind::GroundPermittivityBelowOne};
    }
    if (!(g.ConductivitySm >= 0.0) || !std::isfinite(g.ConductivitySm)) {
      return Refusal{.Kind = RefusalKind::GroundConductivityNegative};
    }
  }
  for (int k = 1; k <= d.Numel; ++k) {
    double radiusM = 0.0;
    for (int j = 1; j <= d.MaxSeg(k); ++j) {
      radiusM = std::max(radiusM, 0.5 * d.Seg(k, j).SegDia * kMetresPerInch);
    }
    if (!(g.HeightM > radiusM) || !std::isfinite(g.HeightM)) {
      return Refusal{.Kind = RefusalKind::GroundTooClose, .Element = k};
    }
  }
  return std::nullopt;
}

// The segmentation of design d at freqMhz: from the top of the band (or the
// frequency, if higher), so that every frequency of the band has one matrix
// size. Counts only; the node positions are laid out by the analysis.
struct Segmentation {
  std::optional<Refusal> Refused;
  std::array<int, kAnalyzerCapacity> Segments{};
  int Nodes = 0, Unknowns = 0, Longest = 0, PerHalfWave = 0;
  double WaveM = 0.0;
};

Segmentation SegmentationOf(const YagiDesign& d, double freqMhz, const FullWaveOptions& o) {
  Segmentation s;
  s.PerHalfWave = o.SegmentsPerHalfWave > 0 ? o.SegmentsPerHalfWave : kAutoSegmentsPerHalfWave;
  const double segFreqMhz = std::max(freqMhz, static_cast<double>(d.FreqHigh));
  s.WaveM = kLightSpeed / (segFreqMhz * 1e6);
  for (int e = 0; e < d.Numel; ++e) {
    const int n = LayOutElement(d, e + 1, s.WaveM, s.PerHalfWave, nullptr, nullptr);
    if (n < 0) {
      s.Refused = Refusal{.Kind = RefusalKind::FullWaveTubeTooThick, .Element = e + 1, .Other = -n};
      return s;
    }
    s.Segments[static_cast<std::size_t>(e)] = n;
    s.Nodes += n + 1;
    s.Unknowns += n;
    s.Longest = std::max(s.Longest, n);
    if (s.Unknowns > kMaxFullWaveUnknowns) {
      s.Refused =
          Refusal{.Kind = RefusalKind::FullWaveTooManyUnknowns, .Limit = kMaxFullWaveUnknowns};
      return s;
    }
  }
  return s;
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
  const Segmentation s = SegmentationOf(d, freqMhz, o);
  if (s.Refused) return 0;
  return FullWaveWorkBytes(s.Unknowns, s.Longest, o.Ground.has_value());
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
  w_->X.resize(n);
  w_->Z.resize(n);
  w_->Segments.resize(n);
  w_->FirstNode.resize(n);
  w_->FirstUnknown.resize(n + 1);
}

FullWaveModel::~FullWaveModel() = default;

std::optional<Refusal> FullWaveModel::Analyse(const YagiDesign& d, double freqMhz,
                                              const FullWaveOptions& o, RadiationTables& r) {
  Work& w = *w_;
  w.Numel = 0;
  if (auto refused = ScreenDesign(d, freqMhz, o, w.MaxElements)) return refused;
  if (o.Ground) {
    if (auto refused = ScreenGround(d, *o.Ground)) return refused;
  }
  w.Ground = o.Ground;

  const Segmentation seg = SegmentationOf(d, freqMhz, o);
  if (seg.Refused) return seg.Refused;
  const int nodes = seg.Nodes;
  const int unknowns = seg.Unknowns;
  const int longest = seg.Longest;
  const int perHalfWave = seg.PerHalfWave;
  const double segWaveM = seg.WaveM;
  if (o.MaxWorkBytes > 0) {
    const std::size_t bytes = FullWaveWorkBytes(unknowns, longest, o.Ground.has_value());
    if (bytes > o.MaxWorkBytes) return FullWaveOverBudgetRefusal(bytes, o.MaxWorkBytes);
  }
  for (int e = 0, first = 0, node = 0; e < d.Numel; ++e) {
    const auto ue = static_cast<std::size_t>(e);
    const int n = seg.Segments[ue];
    w.Segments[ue] = n;
    w.FirstNode[ue] = node;
    w.FirstUnknown[ue] = first;
    node += n + 1;
    first += n;
  }
  w.FirstUnknown[static_cast<std::size_t>(d.Numel)] = unknowns;

  // The work area, sized for this segmentation (nothing changes size while
  // the segmentation stays the same).
  const auto un = static_cast<std::size_t>(nodes);
  if (w.Y.size() != un) {
    w.Y.resize(un);
    w.SinKd.resize(un);
    w.CotKd.resize(un);
    w.NodeRadius.resize(un);
    w.Phase.resize(un);
    w.Current.resize(un);
    w.Charge.resize(un);
    w.Angle.resize(un);
    w.Cosine.resize(un);
  }
  if (w.ZMat.rows() != unknowns) {
    w.ZMat.resize(unknowns, unknowns);
    w.Rhs.resize(unknowns);
    w.Solution.resize(unknowns);
    w.Solver.Reserve(unknowns);
  }
  if (o.Ground && w.ImageBlock.rows() < longest) w.ImageBlock.resize(longest, longest);

  double xInches = 0.0;
  for (int e = 0; e < d.Numel; ++e) {
    const auto ue = static_cast<std::size_t>(e);
    if (e > 0) xInches += d.ElSpace(e);
    w.X[ue] = xInches * kMetresPerInch;
    w.Z[ue] = o.Ground ? o.Ground->HeightM : 0.0;
    const auto node = static_cast<std::size_t>(w.FirstNode[ue]);
    LayOutElement(d, e + 1, segWaveM, perHalfWave, &w.Y[node], &w.NodeRadius[node]);
  }
  w.Numel = 0;  // set once solved
  w.Driven = d.Driven;
  w.Unknowns = unknowns;
  w.K = 2.0 * kPi * freqMhz * 1e6 / kLightSpeed;
  w.FreqHz = freqMhz * 1e6;

  for (int e = 0; e < d.Numel; ++e) {
    const auto ue = static_cast<std::size_t>(e);
    const auto node = static_cast<std::size_t>(w.FirstNode[ue]);
    const auto n = static_cast<std::size_t>(w.Segments[ue]);
    WireTrig(std::span<const double>(w.Y).subspan(node, n + 1), w.K,
             std::span<double>(w.SinKd).subspan(node, n),
             std::span<double>(w.CotKd).subspan(node, n),
             std::span<Complex>(w.Phase).subspan(node, n + 1));
  }

  // The matrix: one block per pair of elements, the upper ones computed
  // and mirrored (reciprocity), the diagonal ones whole. Over ground every
  // pair is coupled through the image of its source as well (see the
  // opening comment), the image's reaction symmetric like the direct one:
  // for two elements both come from one set of tables, for an element with
  // its own image the image is a block of its own.
  const long stride = w.ZMat.outerStride();
  const long imageStride = w.ImageBlock.outerStride();
  for (int p = 0; p < d.Numel; ++p) {
    if (o.Stop.stop_requested()) return kStopped;
    const auto up = static_cast<std::size_t>(p);
    const HalfWire hp = w.Half(p);
    const int rp = w.FirstUnknown[up];
    const int np = w.Segments[up];
    SelfBlock(hp, w.K, BlockRef{&w.ZMat(rp, rp), stride}, w.Scratch);
    if (o.Ground) {
      const double below = 2.0 * w.Z[up];
      const Complex gamma = ReflectionHorizontal(*o.Ground, w.FreqHz, 1.0);
      MutualBlock(hp, hp, below, w.K, 1.0, BlockRef{w.ImageBlock.data(), imageStride}, w.Scratch);
      w.ZMat.block(rp, rp, np, np) += gamma * w.ImageBlock.topLeftCorner(np, np);
    }
    for (int q = p + 1; q < d.Numel; ++q) {
      if (o.Stop.stop_requested()) return kStopped;
      const auto uq = static_cast<std::size_t>(q);
      const int rq = w.FirstUnknown[uq];
      const int nq = w.Segments[uq];
      const double dx = w.X[uq] - w.X[up];
      const double rho = std::hypot(dx, w.Z[uq] - w.Z[up]);
      const BlockRef out{&w.ZMat(rp, rq), stride};
      if (o.Ground) {
        const double below = w.Z[up] + w.Z[uq];
        const double imageRho = std::hypot(dx, below);
        const Complex gamma = ReflectionHorizontal(*o.Ground, w.FreqHz, below / imageRho);
        MutualBlockWithImage(hp, w.Half(q), rho, imageRho, gamma, w.K, out, w.Scratch);
      } else {
        MutualBlock(hp, w.Half(q), rho, w.K, 1.0, out, w.Scratch);
      }
      w.ZMat.block(rq, rp, nq, np) = w.ZMat.block(rp, rq, np, nq).transpose();
    }
  }

  // The 1 V gap at the driven element's centre meets only its centre basis.
  w.Rhs.setZero();
  const int feedUnknown = w.FirstUnknown[static_cast<std::size_t>(d.Driven - 1)];
  w.Rhs(feedUnknown) = 1.0;
  if (!w.Solver.Solve(w.ZMat, w.Rhs, w.Solution, o.Stop)) {
    return w.Solver.Stopped() ? kStopped : kNotSolvable;
  }

  // Node currents and the jumps of their derivative.
  for (int e = 0; e < d.Numel; ++e) {
    const auto ue = static_cast<std::size_t>(e);
    const auto node = static_cast<std::size_t>(w.FirstNode[ue]);
    const int n = w.Segments[ue];
    for (int i = 0; i < n; ++i) {
      w.Current[node + static_cast<std::size_t>(i)] = w.Solution(w.FirstUnknown[ue] + i);
    }
    w.Current[node + static_cast<std::size_t>(n)] = 0.0;
    // dI/dy at both ends of segment s (nodes s - 1 and s).
    Complex before = 0.0;  // dI/dy just below the node, from the segment before
    for (int s = 1; s <= n; ++s) {
      const auto us = static_cast<std::size_t>(s);
      const double sinKd = w.SinKd[node + us - 1];
      const double cosKd = w.CotKd[node + us - 1] * sinKd;
      const Complex ia = w.Current[node + us - 1];
      const Complex ib = w.Current[node + us];
      const Complex atStart = w.K * (ib - ia * cosKd) / sinKd;
      const Complex atEnd = w.K * (ib * cosKd - ia) / sinKd;
      // At the centre the derivative changes sign across it (a symmetric
      // current).
      w.Charge[node + us - 1] = s == 1 ? 2.0 * atStart : atStart - before;
      before = atEnd;
    }
    w.Charge[node + static_cast<std::size_t>(n)] = -before;
  }
  w.Numel = d.Numel;

  const Complex feedCur = w.Solution(feedUnknown);
  if (!Finite(feedCur)) return kNotSolvable;
  if (!(feedCur.real() > 0.0)) {
    w.Numel = 0;
    return Refusal{.Kind = RefusalKind::FeedResistanceNotPositive};
  }

  if (o.Ground) return GroundPattern(feedCur, r);

  // The principal planes (see radiation.h): H-plane towards
  // (cos psi, 0, sin psi), where every element is seen broadside; E-plane
  // towards (cos psi, sin psi, 0), psi the angle from forward. Both planes
  // are symmetric about the boom; cos psi changes sign from psi to
  // 180 - psi, sin psi does not, so the element factors of the E-plane are
  // found for psi up to 90 only.
  RadiationTables t;
  const double fieldScale = kEtaOver4Pi / w.K;
  const std::array<Complex, kAnalyzerCapacity> broadside = BroadsideFactors();
  std::array<double, kPatternDirections> hField{};
  std::array<double, kPatternDirections> eField{};
  for (int deg = 0; deg <= 90; ++deg) {
    const double psi = deg * kDegree;
    const double cosPsi = std::cos(psi);
    const double sinPsi = std::sin(psi);
    Complex hFront = 0.0;
    Complex hBack = 0.0;
    Complex eFront = 0.0;
    Complex eBack = 0.0;
    const bool along = deg == 90;
    // cos(k u y) at every node of every element, u = sin psi.
    if (!along) {
      for (std::size_t i = 0; i < w.Y.size(); ++i) w.Angle[i] = w.K * sinPsi * w.Y[i];
      CosRow(w.Angle.data(), w.Cosine.data(), static_cast<int>(w.Y.size()));
    }
    for (int e = 0; e < d.Numel; ++e) {
      const auto ue = static_cast<std::size_t>(e);
      const auto node = static_cast<std::size_t>(w.FirstNode[ue]);
      const Complex front = std::polar(1.0, w.K * w.X[ue] * cosPsi);
      const Complex back = std::conj(front);
      // H-plane, psi and 180 - psi (heights would add exp(jkz sin psi)).
      hFront += front * broadside[ue];
      hBack += back * broadside[ue];
      if (!along) {
        Complex factor = w.Charge[node];
        for (int i = 1; i <= w.Segments[ue]; ++i) {
          const auto ui = node + static_cast<std::size_t>(i);
          factor += 2.0 * w.Charge[ui] * w.Cosine[ui];
        }
        eFront += front * factor;
        eBack += back * factor;
      }
    }
    const auto front = static_cast<std::size_t>(deg);
    const auto back = static_cast<std::size_t>(180 - deg);
    hField[front] = fieldScale * std::abs(hFront);
    if (back < kPatternDirections) hField[back] = fieldScale * std::abs(hBack);
    if (!along) {
      // 1 / sqrt(1 - u^2) with u = sin psi.
      const double scale = fieldScale / std::fabs(cosPsi);
      eField[front] = scale * std::abs(eFront);
      if (back < kPatternDirections) eField[back] = scale * std::abs(eBack);
    }
  }
  const auto toFloat = [](double v) {
    const auto f = static_cast<float>(v);
    return f == 0.0F ? kTinyField : f;
  };
  for (std::size_t q = 0; q < kPatternDirections; ++q) {
    t.HField[q] = toFloat(hField[q]);
    t.EField[q] = toFloat(eField[q]);
  }
  t.EField[0] = t.HField[0];
  t.EField[kAlongElementsJ - 1] = kTinyField;
  const double forward = hField[0];
  for (std::size_t q = 0; q < kPatternDirections; ++q) {
    const double h = q == 0 ? forward : hField[q];
    const double e =
        q == 0 ? forward : (q == kAlongElementsJ - 1 ? static_cast<double>(kTinyField) : eField[q]);
    t.HPlaneDb[q] = static_cast<float>(20.0 * std::log10(forward / std::max(h, 1e-300)));
    t.EPlaneDb[q] = static_cast<float>(20.0 * std::log10(forward / std::max(e, 1e-300)));
  }
  // Gain 4 pi |E r|^2 / (2 eta) over the input power 0.5 Re(V I*), V = 1 V.
  t.ForwardGain =
      static_cast<float>(10.0 * std::log10(forward * forward / (kEtaOver4Pi * feedCur.real())));
  t.FrontBack = static_cast<float>(
      20.0 * std::log10(forward / std::max(hField[kPatternDirections - 1], 1e-300)));
  t.FeedCur = std::complex<float>(feedCur);
  const Complex zin = 1.0 / feedCur;
  t.FeedR = static_cast<float>(zin.real());
  t.FeedX = static_cast<float>(zin.imag());

  bool finite = std::isfinite(t.ForwardGain) && std::isfinite(t.FrontBack) &&
                std::isfinite(t.FeedR) && std::isfinite(t.FeedX);
  for (std::size_t q = 0; q < kPatternDirections; ++q) {
    finite = finite && std::isfinite(t.HField[q]) && std::isfinite(t.EField[q]) &&
             std::isfinite(t.HPlaneDb[q]) && std::isfinite(t.EPlaneDb[q]);
  }
  if (!finite) {
    w.Numel = 0;
    return kNoPattern;
  }
  r = t;
  return std::nullopt;
}

// Over ground. The elevation cut through the boom, towards (cos e, 0, sin e)
// with e from 0 (forward horizon) over 90 (zenith) to 180 (rear horizon),
// sees every element broadside; its field has only the horizontal (phi)
// component: the direct wave exp(jkh sin e) and the reflected one
// Gamma_h(sin e) exp(-jkh sin e) times the array of the elements' broadside
// factors. The azimuth cut at elevation a, towards (cos a cos p, cos a sin
// p, sin a), has both components: phi with cos p and Gamma_h, theta with
// sin a sin p and -Gamma_v (the image current is reversed, and the vertical
// coefficient is of the magnetic field), over the element factor at u = cos a
// sin p. The take-off angle is the maximum of the elevation cut, found on
// whole degrees and then by golden section between the neighbours; the
// -3 dB points by bisection between whole degrees.
std::optional<Refusal> FullWaveModel::GroundPattern(std::complex<double> feedCur,
                                                    RadiationTables& r) {
  Work& w = *w_;
  const GroundPlane& g = *w.Ground;
  const double height = w.Z[0];
  const double fieldScale = kEtaOver4Pi / w.K;
  const std::array<Complex, kAnalyzerCapacity> broadside = BroadsideFactors();
  // The elements' phases of one direction from one call of the vector sine
  // and cosine (the golden section and the bisections below ask for the
  // field some 300 times an analysis).
  std::array<double, kAnalyzerCapacity> angle{};
  std::array<double, kAnalyzerCapacity> sine{};
  std::array<double, kAnalyzerCapacity> cosine{};
  const auto elevationField = [&](double eRad) {
    const double c = std::cos(eRad);
    // The elevation's sine from the nearer horizon, so that the rear horizon
    // (180 degrees, pi to rounding) has none, as the forward one: sin of the
    // rounded pi is 1.2e-16, and the field there would be a rounding
    // residue of some -310 dBi instead of no field.
    const double s = std::fabs(std::sin(std::min(eRad, kPi - eRad)));
    for (int e = 0; e < w.Numel; ++e) {
      angle[static_cast<std::size_t>(e)] = w.K * w.X[static_cast<std::size_t>(e)] * c;
    }
    SinCosRow(angle.data(), sine.data(), cosine.data(), w.Numel);
    Complex sum = 0.0;
    for (int e = 0; e < w.Numel; ++e) {
      const auto ue = static_cast<std::size_t>(e);
      sum += Complex(cosine[ue], sine[ue]) * broadside[ue];
    }
    const Complex up = std::polar(1.0, w.K * height * s);
    const Complex gh = ReflectionHorizontal(g, w.FreqHz, s);
    return fieldScale * std::abs(sum * (up + gh * std::conj(up)));
  };
  // Gain 4 pi |E r|^2 / (2 eta) over the input power 0.5 Re(V I*), V = 1 V.
  const double powerScale = kEtaOver4Pi * feedCur.real();
  // No field (the horizon of a horizontal beam): -999.99 dBi, as NEC-2 prints it.
  const auto dbi = [&](double field) {
    return std::max(10.0 * std::log10(std::max(field * field, 1e-300) / powerScale), -999.99);
  };

  GroundFigures f;
  std::array<double, kElevationDirections> elevation{};
  double top = 0.0;
  for (int q = 0; q < kElevationDirections; ++q) {
    elevation[static_cast<std::size_t>(q)] = elevationField(q * kDegree);
    top = std::max(top, elevation[static_cast<std::size_t>(q)]);
  }
  // The main lobe: the lowest whose top is within kEqualLobesDb of the
  // highest (over perfect ground a dipole's lobes in this cut are all of one
  // height, and then the lowest, the one that reaches farthest, is taken).
  int best = 0;
  const double equal = top * std::pow(10.0, -kEqualLobesDb / 20.0);
  while (best + 1 < kElevationDirections && elevation[static_cast<std::size_t>(best)] < equal)
    ++best;
  while (best + 1 < kElevationDirections &&
         elevation[static_cast<std::size_t>(best + 1)] >= elevation[static_cast<std::size_t>(best)])
    ++best;
  // Golden section for the maximum between the whole degrees either side.
  double lo = std::max(0, best - 1) * kDegree;
  double hi = std::min(kElevationDirections - 1, best + 1) * kDegree;
  const double golden = 0.5 * (std::sqrt(5.0) - 1.0);
  double a = hi - golden * (hi - lo);
  double b = lo + golden * (hi - lo);
  double fa = elevationField(a);
  double fb = elevationField(b);
  for (int it = 0; it < 40; ++it) {
    if (fa < fb) {
      lo = a;
      a = b;
      fa = fb;
      b = lo + golden * (hi - lo);
      fb = elevationField(b);
    } else {
      hi = b;
      b = a;
      fb = fa;
      a = hi - golden * (hi - lo);
      fa = elevationField(a);
    }
  }
  double takeOff = 0.5 * (lo + hi);
  double peak = elevationField(takeOff);
  if (elevation[static_cast<std::size_t>(best)] > peak) {
    takeOff = best * kDegree;
    peak = elevation[static_cast<std::size_t>(best)];
  }
  f.TakeOffDeg = takeOff / kDegree;
  f.GainDbi = dbi(peak);
  f.FrontBackDb = 20.0 * std::log10(peak / std::max(elevationField(kPi - takeOff), 1e-300));
  // The -3 dB points: whole degrees away from take-off until the field is
  // below, then bisection.
  const double half = peak / std::sqrt(2.0);
  const auto edge = [&](int direction) -> std::optional<double> {
    double inside = takeOff;
    for (int q = best + direction; q >= 0 && q < kElevationDirections; q += direction) {
      const double at = q * kDegree;
      if ((at - takeOff) * direction <= 0.0) continue;
      if (elevation[static_cast<std::size_t>(q)] < half) {
        double outside = at;
        for (int it = 0; it < 40; ++it) {
          const double mid = 0.5 * (inside + outside);
          (elevationField(mid) < half ? outside : inside) = mid;
        }
        return 0.5 * (inside + outside);
      }
      inside = at;
    }
    return std::nullopt;
  };
  const std::optional<double> below = edge(-1);
  const std::optional<double> above = edge(1);
  if (below && above) f.ElevationBeamwidthDeg = (*above - *below) / kDegree;
  for (std::size_t q = 0; q < kElevationDirections; ++q) {
    f.ElevationDbi[q] = static_cast<float>(dbi(elevation[q]));
  }

  // The azimuth cut at the take-off elevation; p and 180 - p share the
  // element factors (sin p).
  const double cosA = std::cos(takeOff);
  const double sinA = std::sin(takeOff);
  const Complex up = std::polar(1.0, w.K * height * sinA);
  const Complex horizontal = up + ReflectionHorizontal(g, w.FreqHz, sinA) * std::conj(up);
  const Complex vertical = up - ReflectionVertical(g, w.FreqHz, sinA) * std::conj(up);
  std::array<double, kElevationDirections> azimuth{};
  for (int deg = 0; deg <= 90; ++deg) {
    const double p = deg * kDegree;
    const double cosP = std::cos(p);
    const double sinP = std::sin(p);
    const double u = cosA * sinP;
    const double across = 1.0 - u * u;
    const auto front = static_cast<std::size_t>(deg);
    const auto back = static_cast<std::size_t>(180 - deg);
    if (!(across > 1e-12)) {
      azimuth[front] = azimuth[back] = 0.0;
      continue;
    }
    for (std::size_t i = 0; i < w.Y.size(); ++i) w.Angle[i] = w.K * u * w.Y[i];
    CosRow(w.Angle.data(), w.Cosine.data(), static_cast<int>(w.Y.size()));
    Complex sumFront = 0.0;
    Complex sumBack = 0.0;
    for (int e = 0; e < w.Numel; ++e) {
      const auto ue = static_cast<std::size_t>(e);
      const auto node = static_cast<std::size_t>(w.FirstNode[ue]);
      Complex factor = w.Charge[node];
      for (int i = 1; i <= w.Segments[ue]; ++i) {
        const auto ui = node + static_cast<std::size_t>(i);
        factor += 2.0 * w.Charge[ui] * w.Cosine[ui];
      }
      const Complex phase = std::polar(1.0, w.K * w.X[ue] * cosA * cosP);
      sumFront += phase * factor;
      sumBack += std::conj(phase) * factor;
    }
    const double scale = fieldScale / across;
    const double h2 = cosP * cosP * std::norm(horizontal);
    const double v2 = sinA * sinA * sinP * sinP * std::norm(vertical);
    azimuth[front] = scale * std::abs(sumFront) * std::sqrt(h2 + v2);
    azimuth[back] = scale * std::abs(sumBack) * std::sqrt(h2 + v2);
  }
  for (std::size_t q = 0; q < kElevationDirections; ++q) {
    f.AzimuthDbi[q] = static_cast<float>(dbi(azimuth[q]));
  }

  RadiationTables t;
  const auto toFloat = [](double v) {
    const auto x = static_cast<float>(v);
    return x == 0.0F ? kTinyField : x;
  };
  for (std::size_t q = 0; q < kPatternDirections; ++q) {
    t.HField[q] = toFloat(elevation[q]);
    t.EField[q] = toFloat(azimuth[q]);
    t.HPlaneDb[q] = static_cast<float>(20.0 * std::log10(peak / std::max(elevation[q], 1e-300)));
    t.EPlaneDb[q] =
        static_cast<float>(20.0 * std::log10(azimuth[0] / std::max(azimuth[q], 1e-300)));
  }
  t.ForwardGain = static_cast<float>(f.GainDbi);
  t.FrontBack = static_cast<float>(f.FrontBackDb);
  t.FeedCur = std::complex<float>(feedCur);
  const Complex zin = 1.0 / feedCur;
  t.FeedR = static_cast<float>(zin.real());
  t.FeedX = static_cast<float>(zin.imag());
  bool finite = std::isfinite(t.ForwardGain) && std::isfinite(t.FrontBack) &&
                std::isfinite(t.FeedR) && std::isfinite(t.FeedX) && std::isfinite(f.TakeOffDeg);
  for (std::size_t q = 0; q < kPatternDirections; ++q) {
    finite = finite && std::isfinite(t.HField[q]) && std::isfinite(t.EField[q]) &&
             std::isfinite(t.HPlaneDb[q]) && std::isfinite(t.EPlaneDb[q]);
  }
  if (!finite) {
    w.Numel = 0;
    return kNoPattern;
  }
  t.OverGround = f;
  r = t;
  return std::nullopt;
}

FullWaveModel::FieldComponents FullWaveModel::FarFieldComponents(double thetaRad,
                                                                 double phiRad) const {
  const Work& w = *w_;
  FieldComponents out{0.0, 0.0};
  if (w.Numel == 0) return out;
  const double rx = std::sin(thetaRad) * std::cos(phiRad);
  const double ry = std::sin(thetaRad) * std::sin(phiRad);
  const double rz = std::cos(thetaRad);
  const double across = 1.0 - ry * ry;
  if (!(across > 1e-12)) return out;
  const Complex direct = ArrayFactor(rx, ry, rz, false);
  // The field vector of the direct wave is C sum (y - (y.r) r) / (1 - u^2);
  // theta-hat . y = cos theta sin phi, phi-hat . y = cos phi.
  const Complex c = Complex(0.0, -kEtaOver4Pi / w.K) / across;
  const double yTheta = std::cos(thetaRad) * std::sin(phiRad);
  const double yPhi = std::cos(phiRad);
  out.Theta = c * yTheta * direct;
  out.Phi = c * yPhi * direct;
  if (w.Ground) {
    const double sinPsi = std::fabs(rz);
    const Complex image = ArrayFactor(rx, ry, rz, true);
    out.Phi += c * yPhi * ReflectionHorizontal(*w.Ground, w.FreqHz, sinPsi) * image;
    out.Theta -= c * yTheta * ReflectionVertical(*w.Ground, w.FreqHz, sinPsi) * image;
  }
  return out;
}

std::array<std::complex<double>, kAnalyzerCapacity> FullWaveModel::BroadsideFactors() const {
  const Work& w = *w_;
  std::array<Complex, kAnalyzerCapacity> broadside{};
  for (int e = 0; e < w.Numel; ++e) {
    const auto ue = static_cast<std::size_t>(e);
    const auto node = static_cast<std::size_t>(w.FirstNode[ue]);
    Complex sum = w.Charge[node];
    for (int i = 1; i <= w.Segments[ue]; ++i)
      sum += 2.0 * w.Charge[node + static_cast<std::size_t>(i)];
    broadside[ue] = sum;
  }
  return broadside;
}

std::complex<double> FullWaveModel::ArrayFactor(double rx, double ry, double rz, bool image) const {
  const Work& w = *w_;
  const double zSign = image ? -1.0 : 1.0;
  Complex sum = 0.0;
  for (int e = 0; e < w.Numel; ++e) {
    const auto ue = static_cast<std::size_t>(e);
    const auto node = static_cast<std::size_t>(w.FirstNode[ue]);
    Complex factor = w.Charge[node];
    for (int i = 1; i <= w.Segments[ue]; ++i) {
      const auto ui = node + static_cast<std::size_t>(i);
      factor += 2.0 * w.Charge[ui] * std::cos(w.K * ry * w.Y[ui]);
    }
    sum += std::polar(1.0, w.K * (w.X[ue] * rx + zSign * w.Z[ue] * rz)) * factor;
  }
  return sum;
}

std::complex<double> FullWaveModel::FarField(double thetaRad, double phiRad) const {
  const Work& w = *w_;
  if (w.Numel == 0) return 0.0;
  const double rx = std::sin(thetaRad) * std::cos(phiRad);
  const double ry = std::sin(thetaRad) * std::sin(phiRad);
  const double rz = std::cos(thetaRad);
  const double across = 1.0 - ry * ry;  // 1 - u^2, u the cosine from the element axis
  if (!(across > 1e-12)) return 0.0;
  const Complex sum = ArrayFactor(rx, ry, rz, false);
  // -j (eta k / 4 pi) sqrt(1 - u^2) sum / (k^2 (1 - u^2)).
  return Complex(0.0, -kEtaOver4Pi / w.K / std::sqrt(across)) * sum;
}

std::complex<double> FullWaveModel::FeedCurrent() const {
  const Work& w = *w_;
  return w.Numel == 0 ? 0.0 : w.Solution(w.FirstUnknown[static_cast<std::size_t>(w.Driven - 1)]);
}

double FullWaveModel::InputPowerWatts() const { return 0.5 * FeedCurrent().real(); }

double FullWaveModel::WavenumberPerMetre() const { return w_->K; }

int FullWaveModel::Unknowns() const { return w_->Unknowns; }

int FullWaveModel::SegmentsOnHalf(int element) const {
  return w_->Segments[static_cast<std::size_t>(element - 1)];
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
