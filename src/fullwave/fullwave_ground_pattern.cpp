// The far field over ground: the elevation cut through the boom, its
// take-off angle and -3 dB points, the azimuth cut at the take-off angle,
// and the tables and figures over ground (radiation.h, GroundFigures).
//
// The elevation cut, towards (cos e, 0, sin e) with e from 0 (forward
// horizon) over 90 (zenith) to 180 (rear horizon), sees every wire
// broadside; its field has only the horizontal (phi) component: for the
// wires at height h the direct wave exp(jkh sin e) and the reflected one
// Gamma_h(sin e) exp(-jkh sin e) times the array of their broadside
// factors. The azimuth cut at elevation a, towards (cos a cos p, cos a sin
// p, sin a), has both components: phi with cos p and Gamma_h, theta with
// sin a sin p and -Gamma_v (the image current is reversed, and the vertical
// coefficient is of the magnetic field), over the wire factor at u = cos a
// sin p. The take-off angle is the maximum of the elevation cut, found on
// the cut's steps and then by golden section between the neighbours; the
// -3 dB points by bisection between steps.
//
// The elevation cut's step follows the height: the image pattern of a
// horizontal wire at height h has its lobes Delta(sin e) = lambda / (2 h) =
// pi / (k h) apart, near the horizon as many radians of elevation, so a step
// of pi / (8 k h) gives every lobe at least 8 points. The step is a whole
// degree over a whole number of steps from ElevationStepsPerDegree's list,
// never coarser than a degree (so up to some 3.6 wavelengths nothing
// changes) and never finer than 0.05 degree, the table's size.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "fullwave/fullwave_work.h"
#include "fullwave/sincos_row.h"
#include "hallen/model_constants.h"

namespace yagi {

namespace {

using Complex = std::complex<double>;
using Work = FullWaveModel::Work;
constexpr double kPi = std::numbers::pi;
constexpr double kDegree = kPi / 180.0;

// Lobes of the elevation cut whose tops are this close are taken as equal.
constexpr double kEqualLobesDb = 0.05;

using ElevationTable = std::array<double, kMaxElevationDirections>;
using AzimuthTable = std::array<double, kElevationDirections>;

// The steps per degree of the elevation cut for wires up to topKh (k times
// the highest wire's height) above the ground: the fewest of the list that
// give a lobe 8 points, the last when none does.
int ElevationStepsPerDegree(double topKh) {
  constexpr std::array<int, 6> kSteps{1, 2, 4, 5, 10, 20};
  static_assert(kSteps.back() * 180 + 1 == kMaxElevationDirections);
  const double wanted = 8.0 * topKh * kDegree / kPi;
  for (const int n : kSteps) {
    if (n >= wanted) return n;
  }
  return kSteps.back();
}

// The field of the elevation cut at elevation eRad (volts at unit distance).
// The wires' phases of one direction come from one call of the vector sine
// and cosine (the golden section and the bisections ask for the field some
// 300 times an analysis).
class ElevationField {
 public:
  explicit ElevationField(Work& w) : w_(w), fieldScale_(kEtaOver4Pi / w.K) {}
  double operator()(double eRad) const {
    const double c = std::cos(eRad);
    // The elevation's sine from the nearer horizon, so that the rear horizon
    // (180 degrees, pi to rounding) has none, as the forward one: sin of the
    // rounded pi is 1.2e-16, and the field there would be a rounding
    // residue of some -310 dBi instead of no field.
    const double s = std::fabs(std::sin(std::min(eRad, kPi - eRad)));
    const int wires = w_.Wires();
    for (int e = 0; e < wires; ++e) {
      w_.WireAngle[static_cast<std::size_t>(e)] = w_.K * w_.X[static_cast<std::size_t>(e)] * c;
    }
    SinCosRow(w_.WireAngle.data(), w_.WireSine.data(), w_.WireCosine.data(), wires);
    const Complex gh = w_.Ground->Reflection(s).Horizontal;
    if (w_.Heights.size() == 1) {
      // Every wire at one height: the ground's factor is common to all.
      Complex sum = 0.0;
      for (int e = 0; e < wires; ++e) {
        const auto ue = static_cast<std::size_t>(e);
        sum += Complex(w_.WireCosine[ue], w_.WireSine[ue]) * w_.Broadside[ue];
      }
      const Complex up = std::polar(1.0, w_.K * w_.Heights[0] * s);
      return fieldScale_ * std::abs(sum * (up + gh * std::conj(up)));
    }
    std::fill(w_.GroupSum.begin(), w_.GroupSum.end(), Complex(0.0));
    for (int e = 0; e < wires; ++e) {
      const auto ue = static_cast<std::size_t>(e);
      w_.GroupSum[static_cast<std::size_t>(w_.HeightGroup[ue])] +=
          Complex(w_.WireCosine[ue], w_.WireSine[ue]) * w_.Broadside[ue];
    }
    Complex field = 0.0;
    for (std::size_t g = 0; g < w_.Heights.size(); ++g) {
      const Complex up = std::polar(1.0, w_.K * w_.Heights[g] * s);
      field += w_.GroupSum[g] * (up + gh * std::conj(up));
    }
    return fieldScale_ * std::abs(field);
  }

