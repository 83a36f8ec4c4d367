// The tables' small print: no negative zero, labels without their padding,
// a beamwidth that does not exist as an empty cell or null, and a label in
// an old code page written into JSON rather than refused.
#include "reports/point_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "numbers/number_format.h"

namespace yagi {
namespace {

TEST(PointTables, FixedDecimalsWithoutNegativeZero) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  };
  const Case cases[] = {{-0.00001, 4, "0.0000"}, {-0.0, 2, "0.00"},      {-0.00005, 4, "-0.0001"},
                        {-1.5, 1, "-1.5"},       {14.35F, 4, "14.3500"}, {0.00004, 4, "0.0000"},
                        {123.456, 2, "123.46"}};
  for (const Case& c : cases) EXPECT_EQ(Fixed(c.value, c.decimals), c.text) << c.value;
}

TEST(PointTables, LabelWithoutItsPadding) {
  EXPECT_EQ(TrimmedLabel("3 EL BEAM" + std::string(41, ' ')), "3 EL BEAM");
  EXPECT_EQ(TrimmedLabel(std::string(50, ' ')), "");
  EXPECT_EQ(TrimmedLabel("  INDENTED  "), "  INDENTED");
}

PointTable One(const PointFigures& p) {
  PointTable t;
  t.Points = {p};
  return t;
}

PointFigures Dipole() {
  PointFigures p;
  p.FreqMhz = 28.5F;
  p.ForwardGain = 2.1F;
  p.FeedR = 73.0F;
  p.FeedX = 42.5F;
  p.Swr = 2.25;
  p.BeamwidthE = 78.0;
  return p;  // no H-plane beamwidth
}

TEST(PointTables, AMissingBeamwidthIsEmptyOrNull) {
  TableHead head;
  head.Label = "DIPOLE";
  const PointFigures p = Dipole();
  std::ostringstream csv;
  WritePoints(csv, ReportFormat::Csv, "analyze", head, One(p));
  EXPECT_EQ(
      csv.str(),
      PointsCsvHeader(nullptr) +
          ",model\n28.5000,2.1000,-0.0500,0.0000,0.0000,73.0000,42.5000,2.2500,78.00,,,,full\n");
  std::ostringstream json;
  WritePoints(json, ReportFormat::Json, "analyze", head, One(p));
  EXPECT_NE(json.str().find("\"bw_h_deg\": null"), std::string::npos) << json.str();
  EXPECT_EQ(json.str().find("swr_gamma"), std::string::npos);  // no match, no key
  std::ostringstream text;
  WritePoints(text, ReportFormat::Text, "analyze", head, One(p));
  // BW H, F/Sh and F/Sv all missing.
  EXPECT_NE(text.str().find("78.00         -         -         -\n"), std::string::npos)
      << text.str();
}

TEST(PointTables, ALabelInAnOldCodePageStillMakesJson) {
  TableHead head;
  head.Label = "BEAM F\xd6R 2 M";  // Latin-1, not UTF-8
  const PointFigures p = Dipole();
  std::ostringstream json;
  EXPECT_NO_THROW(WritePoints(json, ReportFormat::Json, "analyze", head, One(p)));
  EXPECT_NE(json.str().find("\"label\": \"BEAM F\xef\xbf\xbdR 2 M\""), std::string::npos)
      << json.str();
}

// A label of terminal controls cannot clear the screen through the text
// table; JSON escapes them and keeps the label as it is.
TEST(PointTables, ControlCharactersOfALabelAreShownAsQuestionMarksInText) {
  TableHead head;
  head.Label = "BEAM\x1b[2J\x07\x7f";
  head.FileName = "a\x1b]0;t\x07.yag";
  const PointFigures p = Dipole();
  std::ostringstream text;
  WritePoints(text, ReportFormat::Text, "analyze", head, One(p));
  EXPECT_EQ(text.str().rfind("BEAM?[2J??\nFile a?]0;t?.yag, band", 0), 0U) << text.str();
  std::ostringstream json;
  WritePoints(json, ReportFormat::Json, "analyze", head, One(p));
  EXPECT_NE(json.str().find("\"label\": \"BEAM\\u001b[2J\\u0007\x7f\""), std::string::npos)
      << json.str();
}

