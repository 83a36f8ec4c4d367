// Any network through the study's figures and the tables: a quarter-wave
// transformer, which is not the gamma match, gives the SWR of its closed form
// Zin = Zt^2 / Zload through FiguresOf, and the tables name its column and
// list its parts from the network alone.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <sstream>
#include <string>

#include "design/design_load.h"
#include "matching/gamma_network.h"
#include "matching/match_designer.h"
#include "matching/matching_network.h"
#include "reports/point_tables.h"
#include "reports/refusal_words.h"
#include "study/figures.h"

namespace yagi {
namespace {

// A lossless quarter-wave line of `lineOhm` between the feed and the line:
// at its design frequency the line sees lineOhm^2 / Zfeed.
class QuarterWave final : public MatchingNetwork {
 public:
  QuarterWave(float lineOhm, float lengthInches) : line_(lineOhm), length_(lengthInches) {}
  std::string_view Key() const override { return "quarter"; }
  std::string_view Words() const override { return "quarter-wave section"; }
  MatchedFeed Through(Impedance feed, float, float) const override {
    const std::complex<float> seen = line_ * line_ / std::complex<float>(feed.R, feed.X);
    return {feed, Impedance{seen.real(), seen.imag()}};
  }
  std::vector<MatchPart> Parts() const override {
    return {{"line_z0_ohm", "section ", PartQuantity::Ohms, PartRole::Designed, line_},
            {"length_", ", length ", PartQuantity::Inches, PartRole::Designed, length_}};
  }

