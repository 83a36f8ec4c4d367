// The full-wave model over ground against NEC-2 (nec2c) on the same wires
// at the same height: a half-wave dipole and the 3- and 5-element examples
// with their telescoping tubes made uniform (one 1 in and one 7/8 in tube
// an element; NEC-2 is no reference at a step of diameter, where it does
// not converge: fullwave_nec_test.cpp) at 0.25, 0.5, 1 and 2 wavelengths (at the band centre) over
// perfect ground (NEC-2's GN 1, image theory in both) and over the named real grounds (NEC-2's GN
// 2, the Sommerfeld-Norton ground, against the model's reflection-coefficient approximation). NEC-2
// at 81 segments per wavelength, as the free-space comparison's converged reference; its elevation
// cut in steps of 0.25 degree, the take-off angle and the gain there read from it by
// GroundFiguresOf (nec_output.h: a least-squares parabola through the lobe's top). F/B at take-off,
// for beams of uniform tubes only, in FrontBackOverGroundAgainstNec below.
//
// Tolerances. Perfect ground, where both models are exact image theory of
// their own currents: take-off 0.5 degree, gain 0.1 dB, R and X 2 ohm.
// Real ground: take-off 1 degree, gain 0.3 dB (the far field of both is
// Fresnel's, so these measure the currents), R and X 3 ohm from half a
// wavelength up; at a quarter wavelength 6 ohm, where the ground's near
// field, which the reflection coefficient leaves out, is strongest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "fullwave/fullwave_model.h"
#include "fullwave_designs.h"
#include "nec/nec_deck.h"
#include "nec/nec_output.h"
#include "nec_engine/nec_run.h"