TEST(PointTables, ARefusalEndsTheTable) {
  TableHead head;
  head.Label = "DIPOLE";
  const PointFigures p = Dipole();
  PointTable refused = One(p);
  refused.Refused = Refusal{RefusalKind::HalfWaveElement, 1};
  refused.RefusedAtMhz = 29.0F;
  std::ostringstream json;
  WritePoints(json, ReportFormat::Json, "sweep", head, refused);
  EXPECT_NE(json.str().find("\"refusal\": {\n    \"freq_mhz\": 29.0,\n    \"reason\": \"EL 1 TOO "
                            "CLOSE TO HALFWAVE\"\n  }"),
            std::string::npos)
      << json.str();
  std::ostringstream csv;
  WritePoints(csv, ReportFormat::Csv, "sweep", head, refused);
  const std::string rows = csv.str();
  EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), 2);  // the head and one row
}

}  // namespace
}  // namespace yagi

namespace yagi {
namespace {

// A value wider than its column still leaves a blank before it, so that the
// columns never run together.
TEST(PointTables, WideValuesKeepTheirColumnsApart) {
  TableHead head;
  head.Label = "WIDE";
  PointFigures p = Dipole();
  p.FeedR = 6084899840.0F;  // a float holds it exactly
  p.FeedX = -3283.30F;
  std::ostringstream text;
  WritePoints(text, ReportFormat::Text, "analyze", head, One(p));
  EXPECT_NE(text.str().find(" 6084899840.0000 -3283.3000 "), std::string::npos) << text.str();
}

// The pattern over ground has a row for every step of the elevation cut:
// 181 at whole degrees, the angle printed as before; 721 at a quarter
// degree (a beam some 14 wavelengths up), the angle with the step's
// decimals and the azimuth cut, which is by whole degrees, only on whole
// degrees (empty cell in CSV and text, no key in JSON).
TEST(PointTables, GroundPatternHasARowForEveryElevationStep) {
  struct Case {
    int StepsPerDegree;
    const char* SecondAngle;  // the CSV's second row's angle
  };
  const Case cases[] = {{1, "1"}, {4, "0.25"}, {5, "0.2"}, {20, "0.05"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.StepsPerDegree);
    TableHead head;
    head.Label = "HIGH BEAM";
    head.Model.Ground = GroundPlane{.Kind = GroundKind::Perfect, .HeightM = 10.0};
    RadiationTables r;
    GroundFigures g;
    g.ElevationStepsPerDegree = c.StepsPerDegree;
    g.ElevationDirections = 180 * c.StepsPerDegree + 1;
    r.OverGround = g;
    const PointFigures p = Dipole();
    std::ostringstream csv;
    WritePattern(csv, ReportFormat::Csv, head, p, r);
    std::vector<std::string> lines;
    std::istringstream in(csv.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(static_cast<int>(lines.size()), 1 + g.ElevationDirections);
    EXPECT_EQ(lines[2].substr(0, lines[2].find(',')), c.SecondAngle);
    // Row 1 is elevation 0, the last 180: the azimuth cell is filled there
    // and, between whole degrees, empty.
    for (const std::string& whole : {lines[1], lines.back()}) {
      EXPECT_EQ(whole.find(",0.0000,0.0000,"), whole.find(',')) << whole;
    }
    EXPECT_EQ(lines.back().rfind("180", 0), 0U) << lines.back();
    if (c.StepsPerDegree > 1) {
      EXPECT_NE(lines[2].find(",0.0000,,"), std::string::npos) << lines[2];
    }
    std::ostringstream json;
    WritePattern(json, ReportFormat::Json, head, p, r);
    const std::string js = json.str();
    std::size_t rows = 0;
    std::size_t azimuths = 0;
    for (std::size_t at = 0; (at = js.find("\"elevation_dbi\"", at)) != std::string::npos; ++at)
      ++rows;
    for (std::size_t at = 0; (at = js.find("\"azimuth_dbi\"", at)) != std::string::npos; ++at)
      ++azimuths;
    EXPECT_EQ(static_cast<int>(rows), g.ElevationDirections);
    EXPECT_EQ(azimuths, 181U);
    std::ostringstream text;
    WritePattern(text, ReportFormat::Text, head, p, r);
    std::size_t textLines = 0;
    for (const char ch : text.str()) textLines += ch == '\n' ? 1 : 0;
    std::ostringstream whole;
    GroundFigures wholeDegrees;
    RadiationTables w;
    w.OverGround = wholeDegrees;
    WritePattern(whole, ReportFormat::Text, head, p, w);
    std::size_t wholeLines = 0;
    for (const char ch : whole.str()) wholeLines += ch == '\n' ? 1 : 0;
    EXPECT_EQ(static_cast<int>(textLines - wholeLines), g.ElevationDirections - 181);
  }
}

// The heights table carries each height's F/Sh (the azimuth cut's at
// take-off) in the column of that name: in CSV under fsh_db, in JSON as
// fsh_db, in text under F/Sh; a height whose cut has no sidelobe leaves the
// cell empty (blank in text) or null (JSON), never a number of another
// column. The values differ from every other figure so that a column out
// of place shows.
TEST(PointTables, HeightsCarryTheSidelobeOfEachHeight) {
  TableHead head;
  head.Label = "HIGH BEAM";
  head.Model.Ground = GroundPlane{.Kind = GroundKind::Perfect, .HeightM = 10.0};
  std::vector<HeightOutcome> outcomes(2);
  outcomes[0].HeightM = 10.0;
  outcomes[0].Figures = Dipole();
  outcomes[0].Figures.TakeOffDeg = 12.0;
  outcomes[0].Figures.SidelobeH = 17.25;
  outcomes[1].HeightM = 20.0;
  outcomes[1].Figures = Dipole();
  outcomes[1].Figures.TakeOffDeg = 6.0;  // no sidelobe in this cut
  const HeightsTable t = HeightsTableOf(outcomes, 28.5F);

  std::ostringstream csv;
  WriteHeights(csv, ReportFormat::Csv, head, t);
  std::istringstream lines(csv.str());
  const auto fields = [](const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string f; std::getline(in, f, ',');) out.push_back(f);
    if (!line.empty() && line.back() == ',') out.emplace_back();
    return out;
  };
  std::string line;
  std::getline(lines, line);
  const std::vector<std::string> header = fields(line);
  const auto column = std::find(header.begin(), header.end(), "fsh_db") - header.begin();
  ASSERT_LT(static_cast<std::size_t>(column), header.size()) << line;
  const char* expected[] = {"17.2500", ""};
  for (const char* want : expected) {
    std::getline(lines, line);
    const std::vector<std::string> row = fields(line);
    ASSERT_EQ(row.size(), header.size()) << line;
    EXPECT_EQ(row[static_cast<std::size_t>(column)], want) << line;
  }

  std::ostringstream json;
  WriteHeights(json, ReportFormat::Json, head, t);
  EXPECT_NE(json.str().find("\"fsh_db\": 17.25"), std::string::npos) << json.str();
  EXPECT_NE(json.str().find("\"fsh_db\": null"), std::string::npos) << json.str();

  std::ostringstream text;
  WriteHeights(text, ReportFormat::Text, head, t);
  const std::string s = text.str();
  // The cells are right-aligned under their heads: the F/Sh column ends
  // where its head does.
  const std::size_t at = s.find("F/Sh", s.find("Height"));
  ASSERT_NE(at, std::string::npos) << s;
  const std::size_t end = at + 4 - (s.rfind('\n', at) + 1);
  const auto cellEndingAt = [&](const char* rowStart) {
    const std::size_t row = s.find(std::string("\n") + rowStart);
    return row == std::string::npos ? std::string("no row") : s.substr(row + 1 + end - 10, 10);
  };
  EXPECT_EQ(cellEndingAt("    10.000"), "   17.2500") << s;
  EXPECT_EQ(cellEndingAt("    20.000"), std::string(10, ' ')) << s;
}

}  // namespace
}  // namespace yagi
