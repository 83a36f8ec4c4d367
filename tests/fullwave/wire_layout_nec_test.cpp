// Layouts of two fed wires against NEC-2 (nec2c) on the same wires: two
// uniform half-wave dipoles side by side, apart along the boom or in
// height, both fed, in phase or in quadrature. NEC-2 at about 41 and 81
// segments per wavelength (odd counts, each wire fed at its centre
// segment), where it converges: rods of 0.001 wavelength, segments of 12
// radii and more.
//
// Compared: the first feed's impedance with both feeding (NEC-2 lists its
// source first), the gain towards forward over the power both feeds take,
// and the cut through the boom and up (x-z), every wire broadside.
// Tolerances as for a uniform beam against NEC-2 (fullwave_nec_test.cpp),
// each widened to NEC-2's own change from 41 to 81 segments where that is
// larger: R 3 %, X 3 ohm, gain 0.05 dB, rows 0.5 dB down to -20 dB, F/B
// 1 dB where both are below 25 dB.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "fullwave/fullwave_model.h"
#include "fullwave/pws_reaction.h"
#include "fullwave/wire_layout.h"
#include "nec/nec_output.h"
#include "nec_engine/nec_run.h"

namespace yagi {
namespace {

using Complex = std::complex<double>;
constexpr double kPi = std::numbers::pi;
constexpr double kMhz = 299.792458;  // a wavelength of 1 m
constexpr double kLengthWl = 0.48;
constexpr double kRadiusWl = 0.001;

struct PairCase {
  std::string Name;
  double DxWl, DzWl;  // the second dipole from the first
  Complex V2;         // the first fed at 1 V
};

void PrintTo(const PairCase& c, std::ostream* os) { *os << c.Name; }

// The deck: both wires along y, each at its centre segment fed; the cut
// theta 0 .. 359 at phi 0, so that theta 90 is forward and 270 the back.
std::string Deck(const PairCase& c, int segments) {
  std::ostringstream deck;
  char line[160];
  deck << "CM two fed dipoles\nCE\n";
  const double half = 0.5 * kLengthWl;
  std::snprintf(line, sizeof line, "GW 1 %d 0 %.9f 0 0 %.9f 0 %.9f\n", segments, -half, half,
                kRadiusWl);
  deck << line;
  std::snprintf(line, sizeof line, "GW 2 %d %.9f %.9f %.9f %.9f %.9f %.9f %.9f\n", segments, c.DxWl,
                -half, c.DzWl, c.DxWl, half, c.DzWl, kRadiusWl);
  deck << line;
  deck << "GE 0\n";
  const int centre = segments / 2 + 1;
  std::snprintf(line, sizeof line, "EX 0 1 %d 0 1 0\n", centre);
  deck << line;
  std::snprintf(line, sizeof line, "EX 0 2 %d 0 %.12f %.12f\n", centre, c.V2.real(), c.V2.imag());
  deck << line;
  std::snprintf(line, sizeof line, "FR 0 1 0 0 %.6f 0\n", kMhz);
  deck << line;
  deck << "RP 0 360 1 1000 0 0 1 0\nEN\n";
  return deck.str();
}

struct NecPair {
  NecFrequencyResult Result;
  std::string Error;
  // dBi at theta (phi 0).
  std::optional<double> At(double thetaDeg) const {
    for (const NecPatternPoint& p : Result.Pattern) {
      if (std::fabs(p.ThetaDeg - thetaDeg) < 1e-6 && std::fabs(p.PhiDeg) < 1e-6) return p.TotalDb;
    }
    return std::nullopt;
  }
};

NecPair RunNec(const PairCase& c, int segments) {
  NecPair run;
  const NecRunOutcome outcome = RunNecEngine(Deck(c, segments));
  if (outcome.What != NecRunOutcome::Status::Done) {
    run.Error =
        outcome.What == NecRunOutcome::Status::Missing ? "nec2c is not installed" : outcome.Reason;
    return run;
  }
  std::istringstream listing(outcome.Listing);
  NecListing l = ReadNecListing(listing);
  if (l.Error) run.Error = *l.Error;
  if (run.Error.empty() && l.Frequencies.size() != 1) run.Error = "no frequency";
  if (run.Error.empty()) run.Result = l.Frequencies[0];
  if (run.Error.empty() && !(run.Result.InputR && run.Result.InputX)) run.Error = "no impedance";
  return run;
}

class PairAgainstNec : public testing::TestWithParam<PairCase> {};

TEST_P(PairAgainstNec, FeedGainAndCutAgree) {
  const PairCase& c = GetParam();
  const NecPair n41 = RunNec(c, 21);  // 0.48 wavelength in 21: 44 per wavelength
  const NecPair n81 = RunNec(c, 39);  // in 39: 81 per wavelength
  ASSERT_EQ(n41.Error, "");
  ASSERT_EQ(n81.Error, "");
  WireLayout l;
  l.Wires = {UniformWire(0.0, 0.0, kLengthWl, kRadiusWl),
             UniformWire(c.DxWl, c.DzWl, kLengthWl, kRadiusWl)};
  l.Feeds = {{.Wire = 0, .Volts = 1.0}, {.Wire = 1, .Volts = c.V2}};
  FullWaveModel m;
  RadiationTables r;
  ASSERT_FALSE(m.Analyse(l, kMhz, {}, r).has_value());

  const double necR = *n81.Result.InputR;
  const double necX = *n81.Result.InputX;
  const double tolR = std::max(0.03 * necR, std::fabs(*n41.Result.InputR - necR));
  const double tolX = std::max(3.0, std::fabs(*n41.Result.InputX - necX));
  EXPECT_NEAR(r.FeedR, necR, tolR);
  EXPECT_NEAR(r.FeedX, necX, tolX);

  // The model's field towards theta (phi 0), in dBi over both feeds' power.
  const auto dbi = [&](double thetaDeg) {
    const double t = thetaDeg * kPi / 180.0;
    const double e = std::abs(m.FarField(t, 0.0));
    return 10.0 * std::log10(e * e / (2.0 * kEtaOver4Pi * m.InputPowerWatts()));
  };
  const double necForward = *n81.At(90.0);
  const double necForward41 = *n41.At(90.0);
  EXPECT_NEAR(dbi(90.0), necForward, std::max(0.05, std::fabs(necForward41 - necForward)));
  const double fb = dbi(90.0) - dbi(270.0);
  const double necFb = necForward - *n81.At(270.0);
  const double necFb41 = necForward41 - *n41.At(270.0);
  if (fb < 25.0 && necFb < 25.0) {
    EXPECT_NEAR(fb, necFb, std::max(1.0, std::fabs(necFb41 - necFb)));
  }
  for (int theta = 0; theta < 360; theta += 5) {
    const double necLevel = *n81.At(theta) - necForward;
    if (necLevel < -20.0) continue;
    const double necChange = std::fabs(*n41.At(theta) - necForward41 - necLevel);
    EXPECT_NEAR(dbi(theta) - dbi(90.0), necLevel, std::max(0.5, necChange)) << theta << " deg";
  }
  std::printf("PAIR %-22s Z %.2f%+.2fj NEC %.2f%+.2fj  G %.3f NEC %.3f  FB %.2f NEC %.2f\n",
              c.Name.c_str(), static_cast<double>(r.FeedR), static_cast<double>(r.FeedX), necR,
              necX, dbi(90.0), necForward, fb, necFb);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, PairAgainstNec,
    testing::Values(PairCase{"in_phase_along_boom", 0.2, 0.0, 1.0},
                    PairCase{"in_phase_stacked", 0.0, 0.35, 1.0},
                    PairCase{"quadrature_quarter_wave", 0.25, 0.0, Complex(0.0, -1.0)},
                    PairCase{"antiphase_eighth_wave", 0.125, 0.0, -1.0},
                    PairCase{"quadrature_skewed", 0.2, 0.15, Complex(0.0, 1.0)}),
    [](const testing::TestParamInfo<PairCase>& p) { return p.param.Name; });

}  // namespace
}  // namespace yagi