 private:
  Work& w_;
  double fieldScale_;
};

// The elevation cut on its steps: Count directions Step apart from the
// forward horizon to the rear one.
struct ElevationCut {
  ElevationTable Field{};
  int Count = kElevationDirections;
  double Step = kDegree;
};

struct TakeOff {
  int Best = 0;       // the step of the main lobe's top
  double Rad = 0.0;   // the take-off angle
  double Peak = 0.0;  // the field there
};

// The main lobe: the lowest whose top is within kEqualLobesDb of the
// highest (over perfect ground a dipole's lobes in this cut are all of one
// height, and then the lowest, the one that reaches farthest, is taken);
// its top by golden section between the steps either side.
TakeOff FindTakeOff(const ElevationCut& cut, const ElevationField& field) {
  const ElevationTable& elevation = cut.Field;
  const int count = cut.Count;
  double top = 0.0;
  for (int q = 0; q < count; ++q) top = std::max(top, elevation[static_cast<std::size_t>(q)]);
  int best = 0;
  const double equal = top * std::pow(10.0, -kEqualLobesDb / 20.0);
  while (best + 1 < count && elevation[static_cast<std::size_t>(best)] < equal) ++best;
  while (best + 1 < count &&
         elevation[static_cast<std::size_t>(best + 1)] >= elevation[static_cast<std::size_t>(best)])
    ++best;
  double lo = std::max(0, best - 1) * cut.Step;
  double hi = std::min(count - 1, best + 1) * cut.Step;
  const double golden = 0.5 * (std::sqrt(5.0) - 1.0);
  double a = hi - golden * (hi - lo);
  double b = lo + golden * (hi - lo);
  double fa = field(a);
  double fb = field(b);
  for (int it = 0; it < 40; ++it) {
    if (fa < fb) {
      lo = a;
      a = b;
      fa = fb;
      b = lo + golden * (hi - lo);
      fb = field(b);
    } else {
      hi = b;
      b = a;
      fb = fa;
      a = hi - golden * (hi - lo);
      fa = field(a);
    }
  }
  TakeOff t{.Best = best, .Rad = 0.5 * (lo + hi), .Peak = 0.0};
  t.Peak = field(t.Rad);
  if (elevation[static_cast<std::size_t>(best)] > t.Peak) {
    t.Rad = best * cut.Step;
    t.Peak = elevation[static_cast<std::size_t>(best)];
  }
  return t;
}

// The beamwidth of the main lobe between its -3 dB points: steps away from
// take-off until the field is below, then bisection; none when the field
// does not fall that far on a side.
std::optional<double> ElevationBeamwidthDeg(const ElevationCut& cut, const ElevationField& field,
                                            const TakeOff& t) {
  const ElevationTable& elevation = cut.Field;
  const double half = t.Peak / std::sqrt(2.0);
  const auto edge = [&](int direction) -> std::optional<double> {
    double inside = t.Rad;
    for (int q = t.Best + direction; q >= 0 && q < cut.Count; q += direction) {
      const double at = q * cut.Step;
      if ((at - t.Rad) * direction <= 0.0) continue;
      if (elevation[static_cast<std::size_t>(q)] < half) {
        double outside = at;
        for (int it = 0; it < 40; ++it) {
          const double mid = 0.5 * (inside + outside);
          (field(mid) < half ? outside : inside) = mid;
        }
        return 0.5 * (inside + outside);
      }
      inside = at;
    }
    return std::nullopt;
  };
  const std::optional<double> below = edge(-1);
  const std::optional<double> above = edge(1);
  if (below && above) return (*above - *below) / kDegree;
  return std::nullopt;
}

// The azimuth cut at elevation aRad; p and 180 - p share the wire factors
// (sin p). When every wire is at one height the ground's factors are common
// to all and are taken out of the sums.
AzimuthTable AzimuthCut(Work& w, double aRad) {
  const double fieldScale = kEtaOver4Pi / w.K;
  const double cosA = std::cos(aRad);
  const double sinA = std::sin(aRad);
  const GroundReflection g = w.Ground->Reflection(sinA);
  const auto horizontalOf = [&](double h) {
    const Complex up = std::polar(1.0, w.K * h * sinA);
    return up + g.Horizontal * std::conj(up);
  };
  const auto verticalOf = [&](double h) {
    const Complex up = std::polar(1.0, w.K * h * sinA);
    return up - g.Vertical * std::conj(up);
  };
  const bool oneHeight = w.Heights.size() == 1;
  const Complex horizontal = horizontalOf(w.Heights[0]);
  const Complex vertical = verticalOf(w.Heights[0]);
  AzimuthTable azimuth{};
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
    w.NodeCosines(u);
    const double scale = fieldScale / across;
    if (oneHeight) {
      Complex sumFront = 0.0;
      Complex sumBack = 0.0;
      for (int e = 0; e < w.Wires(); ++e) {
        const auto ue = static_cast<std::size_t>(e);
        const Complex factor = w.ChargeFactor(e);
        const Complex phase = std::polar(1.0, w.K * w.X[ue] * cosA * cosP);
        sumFront += phase * factor;
        sumBack += std::conj(phase) * factor;
      }
      const double h2 = cosP * cosP * std::norm(horizontal);
      const double v2 = sinA * sinA * sinP * sinP * std::norm(vertical);
      azimuth[front] = scale * std::abs(sumFront) * std::sqrt(h2 + v2);
      azimuth[back] = scale * std::abs(sumBack) * std::sqrt(h2 + v2);
      continue;
    }
    std::fill(w.GroupSum.begin(), w.GroupSum.end(), Complex(0.0));
    std::fill(w.GroupSumBack.begin(), w.GroupSumBack.end(), Complex(0.0));
    for (int e = 0; e < w.Wires(); ++e) {
      const auto ue = static_cast<std::size_t>(e);
      const auto group = static_cast<std::size_t>(w.HeightGroup[ue]);
      const Complex factor = w.ChargeFactor(e);
      const Complex phase = std::polar(1.0, w.K * w.X[ue] * cosA * cosP);
      w.GroupSum[group] += phase * factor;
      w.GroupSumBack[group] += std::conj(phase) * factor;
    }
    Complex hFront = 0.0, vFront = 0.0, hBack = 0.0, vBack = 0.0;
    for (std::size_t q = 0; q < w.Heights.size(); ++q) {
      const Complex hq = horizontalOf(w.Heights[q]);
      const Complex vq = verticalOf(w.Heights[q]);
      hFront += w.GroupSum[q] * hq;
      vFront += w.GroupSum[q] * vq;
      hBack += w.GroupSumBack[q] * hq;
      vBack += w.GroupSumBack[q] * vq;
    }
    const double v2 = sinA * sinA * sinP * sinP;
    azimuth[front] = scale * std::sqrt(cosP * cosP * std::norm(hFront) + v2 * std::norm(vFront));
    azimuth[back] = scale * std::sqrt(cosP * cosP * std::norm(hBack) + v2 * std::norm(vBack));
  }
  return azimuth;
}

}  // namespace

