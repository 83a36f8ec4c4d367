// The tubes' conductor loss against NEC-2's (nec2c's LD 5 card, a wire's
// conductivity, over every segment): a uniform 0.48-wavelength dipole of
// 0.001 wavelength radius, where NEC-2 converges, in steel and in
// aluminium. Compared: what the loss adds to the feed impedance (lossy
// minus perfect, in each engine; the discretisation of either engine
// cancels in the difference) and what it takes from the forward gain.
// NEC-2 prints 5 figures of R and X (0.001 ohm at 70 ohm) and 2 decimals of
// the gain (0.01 dB); the tolerances are 3 % of the change in R and X (the
// two engines' currents differ by about that near the tips), or that print
// where it is larger.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

#include "fullwave/conductor_loss.h"
#include "fullwave/fullwave_model.h"
#include "fullwave/wire_layout.h"
#include "nec/nec_output.h"
#include "nec_engine/nec_run.h"

namespace yagi {
namespace {

constexpr double kMhz = 299.792458;  // a wavelength of 1 m
constexpr double kLengthWl = 0.48;
constexpr double kRadiusWl = 0.001;
constexpr int kSegments = 39;  // 81 per wavelength, fed at the centre one

struct Figures {
  double R = 0.0, X = 0.0, GainDbi = 0.0;
  std::string Error;
};

Figures Nec(double conductivitySm) {
  std::ostringstream deck;
  char line[160];
  deck << "CM a dipole\nCE\n";
  std::snprintf(line, sizeof line, "GW 1 %d 0 %.9f 0 0 %.9f 0 %.9f\n", kSegments, -0.5 * kLengthWl,
                0.5 * kLengthWl, kRadiusWl);
  deck << line << "GE 0\n";
  if (conductivitySm > 0.0) {
    std::snprintf(line, sizeof line, "LD 5 0 0 0 %.6e\n", conductivitySm);
    deck << line;
  }
  std::snprintf(line, sizeof line, "EX 0 1 %d 0 1 0\n", kSegments / 2 + 1);
  deck << line;
  std::snprintf(line, sizeof line, "FR 0 1 0 0 %.6f 0\n", kMhz);
  deck << line << "RP 0 1 1 1000 90 0 0 0\nEN\n";
  Figures f;
  const NecRunOutcome outcome = RunNecEngine(deck.str());
  if (outcome.What != NecRunOutcome::Status::Done) {
    f.Error =
        outcome.What == NecRunOutcome::Status::Missing ? "nec2c is not installed" : outcome.Reason;
    return f;
  }
  std::istringstream listing(outcome.Listing);
  const NecListing l = ReadNecListing(listing);
  if (l.Error) f.Error = *l.Error;
  if (f.Error.empty() &&
      (l.Frequencies.size() != 1 || !l.Frequencies[0].InputR || l.Frequencies[0].Pattern.empty())) {
    f.Error = "no figures";
  }
  if (!f.Error.empty()) return f;
  f.R = *l.Frequencies[0].InputR;
  f.X = *l.Frequencies[0].InputX;
  f.GainDbi = l.Frequencies[0].Pattern[0].TotalDb;
  return f;
}

Figures Model(double conductivitySm) {
  WireLayout l;
  l.Wires = {UniformWire(0.0, 0.0, kLengthWl, kRadiusWl)};
  l.Feeds = {{.Wire = 0, .Volts = 1.0}};
  FullWaveOptions o;
  o.ConductivitySm = conductivitySm;
  FullWaveModel m;
  RadiationTables r;
  Figures f;
  if (m.Analyse(l, kMhz, o, r)) {
    f.Error = "refused";
    return f;
  }
  f.R = r.FeedR;
  f.X = r.FeedX;
  f.GainDbi = r.ForwardGain;
  return f;
}

TEST(ConductorLossAgainstNec, WhatTheLossAddsToTheFeedAndTakesFromTheGain) {
  const Figures necPerfect = Nec(0.0);
  const Figures modelPerfect = Model(0.0);
  ASSERT_EQ(necPerfect.Error, "");
  ASSERT_EQ(modelPerfect.Error, "");
  for (const char* metal : {"steel", "aluminium"}) {
    SCOPED_TRACE(metal);
    const double sigma = *ConductivityNamed(metal);
    const Figures nec = Nec(sigma);
    const Figures model = Model(sigma);
    ASSERT_EQ(nec.Error, "");
    const double necDr = nec.R - necPerfect.R;
    const double necDx = nec.X - necPerfect.X;
    const double necDg = necPerfect.GainDbi - nec.GainDbi;
    EXPECT_NEAR(model.R - modelPerfect.R, necDr, std::max(0.03 * necDr, 0.002));
    EXPECT_NEAR(model.X - modelPerfect.X, necDx, std::max(0.03 * std::fabs(necDx), 0.002));
    EXPECT_NEAR(modelPerfect.GainDbi - model.GainDbi, necDg, 0.011);
    std::printf("LOSS %-9s dR %.4f NEC %.4f  dX %.4f NEC %.4f  dG %.4f NEC %.4f\n", metal,
                model.R - modelPerfect.R, necDr, model.X - modelPerfect.X, necDx,
                modelPerfect.GainDbi - model.GainDbi, necDg);
  }
}

}  // namespace
}  // namespace yagi
