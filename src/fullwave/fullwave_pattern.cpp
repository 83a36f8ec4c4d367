// The far field of the solved currents in free space: the principal-plane
// tables, the gain, F/B and feed impedance, and the far field towards any
// direction (the radiation integral collapsed onto the nodes, see
// fullwave_model.cpp's opening comment).
#include <algorithm>
#include <cmath>
#include <numbers>

#include "fullwave/fullwave_work.h"
#include "fullwave/sincos_row.h"
#include "hallen/model_constants.h"

namespace yagi {

namespace {

using Complex = std::complex<double>;
constexpr double kDegree = std::numbers::pi / 180.0;

}  // namespace

float TableField(double v) {
  const auto f = static_cast<float>(v);
  return f == 0.0F ? kTinyField : f;
}

bool TablesFinite(const RadiationTables& t) {
  bool finite = std::isfinite(t.ForwardGain) && std::isfinite(t.FrontBack) &&
                std::isfinite(t.FeedR) && std::isfinite(t.FeedX);
  for (std::size_t q = 0; q < kPatternDirections; ++q) {
    finite = finite && std::isfinite(t.HField[q]) && std::isfinite(t.EField[q]) &&
             std::isfinite(t.HPlaneDb[q]) && std::isfinite(t.EPlaneDb[q]);
  }
  return finite;
}

void FullWaveModel::Work::NodeCosines(double u) {
  for (std::size_t i = 0; i < Y.size(); ++i) Angle[i] = K * u * Y[i];
  CosRow(Angle.data(), Cosine.data(), static_cast<int>(Y.size()));
}

void FullWaveModel::Work::BroadsideFactors() {
  for (int e = 0; e < Wires(); ++e) {
    const auto ue = static_cast<std::size_t>(e);
    const auto node = static_cast<std::size_t>(FirstNode[ue]);
    Complex sum = Charge[node];
    for (int i = 1; i <= HalfSegments[ue]; ++i)
      sum += 2.0 * Charge[node + static_cast<std::size_t>(i)];
    Broadside[ue] = sum;
  }
}

// The principal planes (see radiation.h): H-plane towards
// (cos psi, 0, sin psi), where every wire is seen broadside; E-plane
// towards (cos psi, sin psi, 0), psi the angle from forward. Both planes
// are symmetric about the boom; cos psi changes sign from psi to 180 - psi,
// sin psi does not, so the wire factors of the E-plane are found for psi up
// to 90 only. In the H-plane the wires' heights add exp(jkz sin psi), the
// same for psi and 180 - psi: the sums are formed per height and turned by
// it (a design's wires are all at one).
std::optional<Refusal> FullWaveModel::Work::FreeSpaceTables(RadiationTables& r) {
  RadiationTables t;
  const double fieldScale = kEtaOver4Pi / K;
  BroadsideFactors();
  std::array<double, kPatternDirections> hField{};
  std::array<double, kPatternDirections> eField{};
  for (int deg = 0; deg <= 90; ++deg) {
    const double psi = deg * kDegree;
    const double cosPsi = std::cos(psi);
    const double sinPsi = std::sin(psi);
    Complex eFront = 0.0;
    Complex eBack = 0.0;
    const bool along = deg == 90;
    // cos(k u y) at every node of every wire, u = sin psi.
    if (!along) NodeCosines(sinPsi);
    std::fill(GroupSum.begin(), GroupSum.end(), Complex(0.0));
    std::fill(GroupSumBack.begin(), GroupSumBack.end(), Complex(0.0));
    for (int e = 0; e < Wires(); ++e) {
      const auto ue = static_cast<std::size_t>(e);
      const auto g = static_cast<std::size_t>(HeightGroup[ue]);
      const Complex front = std::polar(1.0, K * X[ue] * cosPsi);
      const Complex back = std::conj(front);
      // H-plane, psi and 180 - psi.
      GroupSum[g] += front * Broadside[ue];
      GroupSumBack[g] += back * Broadside[ue];
      if (!along) {
        const Complex factor = ChargeFactor(e);
        eFront += front * factor;
        eBack += back * factor;
      }
    }
    Complex hFront = 0.0;
    Complex hBack = 0.0;
    for (std::size_t g = 0; g < Heights.size(); ++g) {
      const Complex up = std::polar(1.0, K * Heights[g] * sinPsi);
      hFront += GroupSum[g] * up;
      hBack += GroupSumBack[g] * up;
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
  for (std::size_t q = 0; q < kPatternDirections; ++q) {
    t.HField[q] = TableField(hField[q]);
    t.EField[q] = TableField(eField[q]);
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
  // Gain 4 pi |E r|^2 / (2 eta) over the input power 0.5 Re sum V I*.
  t.ForwardGain =
      static_cast<float>(10.0 * std::log10(forward * forward / (kEtaOver4Pi * TwiceInputPower())));
  t.FrontBack = static_cast<float>(
      20.0 * std::log10(forward / std::max(hField[kPatternDirections - 1], 1e-300)));
  const Complex feedCur = FeedCurrentOf(0);
  t.FeedCur = std::complex<float>(feedCur);
  const Complex zin = Layout->Feeds[0].Volts / feedCur;
  t.FeedR = static_cast<float>(zin.real());
  t.FeedX = static_cast<float>(zin.imag());
  if (!TablesFinite(t)) return Refusal{.Kind = RefusalKind::PatternNotComputable};
  r = t;
  return std::nullopt;
}

FullWaveModel::Work::Complex FullWaveModel::Work::ArrayFactor(double rx, double ry, double rz,
                                                              bool image) const {
  const double zSign = image ? -1.0 : 1.0;
  Complex sum = 0.0;
  for (int e = 0; e < Wires(); ++e) {
    const auto ue = static_cast<std::size_t>(e);
    const auto node = static_cast<std::size_t>(FirstNode[ue]);
    Complex factor = Charge[node];
    for (int i = 1; i <= HalfSegments[ue]; ++i) {
      const auto ui = node + static_cast<std::size_t>(i);
      factor += 2.0 * Charge[ui] * std::cos(K * ry * Y[ui]);
    }
    sum += std::polar(1.0, K * (X[ue] * rx + zSign * Z[ue] * rz)) * factor;
  }
  return sum;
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
  const Complex direct = w.ArrayFactor(rx, ry, rz, false);
  // The field vector of the direct wave is C sum (y - (y.r) r) / (1 - u^2);
  // theta-hat . y = cos theta sin phi, phi-hat . y = cos phi.
  const Complex c = Complex(0.0, -kEtaOver4Pi / w.K) / across;
  const double yTheta = std::cos(thetaRad) * std::sin(phiRad);
  const double yPhi = std::cos(phiRad);
  out.Theta = c * yTheta * direct;
  out.Phi = c * yPhi * direct;
  if (w.Ground->Reflects()) {
    const double sinPsi = std::fabs(rz);
    const Complex image = w.ArrayFactor(rx, ry, rz, true);
    const GroundReflection g = w.Ground->Reflection(sinPsi);
    out.Phi += c * yPhi * g.Horizontal * image;
    out.Theta -= c * yTheta * g.Vertical * image;
  }
  return out;
}

std::complex<double> FullWaveModel::FarField(double thetaRad, double phiRad) const {
  const Work& w = *w_;
  if (w.Numel == 0) return 0.0;
  const double rx = std::sin(thetaRad) * std::cos(phiRad);
  const double ry = std::sin(thetaRad) * std::sin(phiRad);
  const double rz = std::cos(thetaRad);
  const double across = 1.0 - ry * ry;  // 1 - u^2, u the cosine from the wire axis
  if (!(across > 1e-12)) return 0.0;
  const Complex sum = w.ArrayFactor(rx, ry, rz, false);
  // -j (eta k / 4 pi) sqrt(1 - u^2) sum / (k^2 (1 - u^2)).
  return Complex(0.0, -kEtaOver4Pi / w.K / std::sqrt(across)) * sum;
}

}  // namespace yagi
