// The full-wave model converged by construction: the figures at the
// automatic segmentation and at two, four and eight times as many segments
// per half wavelength, on every example design, on single elements of
// uniform and stepped tubes (HF and VHF proportions, gentle and steep
// tapers) and on the second method's cases (tests/fixtures/reference). Limits, those the model
// promises (fullwave_model.h): gain 0.01 dB, F/B 0.1 dB where below 25 dB (deeper nulls move by
// tenths of a dB with a thousandth of the back field), R and X 0.5 ohm, and a single element's
// resonance 0.05 %; and the figures move one way as the segments grow, no change reversing the one
// before by more than a tenth of its limit (below that the last digits of a converged figure
// wander).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "design/yagi_file.h"
#include "fullwave/fullwave_model.h"
#include "fullwave_designs.h"

namespace yagi {
namespace {

namespace fd = fullwave_designs;

struct ConvergenceCase {
  std::string Name;
  YagiDesign Design;
  bool Single = false;  // one fed element: its resonance is a figure too
};

void PrintTo(const ConvergenceCase& c, std::ostream* os) { *os << c.Name; }

std::vector<ConvergenceCase> Cases() {
  std::vector<ConvergenceCase> cases;
  for (const char* name : {"3el-20m", "5el-10m", "8el-2m", "50el-70cm", "two-element-test"}) {
    std::string id = name;
    for (char& ch : id) ch = ch == '-' ? '_' : ch;
    cases.push_back({id, fd::Example(name), false});
  }
  for (const fd::NamedElement& e : fd::SteppedElements()) cases.push_back({e.Name, e.Design, true});
  // The second method's cases (tests/fixtures/reference).
  for (const char* name :
       {"uniform-20m", "uniform-20m-1.25", "uniform-20m-2.0", "uniform-2m", "gentle-20m",
        "taper-20m", "steep-20m", "step-2m", "thin-70cm", "mid-70cm", "thick-70cm"}) {
    std::ifstream in(std::string(YAGI_REFERENCE_DIR) + "/" + name + ".yag", std::ios::binary);
    YagiDesign d;
    if (!in || ReadDesign(in, d)) d.Numel = 0;  // refused by every analysis, so the case fails
    std::string id = std::string("reference_") + name;
    for (char& ch : id) ch = ch == '-' || ch == '.' ? '_' : ch;
    cases.push_back({id, d, true});
  }
  return cases;
}

constexpr std::array<int, 4> kMultiples = {1, 2, 4, 8};

struct Figures {
  double Gain = 0.0, FrontBack = 0.0, R = 0.0, X = 0.0, ResonanceMhz = 0.0;
};

bool Solve(const YagiDesign& d, double freqMhz, int perHalfWave, RadiationTables& r) {
  FullWaveModel m;
  FullWaveOptions o;
  o.SegmentsPerHalfWave = perHalfWave;
  return !m.Analyse(d, freqMhz, o, r).has_value();
}

// The frequency of X = 0 by the secant method from the band centre, the
// band's top edge raised above the search so that the segmentation (that
// of the top edge) stays one while it runs. A tenth above is room enough
// (every case resonates within a few per cent of its band) and no more: at
// eight times the default a higher edge cuts the 70 cm thick rod (0.0085
// wavelength) into segments shorter than the model's two radii, which it
// rightly refuses.
double Resonance(YagiDesign d, double startMhz, int perHalfWave) {
  d.FreqHigh = static_cast<float>(1.1 * startMhz);
  RadiationTables r;
  double f0 = startMhz;
  double f1 = 1.01 * startMhz;
  if (!Solve(d, f0, perHalfWave, r)) return 0.0;
  double x0 = r.FeedX;
  for (int step = 0; step < 40; ++step) {
    if (!Solve(d, f1, perHalfWave, r)) return 0.0;
    const double x1 = r.FeedX;
    if (std::fabs(f1 - f0) < 1e-8 * f1) return f1;
    const double f2 = f1 - x1 * (f1 - f0) / (x1 - x0);
    f0 = f1;
    x0 = x1;
    f1 = f2;
  }
  return 0.0;
}

// Whether the changes of a figure from multiple to multiple keep one
// direction, a reversal up to `slack` allowed.
bool Monotonic(const std::array<double, 4>& v, double slack) {
  int direction = 0;
  for (std::size_t q = 1; q < v.size(); ++q) {
    const double change = v[q] - v[q - 1];
    if (std::fabs(change) <= slack) continue;
    const int sign = change > 0.0 ? 1 : -1;
    if (direction != 0 && sign != direction) return false;
    direction = sign;
  }
  return true;
}

class SegmentMultiples : public testing::TestWithParam<ConvergenceCase> {};

TEST_P(SegmentMultiples, FiguresSettleFromTheDefaultToEightTimesIt) {
  const ConvergenceCase& c = GetParam();
  ASSERT_GT(c.Design.Numel, 0);
  const double f = fd::BandCentre(c.Design);
  std::array<Figures, 4> at{};
  for (std::size_t q = 0; q < kMultiples.size(); ++q) {
    const int perHalfWave = kMultiples[q] * kAutoSegmentsPerHalfWave;
    RadiationTables r;
    ASSERT_TRUE(Solve(c.Design, f, perHalfWave, r)) << perHalfWave;
    at[q] = {.Gain = r.ForwardGain, .FrontBack = r.FrontBack, .R = r.FeedR, .X = r.FeedX};
    if (c.Single) {
      at[q].ResonanceMhz = Resonance(c.Design, f, perHalfWave);
      ASSERT_GT(at[q].ResonanceMhz, 0.0) << "no resonance found";
    }
    std::printf("CONVERGENCE %-18s %2dx  G %8.4f  F/B %7.3f  R %8.4f  X %+9.4f  f0 %9.5f\n",
                c.Name.c_str(), kMultiples[q], at[q].Gain, at[q].FrontBack, at[q].R, at[q].X,
                at[q].ResonanceMhz);
  }
  const auto series = [&at](double Figures::*field) {
    std::array<double, 4> v{};
    for (std::size_t q = 0; q < v.size(); ++q) v[q] = at[q].*field;
    return v;
  };
  struct Limit {
    const char* What;
    double Figures::*Field;
    double Tolerance;
  };
  std::vector<Limit> limits = {
      {"gain", &Figures::Gain, 0.01}, {"R", &Figures::R, 0.5}, {"X", &Figures::X, 0.5}};
  const bool shallow = [&] {
    for (const Figures& g : at)
      if (g.FrontBack >= 25.0) return false;
    return true;
  }();
  if (shallow && c.Design.Numel > 1) limits.push_back({"F/B", &Figures::FrontBack, 0.1});
  for (const Limit& l : limits) {
    const std::array<double, 4> v = series(l.Field);
    for (std::size_t q = 1; q < v.size(); ++q) {
      EXPECT_NEAR(v[q], v[0], l.Tolerance) << l.What << " at " << kMultiples[q] << "x";
    }
    EXPECT_TRUE(Monotonic(v, 0.1 * l.Tolerance))
        << l.What << " " << v[0] << " " << v[1] << " " << v[2] << " " << v[3];
  }
  if (c.Single) {
    const std::array<double, 4> v = series(&Figures::ResonanceMhz);
    for (std::size_t q = 1; q < v.size(); ++q) {
      EXPECT_NEAR(v[q] / v[0], 1.0, 5e-4) << "resonance at " << kMultiples[q] << "x";
    }
    EXPECT_TRUE(Monotonic(v, 0.1 * 5e-4 * v[0]))
        << "resonance " << v[0] << " " << v[1] << " " << v[2] << " " << v[3];
  }
}

INSTANTIATE_TEST_SUITE_P(Designs, SegmentMultiples, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<ConvergenceCase>& p) {
                           return p.param.Name;
                         });

// The size of the effect of the steps against a physical model that shares
// nothing with the integral equation: the half element as an open line of
// sections, each of the characteristic impedance of its tube, Schelkunoff's
// average 60 (ln(2h/a) - 1) ohm for a half length h and radius a. Seen from
// the feed the line is in series resonance where its input reactance is
// zero: a uniform one at a quarter wave, a stepped one where tan(b l1)
// tan(b l2) = Z2/Z1 for two sections, higher for thinner tips. Its shift of
// the resonance (stepped over uniform) against the model's (the stepped
// element over a uniform one of the same length and the tubes'
// length-weighted mean diameter): the line model takes each impedance as
// constant along its tube and over the band, so it is a guide to a factor
// of 1.5 either way, no closer (measured: the model's shift is 1.2 to 1.3
// times the line's on these elements). A model with no effect of its steps,
// or NEC-2 (whose shift is a sixth to a third of the line's here), is
// outside it.
double LineModelFactor(const YagiDesign& d) {
  constexpr double kInchMhz = fd::kWaveLenInchMhzExact;
  double half = 0.0;
  for (int j = 1; j <= d.MaxSeg(1); ++j) half += d.Seg(1, j).SegLen;
  const auto reactance = [&](double f) {
    const double beta = 2.0 * 3.141592653589793 * f / kInchMhz;
    std::complex<double> load;
    for (int j = d.MaxSeg(1); j >= 1; --j) {
      const double z = 60.0 * (std::log(4.0 * half / d.Seg(1, j).SegDia) - 1.0);
      const double t = std::tan(beta * d.Seg(1, j).SegLen);
      load = j == d.MaxSeg(1) ? std::complex<double>(0.0, -z / t)
                              : z * (load + std::complex<double>(0.0, z * t)) /
                                    (z + std::complex<double>(0.0, 1.0) * load * t);
    }
    return load.imag();
  };
  const double quarter = kInchMhz / (4.0 * half);
  double lo = 0.8 * quarter;
  double hi = 1.3 * quarter;
  for (int step = 0; step < 100; ++step) {
    const double mid = 0.5 * (lo + hi);
    (reactance(mid) < 0.0 ? lo : hi) = mid;
  }
  return lo / quarter;
}

TEST(StepsAgainstALineModel, TheStepsShiftTheResonanceAsTheLineSays) {
  for (const fd::NamedElement& e : fd::SteppedElements()) {
    if (e.Design.MaxSeg(1) < 2) continue;
    SCOPED_TRACE(e.Name);
    double half = 0.0;
    double area = 0.0;
    for (int j = 1; j <= e.Design.MaxSeg(1); ++j) {
      half += e.Design.Seg(1, j).SegLen;
      area += e.Design.Seg(1, j).SegLen * e.Design.Seg(1, j).SegDia;
    }
    const double f = fd::BandCentre(e.Design);
    const YagiDesign uniform =
        fd::SteppedElement("uniform", f, {{.DiaIn = area / half, .LenIn = half}});
    const double model = Resonance(e.Design, f, 0) / Resonance(uniform, f, 0) - 1.0;
    const double line = LineModelFactor(e.Design) - 1.0;
    std::printf("LINE-MODEL %-12s shift model %+.4f line %+.4f\n", e.Name.c_str(), model, line);
    EXPECT_GT(model, line / 1.5);
    EXPECT_LT(model, line * 1.5);
  }
}

}  // namespace
}  // namespace yagi
