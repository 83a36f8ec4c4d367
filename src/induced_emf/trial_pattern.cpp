/*
 * Turns the currents solved for a trial design into forward gain and front-to-back ratio.
 * SetupPatternTables has to fill the angle tables before a field is evaluated; the other functions
 * only read them. ScreenAndEvaluate checks the shape and the frequencies, then has EvaluateTrial
 * solve each frequency into the shared workspace, sum the element fields ring by ring and pass
 * them to FiguresOfField. A refusal at one frequency ends the run and clears the figures of all.
 */
#include "induced_emf/trial_pattern.h"

#include <cmath>
#include <cstddef>
#include <initializer_list>

#include "hallen/model_constants.h"

namespace yagi {

namespace {

// Degrees per radian and pi/2 as 32-bit reals, the values the angle tables
// were filled with.
constexpr float kDegreesPerRadian = 57.29578F;
constexpr float kHalfPi = 1.5707964F;
// The stored weights integrate to slightly more than the dipole's pattern;
// this trims them so that a uniform field gives a dipole's 2.14 dBi.
constexpr float kRingWeightTrim = 0.997F;

}  // namespace

// W(k): within about one percent, sin(theta_k) / 4 times the azimuthal
// integral of the normalised power pattern of a half-wave dipole lying across
// the boom, for the ring centred at theta_k = k - 0.5 degrees.
// clang-format off
const std::array<float, kStoredRingWeights> kStoredRingWeight = {
    0.013706851F,  0.041098192F,  0.06842254F,   0.095635526F,  0.12269322F,  // 1-5
    0.14955229F,   0.1761702F,    0.20250535F,   0.22851722F,   0.25416657F,  // 6-10
    0.27941552F,   0.3042277F,    0.3285685F,    0.3524049F,    0.37570587F,  // 11-15
    0.3984423F,    0.42058718F,   0.44211558F,   0.4630047F,    0.48323405F,  // 16-20
    0.5027853F,    0.52164257F,   0.5397921F,    0.55722255F,   0.5739247F,  // 21-25
    0.58989185F,   0.6051193F,    0.6196047F,    0.63334775F,   0.64635026F,  // 26-30
    0.65861607F,   0.6701509F,    0.68096244F,   0.691060F,     0.7004548F,  // 31-35
    0.7091594F,    0.7171879F,    0.7245559F,    0.73128015F,   0.7373787F,  // 36-40
    0.7428705F,    0.7477756F,    0.75211483F,   0.7559097F,    0.75918245F,  // 41-45
    0.76195586F,   0.7642531F,    0.7660977F,    0.76751345F,   0.7685243F,  // 46-50
    0.7691542F,    0.76942724F,   0.7693672F,    0.768998F,     0.76834315F,  // 51-55
    0.7674259F,    0.766269F,     0.76489526F,   0.7633265F,    0.7615844F,  // 56-60
    0.75969005F,   0.75763386F,   0.75552577F,   0.75329494F,   0.75099015F,  // 61-65
    0.7486292F,    0.74622947F,   0.7438075F,    0.7413791F,    0.7389594F,  // 66-70
    0.7365629F,    0.7342033F,    0.73189354F,   0.72964585F,   0.72747177F,  // 71-75
    0.72538215F,   0.723387F,     0.72149575F,   0.7197171F,    0.71805894F,  // 76-80
    0.7165286F,    0.7151327F,    0.71387714F,   0.71276706F,   0.7118072F,  // 81-85
    0.71100134F,   0.7103528F,    0.7098641F,    0.7095372F,    0.7093734F,  // 86-90
};
// clang-format on

void SetupPatternTables(PatternTables& tables) {
  for (int k = 1; k <= kPatternRings; ++k) {
    if (k <= kStoredRingWeights) {
      const float weight = kStoredRingWeight[k - 1] * kRingWeightTrim;
      tables.RingWeight[k - 1] = weight;
      // Ring k mirrors to ring 181 - k: k = 1 fills indexes 0 and 179, k = 90 fills 89 and 90, so
      // 90 passes set all 180 weights.
      tables.RingWeight[kPatternRings - k] = weight;  // mirrored to the back half
    }
    const float theta = (static_cast<float>(k) - 0.5F) / kDegreesPerRadian;
    const float cosTheta = std::cos(theta);
    tables.CosTheta[k - 1] = cosTheta;
    // Ring centres fall on half degrees, the nearest to broadside at 89.5 and 90.5, so cosTheta is
    // never 0 and the quotient stays finite.
    const float factor = std::cos(kHalfPi * std::sin(theta)) / cosTheta;
    tables.DipoleFactor[k - 1] = factor * factor;
  }
}

TrialFigures FiguresOfField(const std::array<Complex, kPatternRings>& field,
                            const PatternTables& tables) {
  const auto power = [](Complex e) { return e.real() * e.real() + e.imag() * e.imag(); };
  const float forward = power(field.front());
  const float back = power(field.back());
  float total = 0.0F;
  for (int k = 0; k < kPatternRings; ++k) total += tables.RingWeight[k] * power(field[k]);

  TrialFigures out;
  // Dividing by the ring count makes the total a mean, so scaling every current alike leaves the
  // gain unchanged. A field that is zero everywhere gives 0 / 0, a NaN that CheckFigures refuses.
  out.ForwardGain = 10.0F * std::log10(forward / (total / static_cast<float>(kPatternRings)));
  // The field samples treat the elements as isotropic. For the gain the ring weights bring in the
  // dipole pattern, but single directions need DipoleFactor applied here.
  const float forwardDipole = tables.DipoleFactor.front() * forward;
  const float backDipole = tables.DipoleFactor.back() * back;
  if (backDipole == 0.0F) {
    // No back lobe at all: an infinite ratio, shown capped. With no forward
    // field either there is no ratio to speak of.
    out.FrontBack = forwardDipole == 0.0F ? 0.0F : kFrontBackCapDb;
  } else {
    // No forward field against some back field gives minus infinity here, which CheckFigures
    // refuses.
    out.FrontBack = 10.0F * std::log10(forwardDipole / backDipole);
  }
  return out;
}

TrialFigures EvaluateTrial(const OptimizerDesign& design, float freqMhz,
                           const PatternTables& tables, TrialWorkspace& w) {
  SolveTrialCurrents(design, freqMhz, w);
  const int n = design.Numel;
  for (int i = 1; i <= n; ++i) {
    const Complex cur = w.TrialCur(i);
    // The elimination sets results of modulus 0.00001 or less to exactly 0, so a tiny current ends
    // here too. The zero figures returned are finite and pass CheckFigures.
    if (cur.real() == 0.0F && cur.imag() == 0.0F) return {};
  }

  std::array<float, kTrialCapacity> amplitude{};
  std::array<float, kTrialCapacity> phase{};
  std::array<float, kTrialCapacity> phaseDist{};  // radians, from the fed element
  for (int i = 1; i <= n; ++i) {
    const Complex cur = w.TrialCur(i);
    amplitude[i - 1] = std::sqrt(cur.real() * cur.real() + cur.imag() * cur.imag());
    phase[i - 1] = std::atan2(cur.imag(), cur.real());
    // Measuring from the fed element shifts every phase of a ring equally, which leaves its power
    // unchanged. An element a quarter wavelength ahead gets pi/2, which CosTheta turns into nearly
    // +pi/2 forward and -pi/2 backward.
    phaseDist[i - 1] = kTwoPi32 * (w.ElPos(i) - w.ElPos(design.Driven));
  }

  std::array<Complex, kPatternRings> field{};
  for (int k = 0; k < kPatternRings; ++k) {
    float re = 0.0F;
    float im = 0.0F;
    for (int i = 0; i < n; ++i) {
      const float psi = phase[i] + phaseDist[i] * tables.CosTheta[k];
      const float termRe = amplitude[i] * std::cos(psi);
      const float termIm = amplitude[i] * std::sin(psi);
      re += termRe;
      im += termIm;
    }
    field[k] = Complex(re, im);
  }
  return FiguresOfField(field, tables);
}

std::optional<Refusal> CheckFigures(const TrialFigures& figures) {
  if (std::isfinite(figures.ForwardGain) && std::isfinite(figures.FrontBack)) return std::nullopt;
  return Refusal{.Kind = RefusalKind::TrialFiguresNotFinite};
}

std::optional<Refusal> ScreenAndEvaluate(const OptimizerDesign& design,
                                         const TableFrequencies& freqs, const PatternTables& tables,
                                         TrialWorkspace& w, TableFigures& figures) {
  figures = {};
  // Must come first: it holds Numel to the 35 entries of the tables that the frequency check and
  // the solver fill by element number.
  if (auto refusal = CheckTrialDesign(design)) return refusal;
  for (const int f : {0, 2, 1}) {
    if (auto refusal = CheckTrialFrequency(design, freqs[static_cast<std::size_t>(f)])) {
      return refusal;
    }
  }
  // Each pass overwrites w, so after a full run it holds the solution at the last frequency, the
  // high edge.
  for (std::size_t f = 0; f < freqs.size(); ++f) {
    figures[f] = EvaluateTrial(design, freqs[f], tables, w);
    if (auto refusal = CheckFigures(figures[f])) {
      figures = {};
      return refusal;
    }
  }
  return std::nullopt;
}

}  // namespace yagi
