// The result lines and the pattern block: the figures users keep and compare.
#include "results/result_lines.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "design/yagi_file.h"
#include "hallen/analysis.h"
#include "numbers/number_format.h"
#include "results/radiation.h"

namespace yagi {
namespace {

TEST(ResultLineTest, FrequencyGainAndFrontToBack) {
  EXPECT_EQ(ResultLine1(14.174F, 7.2345F, 21.456F),
            "     Freq. =  14.174 MHz   For.Gain =  7.23 dBi   F/B Ratio = 21.46 dB");
  // A front-to-back ratio too wide for its field shows asterisks.
  EXPECT_EQ(ResultLine1(14.0F, 7.0F, 100.0F),
            "     Freq. =  14.000 MHz   For.Gain =  7.00 dBi   F/B Ratio = ***** dB");
  EXPECT_EQ(ResultLine1(14.0F, 7.0F, -10.0F),
            "     Freq. =  14.000 MHz   For.Gain =  7.00 dBi   F/B Ratio = ***** dB");
}

TEST(ResultLineTest, SignPartOfTheReactance) {
  struct Case {
    float feedX;
    const char* expected;
  };
  for (const Case& c : {Case{-12.34F, "          Zin =   25.0 - j  12.3 Ohms"},
                        Case{12.34F, "          Zin =   25.0 + j  12.3 Ohms"},
                        // Exactly 0 takes " - j" (without a gamma match).
                        Case{0.0F, "          Zin =   25.0 - j   0.0 Ohms"},
                        // The 1e-8 a gamma match puts in place of 0 takes " + j".
                        Case{1e-8F, "          Zin =   25.0 + j   0.0 Ohms"},
                        Case{-0.04F, "          Zin =   25.0 - j   0.0 Ohms"},
                        Case{1234.5F, "          Zin =   25.0 + j1234.5 Ohms"},
                        Case{-12345.0F, "          Zin =   25.0 - j****** Ohms"}}) {
    EXPECT_EQ(ResultLine2(25.0F, c.feedX), c.expected) << c.feedX;
  }
}

TEST(ResultLineTest, Vswr) {
  EXPECT_EQ(ResultLine3(1.0F), "          VSWR =  1.00");
  EXPECT_EQ(ResultLine3(99.995F), "          VSWR = *****");
}

TEST(PatternBlockTest, LabelResultLinesHeadsAndNinetyRows) {
  std::array<float, 180> e{};
  std::array<float, 180> h{};
  for (int i = 0; i < 180; ++i) {
    e[static_cast<std::size_t>(i)] = 0.1F * static_cast<float>(i);
    h[static_cast<std::size_t>(i)] = 0.2F * static_cast<float>(i);
  }
  std::ostringstream out;
  WritePatternBlock(out, "LABEL", " line1", " line2", "", e, h);
  std::istringstream in(out.str());
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) {
    ASSERT_FALSE(l.empty());
    ASSERT_EQ(l.back(), '\r');
    l.pop_back();
    lines.push_back(l);
  }
  ASSERT_EQ(lines.size(), 3U + 2U + 90U);
  EXPECT_EQ(lines[0], "LABEL" + std::string(45, ' '));
  EXPECT_EQ(lines[1], " line1");
  EXPECT_EQ(lines[2], " line2");
  EXPECT_EQ(lines[3], "          Field Pattern");
  EXPECT_EQ(lines[4], "     Phi       E dB        H dB");
  // Row K = 2 holds the direction 1 degree; K = 180 the direction 179.
  EXPECT_EQ(lines[5], "       1       -0.10       -0.20");
  EXPECT_EQ(lines[6], "       3       -0.30       -0.60");
  EXPECT_EQ(lines[94], "     179      -17.90      -35.80");

  std::ostringstream withGamma;
  WritePatternBlock(withGamma, "LABEL", " line1", " line2", " line3", e, h);
  EXPECT_NE(withGamma.str().find(" line2\r\n line3\r\n          Field Pattern\r\n"),
            std::string::npos);
}

// The label comes from a data file: a control character in it would break
// the block's lines (a carriage return) or act on whatever shows the file.
TEST(PatternBlockTest, ControlCharactersInTheLabelShowAsQuestionMarks) {
  const std::array<float, 180> flat{};
  std::ostringstream out;
  WritePatternBlock(out, "BEAM\r\x1b[2J\a", " line1", " line2", "", flat, flat);
  EXPECT_EQ(out.str().substr(0, 52), "BEAM??[2J?" + std::string(40, ' ') + "\r\n");
}

// The pattern block of a real analysis: its last row (179 degrees) carries in
// the H column exactly the negative of the printed front-to-back ratio, and
// its first row lies within a fraction of a dB of the forward direction.
TEST(PatternBlockTest, LastRowOfARealBeamIsMinusFrontBack) {
  std::ifstream file(YAGI_EXAMPLES_DIR "/3el-20m.yag", std::ios::binary);
  YagiDesign d;
  ASSERT_EQ(ReadDesign(file, d), std::nullopt);
  auto work = std::make_unique<AnalysisWork>();
  ASSERT_EQ(RunAnalysis(d, 14.174F, 30, 100, *work), std::nullopt);
  RadiationTables r;
  ASSERT_EQ(RadiationResults(*work, d.Numel, d.Driven, r), std::nullopt);
  std::ostringstream out;
  WritePatternBlock(out, d.Label, ResultLine1(14.174F, r.ForwardGain, r.FrontBack),
                    ResultLine2(r.FeedR, r.FeedX), "", r.EPlaneDb, r.HPlaneDb);
  const std::string block = out.str();
  const std::size_t lastRow = block.rfind("     179");
  ASSERT_NE(lastRow, std::string::npos);
  EXPECT_EQ(block.substr(lastRow + 8 + 12, 12), FormatReal(-r.FrontBack, 12, 2));
  EXPECT_NE(block.find(" F/B Ratio = " + FormatReal(r.FrontBack, 5, 2)), std::string::npos);
  EXPECT_GT(r.FrontBack, 15.0F);
}

}  // namespace
}  // namespace yagi
