// The tolerance study against independent truth: its sensitivities against
// a finite difference taken here at another step on designs changed here
// and analysed through AnalysePoints; a zero tolerance giving the nominal
// figures exactly; the same bytes on any number of workers; a tiny
// tolerance, where the figures are linear in the cuts, giving each sample's
// figures and the percentiles that the sensitivities predict from the
// sample's own draws; the draws' distributions against their closed-form
// moments; the quantile rule on worked cases.
#include "study/tolerance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <variant>

#include "design/design_load.h"

namespace yagi {
namespace {

constexpr double kMm = 1.0 / 25.4;  // inches

YagiDesign Example(const std::string& name) {
  auto loaded = LoadDesign(std::string(YAGI_EXAMPLES_DIR) + "/" + name);
  EXPECT_TRUE(std::holds_alternative<YagiDesign>(loaded)) << name;
  return std::holds_alternative<YagiDesign>(loaded) ? std::get<YagiDesign>(loaded) : YagiDesign{};
}

ToleranceRequest BandRequest(const YagiDesign& d) {
  ToleranceRequest r;
  r.FreqsMhz = {d.FreqLow, BandCentreMhz(d), d.FreqHigh};
  return r;
}

std::vector<FigureValues> PointsOf(const YagiDesign& d, const std::vector<float>& freqs) {
  FiguresRequest f;
  f.FreqsMhz = freqs;
  std::vector<FigureValues> out;
  for (const PointOutcome& o : AnalysePoints(d, f)) {
    EXPECT_FALSE(o.Refused.has_value());
    out.push_back(ValuesOf(o.Figures));
  }
  return out;
}

// The study's symmetric difference at 1 mm against one taken here at 0.5 mm
// (the tip tubes moved by hand, the spacing moved by hand, both analysed
// through AnalysePoints). The two differ by the O(h^2) term, f''' h^2 / 6:
// on the 8-element 2 m beam a 1 mm change of a 1 m element is 1e-3 of it,
// so the curvature terms stay near 1 % of the slope; 3 % of the larger
// slope plus a floor of the model's own float noise (1e-4 per mm) bounds
// them. F/B is left out: near its deep null it is not smooth at 1 mm.
TEST(ToleranceSensitivity, MatchesAFiniteDifferenceAtAnotherStep) {
  const YagiDesign d = Example("8el-2m.yag");
  ToleranceRequest r = BandRequest(d);
  r.Samples = 0;
  r.Spread.LengthInches = kMm;
  r.Spread.SpacingInches = kMm;
  const ToleranceResult got = AnalyseTolerance(d, r);
  ASSERT_FALSE(got.NominalRefused.has_value());
  ASSERT_EQ(got.Sensitivities.size(), static_cast<std::size_t>(2 * d.Numel - 1));
  const double h = 0.5 * kMm;
  for (const Sensitivity& s : got.Sensitivities) {
    YagiDesign up = d, down = d;
    if (s.What == ToleranceParameter::Length) {
      up.Seg(s.Index, up.MaxSeg(s.Index)).SegLen += static_cast<float>(h / 2.0);
      down.Seg(s.Index, down.MaxSeg(s.Index)).SegLen -= static_cast<float>(h / 2.0);
    } else {
      up.ElSpace(s.Index) += static_cast<float>(h);
      down.ElSpace(s.Index) -= static_cast<float>(h);
    }
    const auto a = PointsOf(up, r.FreqsMhz);
    const auto b = PointsOf(down, r.FreqsMhz);
    for (std::size_t p = 0; p < r.FreqsMhz.size(); ++p) {
      for (ToleranceFigure f :
           {ToleranceFigure::Gain, ToleranceFigure::R, ToleranceFigure::X, ToleranceFigure::Swr}) {
        const int i = static_cast<int>(f);
        const double here = (a[p][i] - b[p][i]) / 1.0;  // over 2h = 1 mm
        const double study = s.PerMm[p][i];
        EXPECT_NEAR(study, here, 0.03 * std::max(std::abs(study), std::abs(here)) + 1e-4)
            << (s.What == ToleranceParameter::Length ? "length " : "spacing ") << s.Index
            << " point " << p << " figure " << i;
      }
    }
  }
  // Critical first: the scores never rise down the list.
  for (std::size_t i = 1; i < got.Sensitivities.size(); ++i) {
    EXPECT_GE(got.Sensitivities[i - 1].Score, got.Sensitivities[i].Score);
    if (got.Sensitivities[i].Critical) {
      EXPECT_TRUE(got.Sensitivities[i - 1].Critical);
    }
  }
}

// With every tolerance 0 each built antenna is the design: every
// percentile is the nominal figure, bit for bit, and all of them meet
// targets the nominal design meets.
TEST(ToleranceMonteCarlo, ZeroToleranceGivesTheNominalFiguresExactly) {
  const YagiDesign d = Example("3el-20m.yag");
  ToleranceRequest r = BandRequest(d);
  r.Sensitivities = false;
  r.Samples = 40;
  r.MaxSwr = 100.0;
  const ToleranceResult got = AnalyseTolerance(d, r);
  ASSERT_EQ(got.Percentiles.size(), 3U);
  for (std::size_t p = 0; p < 3; ++p) {
    const FigureValues nominal = ValuesOf(got.Nominal[p]);
    for (int f = 0; f < kToleranceFigures; ++f) {
      EXPECT_EQ(got.Percentiles[p].P5[f], nominal[f]) << p << " " << f;
      EXPECT_EQ(got.Percentiles[p].P50[f], nominal[f]) << p << " " << f;
      EXPECT_EQ(got.Percentiles[p].P95[f], nominal[f]) << p << " " << f;
    }
  }
  EXPECT_EQ(got.ShareMeeting, 1.0);
  EXPECT_EQ(got.SamplesRefused, 0);
}

// A seed gives the same figures, byte for byte, on 1, 3 or 8 workers: each
// sample draws from its own generator and lands in its own place.
TEST(ToleranceMonteCarlo, TheSameBytesOnAnyNumberOfWorkers) {
  const YagiDesign d = Example("3el-20m.yag");
  ToleranceRequest r = BandRequest(d);
  r.Sensitivities = false;
  r.Samples = 60;
  r.Seed = 20270104;
  r.Spread = {2.0 * kMm, 3.0 * kMm, 0.2 * kMm, ToleranceDraw::Uniform};
  r.Jobs = 1;
  const ToleranceResult one = AnalyseTolerance(d, r);
  for (int jobs : {3, 8}) {
    r.Jobs = jobs;
    const ToleranceResult many = AnalyseTolerance(d, r);
    ASSERT_EQ(many.SampleValues.size(), one.SampleValues.size());
    EXPECT_EQ(std::memcmp(many.SampleValues.data(), one.SampleValues.data(),
                          one.SampleValues.size() * sizeof(FigureValues)),
              0)
        << jobs << " workers";
    EXPECT_EQ(std::memcmp(many.Percentiles.data(), one.Percentiles.data(),
                          one.Percentiles.size() * sizeof(PercentileSet)),
              0);
  }
  // A different seed builds different antennas.
  r.Seed = 7;
  EXPECT_NE(AnalyseTolerance(d, r).SampleValues[0][0], one.SampleValues[0][0]);
}

// A tolerance of 0.05 mm on the 8-element beam's lengths and spacings keeps
// every figure linear in the cuts: each sample's gain, R, X and SWR is the
// nominal one plus the sum of sensitivity times draw over its 15 cuts. What
// is left is second order, (0.05 mm)^2 times the figures' curvature, 1/400
// of a 1 mm second difference; 2e-4 (dB, ohm) plus 1e-5 of the figure (its
// float noise) bounds it, while a sensitivity 5 % off (R's and X's slopes
// reach 0.8 ohm/mm: 0.05 * 0.8 * 0.05 mm, summed over the cuts) would miss
// it by ten times. The 5/50/95 % percentiles agree to the same bound.
TEST(ToleranceMonteCarlo, ATinyToleranceIsTheSensitivityTimesTheSpread) {
  const YagiDesign d = Example("8el-2m.yag");
  ToleranceRequest r = BandRequest(d);
  r.Samples = 100;
  r.Seed = 5;
  r.StepInches = 0.05 * kMm;
  r.Spread = {0.05 * kMm, 0.05 * kMm, 0.0, ToleranceDraw::Uniform};
  const ToleranceResult got = AnalyseTolerance(d, r);
  ASSERT_FALSE(got.NominalRefused.has_value());
  const std::size_t points = r.FreqsMhz.size();
  // The sensitivities by parameter, in draw order (lengths, then spacings).
  std::vector<const Sensitivity*> byDraw(2 * d.Numel - 1);
  for (const Sensitivity& s : got.Sensitivities) {
    byDraw[s.What == ToleranceParameter::Length ? s.Index - 1 : d.Numel + s.Index - 1] = &s;
  }
  for (ToleranceFigure fig :
       {ToleranceFigure::Gain, ToleranceFigure::R, ToleranceFigure::X, ToleranceFigure::Swr}) {
    const int f = static_cast<int>(fig);
    for (std::size_t p = 0; p < points; ++p) {
      std::vector<double> predicted, actual;
      const double nominal = ValuesOf(got.Nominal[p])[f];
      for (int i = 0; i < r.Samples; ++i) {
        const std::vector<double> draws = SampleDraws(d, r.Spread, r.Seed, i);
        double v = nominal;
        for (std::size_t q = 0; q < byDraw.size(); ++q) {
          v += byDraw[q]->PerMm[p][f] * draws[q] * 25.4;
        }
        const double built = got.SampleValues[static_cast<std::size_t>(i) * points + p][f];
        const double bound = 2e-4 + 1e-5 * std::abs(nominal);
        EXPECT_NEAR(built, v, bound) << "sample " << i << " point " << p << " figure " << f;
        predicted.push_back(v);
        actual.push_back(built);
      }
      std::sort(predicted.begin(), predicted.end());
      const double bound = 2e-4 + 1e-5 * std::abs(nominal);
      EXPECT_NEAR(got.Percentiles[p].P5[f], Quantile(predicted, 0.05), bound);
      EXPECT_NEAR(got.Percentiles[p].P50[f], Quantile(predicted, 0.50), bound);
      EXPECT_NEAR(got.Percentiles[p].P95[f], Quantile(predicted, 0.95), bound);
    }
  }
}

// One cut alone, the spacing of the 2-element example at +-2 mm: the gain
// is uniform on nominal +- 2 mm * |slope|, whose 5th and 95th percentiles
// are nominal -+ 0.9 of that half-width. With 400 samples the empirical 5 %
// point has a standard error of sqrt(0.05 * 0.95 / 400) / density = 0.022
// of the half-width: 8 % of it is over three standard errors.
TEST(ToleranceMonteCarlo, OneUniformCutHasTheUniformPercentiles) {
  const YagiDesign d = Example("two-element-test.yag");
  ASSERT_EQ(d.Numel, 2);
  ToleranceRequest r = BandRequest(d);
  r.FreqsMhz = {BandCentreMhz(d)};
  r.Samples = 400;
  r.Seed = 11;
  r.Spread = {0.0, 2.0 * kMm, 0.0, ToleranceDraw::Uniform};
  const ToleranceResult got = AnalyseTolerance(d, r);
  ASSERT_FALSE(got.NominalRefused.has_value());
  const auto spacing =
      std::find_if(got.Sensitivities.begin(), got.Sensitivities.end(),
                   [](const Sensitivity& s) { return s.What == ToleranceParameter::Spacing; });
  ASSERT_NE(spacing, got.Sensitivities.end());
  for (ToleranceFigure fig : {ToleranceFigure::Gain, ToleranceFigure::R, ToleranceFigure::X}) {
    const int f = static_cast<int>(fig);
    const double half = std::abs(spacing->PerMm[0][f]) * 2.0;
    ASSERT_GT(half, 0.0);
    const double nominal = ValuesOf(got.Nominal[0])[f];
    EXPECT_NEAR(got.Percentiles[0].P95[f] - nominal, 0.9 * half, 0.08 * half) << f;
    EXPECT_NEAR(nominal - got.Percentiles[0].P5[f], 0.9 * half, 0.08 * half) << f;
    EXPECT_NEAR(got.Percentiles[0].P50[f], nominal, 0.08 * half) << f;
  }
}

// The draws: within the tolerance, as many as the cuts, the same for the
// same seed and index; uniform ones with the variance t^2 / 3, normal ones
// (sigma t / 2, cut off at +-2 sigma) with 0.7737 sigma^2 (the truncated
// normal's 1 - 2 * 2 phi(2) / (2 Phi(2) - 1)). 4000 draws estimate a
// variance to sqrt(2 / 4000), 2.2 %: 7 % is three of those.
TEST(ToleranceDraws, StayWithinTheToleranceWithTheStatedSpread) {
  const YagiDesign d = Example("8el-2m.yag");
  int cuts = 2 * d.Numel - 1;
  for (int k = 1; k <= d.Numel; ++k) cuts += d.MaxSeg(k);
  for (ToleranceDraw draw : {ToleranceDraw::Uniform, ToleranceDraw::Normal}) {
    const ToleranceSpread spread{1.0, 1.0, 1.0, draw};
    double sum2 = 0.0;
    int n = 0;
    for (int i = 0; n < 4000; ++i) {
      const std::vector<double> draws = SampleDraws(d, spread, 99, i);
      ASSERT_EQ(static_cast<int>(draws.size()), cuts);
      EXPECT_EQ(draws, SampleDraws(d, spread, 99, i));
      for (double v : draws) {
        ASSERT_LE(std::abs(v), 1.0);
        sum2 += v * v;
        ++n;
      }
    }
    const double want = draw == ToleranceDraw::Uniform ? 1.0 / 3.0 : 0.7737 * 0.25;
    EXPECT_NEAR(sum2 / n, want, 0.07 * want)
        << (draw == ToleranceDraw::Uniform ? "uniform" : "normal");
  }
}

// Hyndman and Fan's type 7 by hand: h = (n - 1) p.
TEST(ToleranceQuantile, InterpolatesBetweenOrderStatistics) {
  const std::vector<double> v = {1.0, 2.0, 3.0, 4.0};
  EXPECT_DOUBLE_EQ(Quantile(v, 0.5), 2.5);    // h = 1.5
  EXPECT_DOUBLE_EQ(Quantile(v, 0.05), 1.15);  // h = 0.15
  EXPECT_DOUBLE_EQ(Quantile(v, 0.95), 3.85);  // h = 2.85
  EXPECT_DOUBLE_EQ(Quantile({7.0}, 0.95), 7.0);
  EXPECT_TRUE(std::isnan(Quantile({}, 0.5)));
}

}  // namespace
}  // namespace yagi
