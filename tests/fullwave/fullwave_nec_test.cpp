// The full-wave model against NEC-2 (nec2c) on the same wires: the example
// designs, and uniform-tube beams built from published dimensions, each at
// the low edge, the middle and the high edge of its band, NEC-2 at 41 and
// 81 segments per wavelength.
//
// The feeds agree by construction: NEC-2's voltage source sits on the
// centre segment of the driven element's centre wire (the deck writer
// makes that wire's segment count odd) and it reports V / I with I the
// current at that segment's centre, the element's centre; the model's
// delta gap is at the element's centre node and its impedance is V over the
// current there. Both take the input power as 0.5 Re(V I*).
//
// Tolerances, against NEC-2's 81-segment figures, each widened to NEC-2's
// own change from 41 to 81 segments where that is larger (the reference is
// itself no closer than that): gain 0.05 dB up to 12 elements, 0.1 dB
// beyond; F/B 1 dB where both are below 25 dB (deeper nulls move by dBs
// with a thousandth of the field); R 3 %, X 3 ohm; pattern rows 0.5 dB down
// to -20 dB. Designs of stepped tubing are not judged here: NEC-2's
// thin-wire model does not converge at a change of radius (its figures
// move with every doubling of its segments, NecDriftsOnlyAtSteps below), so
// it is no reference there; the model's figures on them are held by the
// convergence test (fullwave_convergence_test.cpp). The NBS designs' rods of 0.0085 wavelength are
// cut by NEC-2 at 81 segments per wavelength into segments 2.9 radii long, well below the 8 radii
// its own guide asks of the thin-wire kernel for 1 % accuracy, so that reference is less sure than
// its 41 to 81 change says; for them gain 0.15 dB, R 4 % and pattern rows 0.75 dB (measured worst:
// 0.13 dB, 3.6 %, 0.65 dB, at the edges of the 6-element's band).
// The single rod of that proportion is judged by the FDTD reference
// (thick-70cm, fullwave_reference_test.cpp): there nec2c's thin-wire kernel
// at 41 and 81 per wavelength agrees with it (424.10 and 424.21 against
// 424.16 +- 1.34 MHz) and the extended kernel at finer segments does not
// (427.0 at 321, still climbing), so these beams stay judged at 41 and 81,
// with the limits above, for the elements' coupling that no second method
// here checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "fullwave/fullwave_model.h"
#include "fullwave_designs.h"
#include "nec/nec_deck.h"
#include "nec/nec_listing_cache.h"
#include "nec/nec_output.h"
#include "nec_engine/nec_run.h"