namespace yagi {
namespace {

namespace fd = fullwave_designs;

struct NamedGround {
  const char* Name;
  bool Perfect;
  double Permittivity;
  double ConductivitySm;
};

// The grounds the command line names (cli help), with their constants.
constexpr NamedGround kGrounds[] = {
    {"perfect", true, 1.0, 0.0},         {"sea", false, 81.0, 5.0},
    {"fresh_water", false, 80.0, 0.001}, {"very_good", false, 20.0, 0.0303},
    {"average", false, 13.0, 0.005},     {"poor", false, 5.0, 0.001},
    {"city", false, 3.0, 0.001},
};

struct GroundCase {
  std::string Name;
  YagiDesign Design;
  NamedGround Ground;
};

void PrintTo(const GroundCase& c, std::ostream* os) { *os << c.Name; }

std::vector<GroundCase> Cases() {
  const std::vector<std::pair<std::string, YagiDesign>> designs = {
      {"dipole", fd::UniformBeam("dipole", 14.15, 0.001, {0.48}, {}, 1)},
      {"3el_20m_uniform", fd::UniformTubes(fd::Example("3el-20m"), 1.0)},
      {"5el_10m_uniform", fd::UniformTubes(fd::Example("5el-10m"), 0.875)},
  };
  std::vector<GroundCase> cases;
  for (const auto& [name, d] : designs) {
    for (const NamedGround& g : kGrounds) cases.push_back({name + "_" + g.Name, d, g});
  }
  return cases;
}

struct NecOverGround {
  std::vector<std::pair<double, double>> Cut;  // (elevation, dBi), elevation ascending
  double TakeOffDeg = 0.0;
  double GainDbi = 0.0;
  double R = 0.0;
  double X = 0.0;
  double FrontBackDb = 0.0;  // at take-off, against 180 degrees less take-off
};

// nec2c's figures at one height, or the reason there are none.
std::optional<NecOverGround> RunNec(const YagiDesign& d, float freqMhz, double heightM,
                                    const NamedGround& ground, std::string& error) {
  const NecGeometryOutcome g = NecGeometryOf(d, freqMhz, 81, heightM);
  if (g.Refused) {
    error = "no deck";
    return std::nullopt;
  }
  NecGround gn{.Perfect = ground.Perfect,
               .Permittivity = ground.Permittivity,
               .ConductivitySm = ground.ConductivitySm,
               .ElevationStepDeg = 0.25,
               .AzimuthElevationDeg = std::nullopt};
  std::ostringstream deck;
  const std::vector<float> freqs = {freqMhz};
  WriteNecDeck(deck, d, "test", g.Geometry, freqs, &gn);
  const NecRunOutcome outcome = RunNecEngine(deck.str());
  if (outcome.What != NecRunOutcome::Status::Done) {
    error =
        outcome.What == NecRunOutcome::Status::Missing ? "nec2c is not installed" : outcome.Reason;
    return std::nullopt;
  }
  std::istringstream listing(outcome.Listing);
  const NecListing l = ReadNecListing(listing);
  if (l.Error || l.Frequencies.size() != 1 || !l.Frequencies[0].InputR) {
    error = l.Error.value_or("no figures in the listing");
    return std::nullopt;
  }
  const NecFrequencyResult& f = l.Frequencies[0];
  const std::optional<NecFigures> figures = GroundFiguresOf(f);
  if (!figures) {
    error = "no elevation cut";
    return std::nullopt;
  }
  return NecOverGround{.Cut = ElevationCut(f),
                       .TakeOffDeg = *figures->TakeOffDeg,
                       .GainDbi = figures->ForwardGain,
                       .R = figures->FeedR,
                       .X = figures->FeedX,
                       .FrontBackDb = figures->FrontBack};
}

// NEC-2's gain at an elevation, linear between its points.
double NecGainAt(const NecOverGround& n, double elevationDeg) {
  const auto& c = n.Cut;
  for (std::size_t i = 1; i < c.size(); ++i) {
    if (c[i].first >= elevationDeg) {
      const double t = (elevationDeg - c[i - 1].first) / (c[i].first - c[i - 1].first);
      return c[i - 1].second + t * (c[i].second - c[i - 1].second);
    }
  }
  return c.back().second;
}

class OverGroundAgainstNec : public testing::TestWithParam<GroundCase> {};

TEST_P(OverGroundAgainstNec, TakeOffGainAndImpedanceAgree) {
  const GroundCase& c = GetParam();
  const YagiDesign& d = c.Design;
  ASSERT_GT(d.Numel, 0);
  const auto f = static_cast<float>(fd::BandCentre(d));
  const double waveM = 299.792458 / f;
  FullWaveModel m;
  for (double heightWl : {0.25, 0.5, 1.0, 2.0}) {
    SCOPED_TRACE(testing::Message() << c.Name << " at " << heightWl << " wavelengths");
    const double h = heightWl * waveM;
    std::string error;
    const std::optional<NecOverGround> nec = RunNec(d, f, h, c.Ground, error);
    ASSERT_TRUE(nec.has_value()) << error;
    FullWaveOptions o;
    o.Ground = GroundPlane{.Kind = c.Ground.Perfect ? GroundKind::Perfect : GroundKind::Real,
                           .HeightM = h,
                           .Permittivity = c.Ground.Permittivity,
                           .ConductivitySm = c.Ground.ConductivitySm};
    RadiationTables r;
    ASSERT_FALSE(m.Analyse(d, f, o, r).has_value());
    ASSERT_TRUE(r.OverGround.has_value());
    const GroundFigures& g = *r.OverGround;
    const double dT = g.TakeOffDeg - nec->TakeOffDeg;
    const double dG = g.GainDbi - nec->GainDbi;
    const double dR = r.FeedR - nec->R;
    const double dX = r.FeedX - nec->X;
    const double tolT = c.Ground.Perfect ? 0.5 : 1.0;
    const double tolG = c.Ground.Perfect ? 0.1 : 0.3;
    const double tolZ = c.Ground.Perfect ? 2.0 : (heightWl < 0.5 ? 6.0 : 3.0);
    // A lobe whose top NEC-2's listing (0.01 dB) cannot place: less than
    // 0.1 dB down 5 degrees either side of its top (a dipole a quarter
    // wavelength over a good ground radiates almost alike from 70 to 110
    // degrees). There the model's take-off must lie on NEC-2's top: NEC-2's
    // gain at it within 0.03 dB of NEC-2's highest.
    const bool flat = NecGainAt(*nec, nec->TakeOffDeg - 5.0) > nec->GainDbi - 0.1 &&
                      NecGainAt(*nec, nec->TakeOffDeg + 5.0) > nec->GainDbi - 0.1;
    if (flat) {
      EXPECT_GE(NecGainAt(*nec, g.TakeOffDeg), nec->GainDbi - 0.03)
          << "take-off " << g.TakeOffDeg << " off NEC's flat top at " << nec->TakeOffDeg;
    } else {
      EXPECT_LE(std::fabs(dT), tolT) << "take-off " << g.TakeOffDeg << " NEC " << nec->TakeOffDeg;
    }
    EXPECT_LE(std::fabs(dG), tolG) << "gain " << g.GainDbi << " NEC " << nec->GainDbi;
    EXPECT_LE(std::fabs(dR), tolZ) << "R " << r.FeedR << " NEC " << nec->R;
    EXPECT_LE(std::fabs(dX), tolZ) << "X " << r.FeedX << " NEC " << nec->X;
    std::printf(
        "GROUND-TABLE %-20s h %4.2f wl  take-off %6.2f/%6.2f (d %+5.2f)  gain %6.2f/%6.2f (d "
        "%+5.2f)  R %7.2f/%7.2f (d %+5.2f)  X %7.2f/%7.2f (d %+5.2f)%s\n",
        c.Name.c_str(), heightWl, g.TakeOffDeg, nec->TakeOffDeg, dT, g.GainDbi, nec->GainDbi, dG,
        static_cast<double>(r.FeedR), nec->R, dR, static_cast<double>(r.FeedX), nec->X, dX,
        flat ? "  (flat top)" : "");
  }
}

INSTANTIATE_TEST_SUITE_P(Designs, OverGroundAgainstNec, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<GroundCase>& p) { return p.param.Name; });

// F/B over ground: the forward field at take-off against the rear field at
// the same elevation behind, at 0.5, 1 and 2 wavelengths over perfect,
// average and poor ground (a quarter wavelength up the reflection
// coefficient misses the ground's near field, see above). Only beams of
// uniform tubes, where NEC-2's thin-wire kernel converges: the examples'
// steps of radius are where it is least sure, and F/B, a ratio to a rear
// lobe several times weaker than the main one, magnifies the currents'
// differences most. (A lone dipole's F/B is 0 dB by symmetry in both.)
std::vector<GroundCase> UniformCases() {
  const std::vector<std::pair<std::string, YagiDesign>> designs = {
      {"2el", fd::TwoElement(14.15)},
      {"nbs688_3el", fd::Nbs688(3, 14.15)},
  };
  std::vector<GroundCase> cases;
  for (const auto& [name, d] : designs) {
    for (const NamedGround& g : kGrounds) {
      if (g.Perfect || std::string(g.Name) == "average" || std::string(g.Name) == "poor") {
        cases.push_back({name + "_" + g.Name, d, g});
      }
    }
  }
  return cases;
}

class FrontBackOverGroundAgainstNec : public testing::TestWithParam<GroundCase> {};

TEST_P(FrontBackOverGroundAgainstNec, FrontBackAtTakeOffAgrees) {
  const GroundCase& c = GetParam();
  const YagiDesign& d = c.Design;
  ASSERT_GT(d.Numel, 0);
  const auto f = static_cast<float>(fd::BandCentre(d));
  const double waveM = 299.792458 / f;
  FullWaveModel m;
  for (double heightWl : {0.5, 1.0, 2.0}) {
    SCOPED_TRACE(testing::Message() << c.Name << " at " << heightWl << " wavelengths");
    const double h = heightWl * waveM;
    std::string error;
    const std::optional<NecOverGround> nec = RunNec(d, f, h, c.Ground, error);
    ASSERT_TRUE(nec.has_value()) << error;
    FullWaveOptions o;
    o.Ground = GroundPlane{.Kind = c.Ground.Perfect ? GroundKind::Perfect : GroundKind::Real,
                           .HeightM = h,
                           .Permittivity = c.Ground.Permittivity,
                           .ConductivitySm = c.Ground.ConductivitySm};
    RadiationTables r;
    ASSERT_FALSE(m.Analyse(d, f, o, r).has_value());
    ASSERT_TRUE(r.OverGround.has_value());
    const GroundFigures& g = *r.OverGround;
    const double dFb = g.FrontBackDb - nec->FrontBackDb;
    // 0.5 dB: F/B is the forward gain (within 0.1 dB of NEC-2's over
    // perfect ground, 0.3 dB over real) less the rear's at the same
    // elevation, a lobe 10 to 17 dB down whose field is the near-cancelling
    // sum of the elements' waves, so it carries the currents' differences
    // several times magnified; NEC-2's rear is read off its 0.25-degree cut
    // between points. Measured worst 0.25 dB, on the NBS rods of 0.0085
    // wavelength (NEC-2's segments 2.9 radii long, below its kernel's 8).
    // A rear taken at the horizon instead of behind the take-off is off by
    // thousands of dB; a real ground's reflection of the wrong sign by 1 to
    // 5 dB half a wavelength up.
    EXPECT_LE(std::fabs(dFb), 0.5) << "F/B " << g.FrontBackDb << " NEC " << nec->FrontBackDb;
    std::printf("FB-TABLE %-22s h %4.2f wl  take-off %6.2f/%6.2f  F/B %6.2f/%6.2f (d %+5.2f)\n",
                c.Name.c_str(), heightWl, g.TakeOffDeg, nec->TakeOffDeg, g.FrontBackDb,
                nec->FrontBackDb, dFb);
  }
}

INSTANTIATE_TEST_SUITE_P(UniformTubes, FrontBackOverGroundAgainstNec,
                         testing::ValuesIn(UniformCases()),
                         [](const testing::TestParamInfo<GroundCase>& p) { return p.param.Name; });

}  // namespace
}  // namespace yagi