 private:
  float line_;
  float length_;
};

TEST(NetworkThroughTheStudy, TheSwrIsThatOfTheTransformedFeed) {
  struct Case {
    float FeedR, FeedX, LineOhm;
    double Swr;
  };
  // 25 ohm through 50 ohm: 100 ohm on a 50 ohm line, SWR 2; 100 ohm through
  // sqrt(5000): exactly 50, SWR 1; 50 - j50 through 50: 25 + j25, whose
  // reflection on 50 ohm is |(-25 + j25) / (75 + j25)| = sqrt(1250 / 6250).
  const double g = std::sqrt(0.2);
  const Case cases[] = {{25.0F, 0.0F, 50.0F, 2.0},
                        {100.0F, 0.0F, std::sqrt(5000.0F), 1.0},
                        {50.0F, -50.0F, 50.0F, (1.0 + g) / (1.0 - g)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.FeedR << " j" << c.FeedX << " through " << c.LineOhm);
    const StudyMatch match{std::make_shared<QuarterWave>(c.LineOhm, 68.0F), 28.5F, 50.0F};
    RadiationTables r;
    r.FeedR = c.FeedR;
    r.FeedX = c.FeedX;
    const PointFigures p = FiguresOf(28.5F, r, 50.0F, &match);
    ASSERT_TRUE(p.SwrMatched.has_value());
    // 32-bit complex division and reflection: 1e-5 relative, a few dozen
    // float roundings.
    EXPECT_NEAR(*p.SwrMatched, c.Swr, 1e-5 * c.Swr);
    EXPECT_EQ(p.FeedR, c.FeedR);  // this network leaves the feed as it is
    EXPECT_EQ(p.FeedX, c.FeedX);
  }
}

TEST(NetworkInTheTables, ItsColumnAndPartsComeFromTheNetwork) {
  const StudyMatch match{std::make_shared<QuarterWave>(70.71F, 68.0F), 28.5F, 50.0F};
  TableHead head;
  head.Label = "DIPOLE";
  head.Match = &match;
  PointTable t;
  PointFigures p;
  p.FreqMhz = 28.5F;
  p.FeedR = 100.0F;
  p.Swr = 2.0;
  p.SwrMatched = 1.0F;
  t.Points = {p};

  std::ostringstream csv;
  WritePoints(csv, ReportFormat::Csv, "analyze", head, t);
  EXPECT_EQ(
      csv.str().substr(0, csv.str().find('\n')),
      "freq_mhz,gain_dbi,gain_dbd,fb_db,fr_db,r_ohm,x_ohm,swr,bw_e_deg,bw_h_deg,fsh_db,fsv_db,"
      "swr_quarter,model");
  EXPECT_NE(csv.str().find(",2.0000,,,,,1.0000,full\n"), std::string::npos) << csv.str();

  std::ostringstream text;
  WritePoints(text, ReportFormat::Text, "analyze", head, t);
  EXPECT_NE(text.str().find("; quarter-wave section designed at 28.500 MHz: section 70.7 ohm, "
                            "length 68.000 in\n"),
            std::string::npos)
      << text.str();
  EXPECT_NE(text.str().find("SWR quarter"), std::string::npos) << text.str();

  std::ostringstream json;
  WritePoints(json, ReportFormat::Json, "analyze", head, t);
  EXPECT_NE(json.str().find("\"quarter\": {\n    \"design_freq_mhz\": 28.5,\n    \"line_z0_ohm\": "
                            "70.71,\n    \"length_in\": 68.0\n  }"),
            std::string::npos)
      << json.str();
  EXPECT_NE(json.str().find("\"swr_quarter\": 1.0"), std::string::npos) << json.str();
  EXPECT_EQ(json.str().find("gamma"), std::string::npos) << json.str();
}

// Designs a quarter-wave section for the feed it is handed, or refuses a
// reactive one, which no quarter-wave line matches to a resistance.
class QuarterWaveDesigner final : public MatchDesigner {
 public:
  std::string_view Words() const override { return "quarter-wave section"; }
  std::variant<std::shared_ptr<const MatchingNetwork>, MatchRefusalKind> Design(
      const YagiDesign&, Impedance feed, float, float z0Ohm) const override {
    if (std::fabs(feed.X) > 0.01F * feed.R) return MatchRefusalKind::NotMatchable;
    return std::make_shared<QuarterWave>(std::sqrt(feed.R * z0Ohm), 68.0F);
  }
};

// The design step of the study, for any designer: the refusal of one comes
// to the faces in its own words, the network of another is the one the feed
// asked for; and the gamma match's, on a rod that touches the element, in
// the words the command line has always printed.
TEST(DesignMatchTest, TheDesignersNetworkOrItsRefusal) {
  const auto loaded = LoadDesign(std::string(YAGI_EXAMPLES_DIR) + "/3el-20m.yag");
  ASSERT_TRUE(std::holds_alternative<YagiDesign>(loaded));
  const YagiDesign& d = std::get<YagiDesign>(loaded);
  // Below the band the beam's feed is reactive.
  const auto bare = AnalysePattern(d, 13.8F, 50.0F, kClassicModel);
  ASSERT_TRUE(std::holds_alternative<PatternResult>(bare));
  const PointFigures& feed = std::get<PatternResult>(bare).Figures;
  ASSERT_GT(std::fabs(feed.FeedX), 0.01F * feed.FeedR);

  const auto refused = DesignMatch(d, 13.8F, 50.0F, QuarterWaveDesigner(), kClassicModel);
  ASSERT_TRUE(std::holds_alternative<MatchRefusal>(refused));
  EXPECT_EQ(MatchRefusalText(std::get<MatchRefusal>(refused)),
            "no quarter-wave section at 13.800 MHz: the feed admits no quarter-wave section");

  const auto touching =
      DesignMatch(d, 14.174F, 50.0F, GammaDesigner(GammaRod{0.5F, 0.3F}), kClassicModel);
  ASSERT_TRUE(std::holds_alternative<MatchRefusal>(touching));
  EXPECT_EQ(MatchRefusalText(std::get<MatchRefusal>(touching)),
            "no gamma match at 14.174 MHz: the rod would touch the driven element; choose a "
            "larger spacing");

  const auto gamma =
      DesignMatch(d, 13.8F, 50.0F, GammaDesigner(GammaRod{0.5F, 3.0F}), kClassicModel);
  ASSERT_TRUE(std::holds_alternative<StudyMatch>(gamma));
  const StudyMatch& m = std::get<StudyMatch>(gamma);
  EXPECT_EQ(m.DesignFreqMhz, 13.8F);
  EXPECT_EQ(m.Z0Ohm, 50.0F);
  // Designed for this feed, the section matches it at its design frequency:
  // the design's own rounding leaves well under 1.05.
  Impedance z{feed.FeedR, feed.FeedX};
  EXPECT_LT(SwrThrough(*m.Network, z, 13.8F, 50.0F), 1.05F);
}

}  // namespace
}  // namespace yagi