namespace yagi {
namespace {

namespace fd = fullwave_designs;
constexpr double kPi = std::numbers::pi;

struct NecCase {
  std::string Name;
  YagiDesign Design;
  bool ThickRods = false;  // segments of NEC-2 at 81 per wavelength under 8 radii
};

void PrintTo(const NecCase& c, std::ostream* os) { *os << c.Name; }

std::vector<NecCase> Cases() {
  std::vector<NecCase> cases = {
      {"8el_2m", fd::Example("8el-2m")},
      {"50el_70cm", fd::Example("50el-70cm")},
      {"dipole", fd::UniformBeam("dipole", 144.0, 0.002, {0.48}, {}, 1)},
      {"two_element", fd::TwoElement(144.0)},
      {"nbs688_3el", fd::Nbs688(3, 144.0), true},
      {"nbs688_6el", fd::Nbs688(6, 144.0), true},
      {"nbs688_12el", fd::Nbs688(12, 144.0), true},
      {"long_25el", fd::LongBeam(25, 432.0)},
      {"long_50el", fd::LongBeam(50, 432.0)},
  };
  return cases;
}

struct NecRun {
  std::vector<NecFrequencyResult> Frequencies;
  std::string Error;
};

NecRun RunNec(const YagiDesign& d, const std::vector<float>& freqs, int perWavelength) {
  NecRun run;
  const NecGeometryOutcome g = NecGeometryOf(d, freqs.back(), perWavelength);
  if (g.Refused) {
    run.Error = "the design has no deck (refusal " +
                std::to_string(static_cast<int>(g.Refused->What)) + ")";
    return run;
  }
  std::ostringstream deck;
  WriteNecDeck(deck, d, "test", g.Geometry, freqs);
  // The longest decks' listings are kept (tests/nec/listing_cache).
  const NecRunOutcome outcome = RunNecEngineCached(deck.str());
  if (outcome.What != NecRunOutcome::Status::Done) {
    run.Error =
        outcome.What == NecRunOutcome::Status::Missing ? "nec2c is not installed" : outcome.Reason;
    return run;
  }
  std::istringstream listing(outcome.Listing);
  NecListing l = ReadNecListing(listing);
  if (l.Error) run.Error = *l.Error;
  run.Frequencies = std::move(l.Frequencies);
  if (run.Error.empty() && run.Frequencies.size() != freqs.size())
    run.Error = "frequencies missing";
  return run;
}

std::optional<double> NecTotal(const NecFrequencyResult& r, double thetaDeg, double phiDeg) {
  for (const NecPatternPoint& p : r.Pattern) {
    if (std::fabs(p.ThetaDeg - thetaDeg) < 1e-6 && std::fabs(p.PhiDeg - phiDeg) < 1e-6) {
      return p.TotalDb;
    }
  }
  return std::nullopt;
}

class AgainstNec : public testing::TestWithParam<NecCase> {};

TEST_P(AgainstNec, FiguresAndPatternsAgree) {
  const NecCase& c = GetParam();
  const YagiDesign& d = c.Design;
  ASSERT_GT(d.Numel, 0);
  const std::vector<float> freqs = {d.FreqLow, static_cast<float>(fd::BandCentre(d)), d.FreqHigh};
  const NecRun n41 = RunNec(d, freqs, 41);
  const NecRun n81 = RunNec(d, freqs, 81);
  ASSERT_EQ(n41.Error, "");
  ASSERT_EQ(n81.Error, "");
  const double gainTol = c.ThickRods ? 0.15 : (d.Numel <= 12 ? 0.05 : 0.1);
  const double rFraction = c.ThickRods ? 0.04 : 0.03;
  const double rowTol = c.ThickRods ? 0.75 : 0.5;
  FullWaveModel m;
  for (std::size_t q = 0; q < freqs.size(); ++q) {
    SCOPED_TRACE(testing::Message() << c.Name << " at " << freqs[q] << " MHz");
    RadiationTables r;
    ASSERT_FALSE(m.Analyse(d, freqs[q], {}, r).has_value());
    const std::optional<NecFigures> a = FiguresOf(n41.Frequencies[q]);
    const std::optional<NecFigures> b = FiguresOf(n81.Frequencies[q]);
    ASSERT_TRUE(a && b);
    // F/B like for like: NEC-2's back is 180 degrees; the tables' 179.
    const double back = std::abs(m.FarField(kPi / 2.0, kPi));
    const double fb = 20.0 * std::log10(std::abs(m.FarField(kPi / 2.0, 0.0)) / back);
    const double dG = r.ForwardGain - b->ForwardGain;
    const double dR = r.FeedR - b->FeedR;
    const double dX = r.FeedX - b->FeedX;
    const double dFb = fb - b->FrontBack;
    const double tolG = std::max(gainTol, std::fabs(a->ForwardGain - b->ForwardGain));
    const double tolR = std::max(rFraction * b->FeedR, std::fabs(a->FeedR - b->FeedR));
    const double tolX = std::max(3.0, std::fabs(a->FeedX - b->FeedX));
    const double tolFb = std::max(1.0, std::fabs(a->FrontBack - b->FrontBack));
    EXPECT_LE(std::fabs(dG), tolG) << "gain " << r.ForwardGain << " NEC " << b->ForwardGain;
    EXPECT_LE(std::fabs(dR), tolR) << "R " << r.FeedR << " NEC " << b->FeedR;
    EXPECT_LE(std::fabs(dX), tolX) << "X " << r.FeedX << " NEC " << b->FeedX;
    const bool shallow = fb < 25.0 && b->FrontBack < 25.0;
    if (shallow) {
      EXPECT_LE(std::fabs(dFb), tolFb) << "F/B " << fb << " NEC " << b->FrontBack;
    }
    // Pattern rows relative to forward, down to -20 dB in NEC-2's cut.
    double worstRow = 0.0;
    double worstRowTol = rowTol;
    for (const NecPatternPoint& p : n81.Frequencies[q].Pattern) {
      const bool ePlane = std::fabs(p.ThetaDeg - 90.0) < 1e-6;
      const bool hPlane = std::fabs(p.PhiDeg) < 1e-6;
      double psiDeg = 0.0;
      if (ePlane) {
        psiDeg = p.PhiDeg <= 180.0 ? p.PhiDeg : 360.0 - p.PhiDeg;
      } else if (hPlane) {
        psiDeg = std::acos(std::clamp(std::sin(p.ThetaDeg * kPi / 180.0), -1.0, 1.0)) * 180.0 / kPi;
      } else {
        continue;
      }
      const auto index = static_cast<long>(std::lround(psiDeg));
      if (index >= kPatternDirections) continue;
      const double necLevel = p.TotalDb - b->ForwardGain;
      if (necLevel < -20.0) continue;
      const std::optional<double> other = NecTotal(n41.Frequencies[q], p.ThetaDeg, p.PhiDeg);
      const double necChange = other ? std::fabs((*other - a->ForwardGain) - necLevel) : 0.0;
      const auto u = static_cast<std::size_t>(index);
      const double mine = -(ePlane ? r.EPlaneDb[u] : r.HPlaneDb[u]);
      const double diff = std::fabs(mine - necLevel);
      const double tol = std::max(rowTol, necChange);
      EXPECT_LE(diff, tol) << (ePlane ? "E" : "H") << "-plane " << psiDeg << " deg: " << mine
                           << " NEC " << necLevel;
      if (diff - tol > worstRow - worstRowTol) {
        worstRow = diff;
        worstRowTol = tol;
      }
    }
    std::printf(
        "NEC-TABLE %-17s %8.3f MHz  dG %+7.3f (tol %.3f)  dFB %+7.2f (tol %.2f%s)  dR %+6.2f "
        "(tol %.2f)  dX %+6.2f (tol %.2f)  row %.2f (tol %.2f)  G %.3f/%.2f  FB %.2f/%.2f  "
        "Z %.2f%+.2fj / %.2f%+.2fj\n",
        c.Name.c_str(), static_cast<double>(freqs[q]), dG, tolG, dFb, tolFb,
        shallow ? "" : ", deep", dR, tolR, dX, tolX, worstRow, worstRowTol,
        static_cast<double>(r.ForwardGain), b->ForwardGain, fb, b->FrontBack,
        static_cast<double>(r.FeedR), static_cast<double>(r.FeedX), b->FeedR, b->FeedX);
  }
}

INSTANTIATE_TEST_SUITE_P(Designs, AgainstNec, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<NecCase>& p) { return p.param.Name; });

// Why the stepped designs are not judged by NEC-2: on one 20 m element of
// four tubes (1.25 to 0.75 in) nec2c's X at 14 MHz moves by ohms with each
// doubling of its segments, 41, 81 and 161 per wavelength, and the moves
// do not shrink, while on a uniform 1 in element of the same length they
// are tenths of an ohm and shrinking (measured: 2.3 and 2.9 ohm against
// 0.54 and 0.43). The limits sit between the two: a stepped change under
// 1.5 ohm, or a uniform one of 1 ohm or one that grows, would mean the
// difference is gone.
TEST(NecDriftsOnlyAtSteps, ItsReactanceMovesWithItsSegmentsOnlyOnSteppedTubes) {
  const std::vector<float> freqs = {14.0f};
  for (const fd::NamedElement& e : fd::SteppedElements()) {
    if (e.Name != "dipole_20m" && e.Name != "uniform_20m") continue;
    SCOPED_TRACE(e.Name);
    std::array<double, 3> x{};
    const std::array<int, 3> perWavelength = {41, 81, 161};
    for (std::size_t q = 0; q < x.size(); ++q) {
      const NecRun run = RunNec(e.Design, freqs, perWavelength[q]);
      ASSERT_EQ(run.Error, "");
      const std::optional<NecFigures> f = FiguresOf(run.Frequencies[0]);
      ASSERT_TRUE(f);
      x[q] = f->FeedX;
    }
    std::printf("NEC-DRIFT %-12s X at 41/81/161 per wavelength %.2f / %.2f / %.2f ohm\n",
                e.Name.c_str(), x[0], x[1], x[2]);
    const double first = std::fabs(x[1] - x[0]);
    const double second = std::fabs(x[2] - x[1]);
    if (e.Name == "dipole_20m") {
      EXPECT_GT(first, 1.5);
      EXPECT_GT(second, 1.5);
    } else {
      EXPECT_LT(first, 1.0);
      EXPECT_LT(second, first);
    }
  }
}

}  // namespace
}  // namespace yagi