std::optional<Refusal> FullWaveModel::Work::GroundTables(RadiationTables& r) {
  BroadsideFactors();
  const ElevationField field(*this);
  // Gain 4 pi |E r|^2 / (2 eta) over the input power 0.5 Re sum V I*.
  const double powerScale = kEtaOver4Pi * TwiceInputPower();
  // No field (the horizon of a horizontal beam): -999.99 dBi, as NEC-2 prints it.
  const auto dbi = [&](double v) {
    return std::max(10.0 * std::log10(std::max(v * v, 1e-300) / powerScale), -999.99);
  };

  double topKh = 0.0;
  for (const double h : Heights) topKh = std::max(topKh, K * h);
  const int perDegree = ElevationStepsPerDegree(topKh);
  // On the stack (some 29 kB at the finest step), filled only as far as
  // the step reaches: no allocation per analysis.
  ElevationCut cut;
  cut.Count = 180 * perDegree + 1;
  cut.Step = kDegree / perDegree;
  for (int q = 0; q < cut.Count; ++q) {
    cut.Field[static_cast<std::size_t>(q)] = field(q * cut.Step);
  }
  const ElevationTable& elevation = cut.Field;
  const TakeOff takeOff = FindTakeOff(cut, field);
  GroundFigures f;
  f.ElevationDirections = cut.Count;
  f.ElevationStepsPerDegree = perDegree;
  f.TakeOffDeg = takeOff.Rad / kDegree;
  f.GainDbi = dbi(takeOff.Peak);
  f.FrontBackDb = 20.0 * std::log10(takeOff.Peak / std::max(field(kPi - takeOff.Rad), 1e-300));
  f.ElevationBeamwidthDeg = ElevationBeamwidthDeg(cut, field, takeOff);
  for (int q = 0; q < cut.Count; ++q) {
    const auto uq = static_cast<std::size_t>(q);
    f.ElevationDbi[uq] = static_cast<float>(dbi(elevation[uq]));
  }
  const AzimuthTable azimuth = AzimuthCut(*this, takeOff.Rad);
  for (std::size_t q = 0; q < kElevationDirections; ++q) {
    f.AzimuthDbi[q] = static_cast<float>(dbi(azimuth[q]));
  }

  RadiationTables t;
  for (std::size_t q = 0; q < kPatternDirections; ++q) {
    // The whole-degree tables take the cut's whole degrees.
    const double e = elevation[q * static_cast<std::size_t>(perDegree)];
    t.HField[q] = TableField(e);
    t.EField[q] = TableField(azimuth[q]);
    t.HPlaneDb[q] = static_cast<float>(20.0 * std::log10(takeOff.Peak / std::max(e, 1e-300)));
    t.EPlaneDb[q] =
        static_cast<float>(20.0 * std::log10(azimuth[0] / std::max(azimuth[q], 1e-300)));
  }
  t.ForwardGain = static_cast<float>(f.GainDbi);
  t.FrontBack = static_cast<float>(f.FrontBackDb);
  const Complex feedCur = FeedCurrentOf(0);
  t.FeedCur = std::complex<float>(feedCur);
  const Complex zin = Layout->Feeds[0].Volts / feedCur;
  t.FeedR = static_cast<float>(zin.real());
  t.FeedX = static_cast<float>(zin.imag());
  if (!TablesFinite(t) || !std::isfinite(f.TakeOffDeg)) {
    return Refusal{.Kind = RefusalKind::PatternNotComputable};
  }
  t.OverGround = f;
  r = t;
  return std::nullopt;
}

}  // namespace yagi
