// The command line's figures against the interactive analyzer's: the same
// design, the same frequencies, a gamma match designed from the same
// answers, and every result line, VSWR line and pattern-file row of the
// interactive sweep compared with the command's figures, exactly through the
// result lines' own formatting and within rounding in the CSV the command
// writes; on the analyzer's own model, and on the full-wave model handed to
// the dialog as `sorvatik --model full` hands it. Also: any number of jobs
// gives the same bytes, and the sweep's frequencies are counted as the sweep
// report counts them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "analyzer/analyzer.h"
#include "cli/cli_run.h"
#include "design/design_load.h"
#include "matching/gamma_network.h"
#include "numbers/number_format.h"
#include "reports/point_tables.h"
#include "results/result_lines.h"
#include "study/figures.h"
#include "study/model_choice.h"

namespace yagi {
namespace {

namespace fs = std::filesystem;

const std::string kExamples = YAGI_EXAMPLES_DIR;

// Runs a test body in a scratch folder holding one example design.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& design) : before_(fs::current_path()) {
    dir_ = fs::temp_directory_path() / ("cli_figures." + std::to_string(::getpid()));
    fs::create_directories(dir_);
    fs::copy_file(kExamples + "/" + design, dir_ / design, fs::copy_options::overwrite_existing);
    fs::current_path(dir_);
  }
  ~ScratchFolder() {
    fs::current_path(before_);
    fs::remove_all(dir_);
  }

 private:
  fs::path before_;
  fs::path dir_;
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The lines of `text` that start, after blanks, with `head`; as records
// with their control blank, the way the result line writers give them.
std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& head) {
  std::vector<std::string> found;
  for (std::string line : Lines(text)) {
    const std::size_t at = line.find_first_not_of(' ');
    if (at != std::string::npos && line.compare(at, head.size(), head) == 0) {
      found.push_back(" " + line);
    }
  }
  return found;
}

// The rows of a CSV table, each without its last column, which names the
// model: `model`.
std::vector<std::vector<double>> CsvRows(const std::string& csv, std::string_view model) {
  std::vector<std::vector<double>> rows;
  const std::vector<std::string> lines = Lines(csv);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::vector<double> row;
    std::stringstream cells(lines[i]);
    for (std::string cell; std::getline(cells, cell, ',');) {
      row.push_back(cell.empty() ? NAN : std::strtod(cell.c_str(), nullptr));
    }
    EXPECT_EQ(lines[i].substr(lines[i].rfind(',') + 1), model);
    row.pop_back();
    rows.push_back(row);
  }
  return rows;
}

// The numbers in an interactive line, in order.
std::vector<double> NumbersIn(const std::string& line) {
  std::vector<double> numbers;
  const char* p = line.c_str();
  while (*p != '\0') {
    char* end = nullptr;
    if ((std::isdigit(static_cast<unsigned char>(*p)) != 0) ||
        ((*p == '-' || *p == '.') && (std::isdigit(static_cast<unsigned char>(p[1])) != 0))) {
      numbers.push_back(std::strtod(p, &end));
      p = end;
    } else {
      ++p;
    }
  }
  return numbers;
}

std::string RunCli(const CliRequest& r) {
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(RunCliRequest(r, out, err, false), 0) << err.str();
  EXPECT_EQ(err.str(), "");
  return out.str();
}

// A value written with 4 decimals against the interactive one with `d`: they
// came from one float, so they differ by at most the two half units.
void ExpectSameAfterRounding(double cli, double interactive, int d, const std::string& what) {
  EXPECT_LE(std::abs(cli - interactive), 0.5 * std::pow(10.0, -d) + 0.5e-4 + 1e-9)
      << what << ": " << cli << " against " << interactive;
}

// The dialog on a model: the analyzer's own (none handed in), or the one a
// program makes for `--model full`.
struct DialogModelCase {
  const char* Name;
  ModelChoice Model;
};

class DialogModel : public testing::TestWithParam<DialogModelCase> {
 protected:
  // Runs the analyzer's dialog on the case's model; its exit status.
  int RunDialog(std::istream& script, std::ostream& screen) {
    if (GetParam().Model.Kind == ModelKind::Classic) {
      return RunAnalyzer(script, screen, ConsoleOptions{});
    }
    const std::unique_ptr<BeamModel> model = ModelMaker(GetParam().Model)();
    return RunAnalyzerWithDesign(script, screen, ConsoleOptions{}, nullptr, model.get());
  }
  const ModelChoice& Model() const { return GetParam().Model; }
  std::string ModelName() const { return std::string(yagi::ModelName(Model().Kind)); }
};

INSTANTIATE_TEST_SUITE_P(CliFigures, DialogModel,
                         testing::Values(DialogModelCase{"classic", kClassicModel},
                                         DialogModelCase{"full", kFullModel}),
                         [](const testing::TestParamInfo<DialogModelCase>& c) {
                           return std::string(c.param.Name);
                         });

TEST_P(DialogModel, EqualTheInteractiveSweepWithGammaMatchAndPatternFile) {
  ScratchFolder folder("3el-20m.yag");
  // Load; design the gamma match at the band centre (end of input at the
  // frequency prompt keeps the present frequency, the band centre after a
  // load) for 50 ohms, a 0.5 inch rod at 3 inches; then a sweep 14 to 14.35
  // in steps of 0.05 with its pattern file; quit.
  std::istringstream script(
      "1\nD\n3el-20m.yag\n"
      "5\n\x1a\n50\n0.5\n3\nN\n"
      "4\nN\nY\nsweep.pat\nS\n14 14.35 0.05\n\n"
      "6\n");
  std::ostringstream screen;
  ASSERT_EQ(RunDialog(script, screen), 0);
  const std::string shown = screen.str();
  std::ifstream patternFile("sweep.pat", std::ios::binary);
  const std::string pattern((std::istreambuf_iterator<char>(patternFile)),
                            std::istreambuf_iterator<char>());

  CliRequest r;
  r.Model = Model();  // the dialog's
  r.Command = CliCommand::Sweep;
  r.DesignPath = "3el-20m.yag";
  r.FromMhz = 14.0F;
  r.ToMhz = 14.35F;
  r.StepMhz = 0.05F;
  r.Gamma = GammaRod{0.5F, 3.0F};
  r.Format = ReportFormat::Csv;
  const std::vector<std::vector<double>> csv = CsvRows(RunCli(r), ModelName());

  // The figures themselves, through the interactive program's result lines.
  const auto loaded = LoadDesign("3el-20m.yag");
  const YagiDesign& d = std::get<YagiDesign>(loaded);
  const auto designed = DesignMatch(d, BandCentreMhz(d), 50.0F, GammaDesigner(*r.Gamma), Model());
  ASSERT_TRUE(std::holds_alternative<StudyMatch>(designed));
  const StudyMatch& gamma = std::get<StudyMatch>(designed);
  const auto* network = dynamic_cast<const GammaNetwork*>(gamma.Network.get());
  ASSERT_NE(network, nullptr);
  EXPECT_NE(shown.find("Gamma Length = " + FormatReal(network->Match().GammaLen, 7, 3) + " Inches"),
            std::string::npos);
  EXPECT_NE(shown.find("Gamma Capacity = " + FormatReal(network->Match().GammaCap, 8, 3) + " pF"),
            std::string::npos);

  const std::vector<float> freqs = SweepFrequencies(14.0F, 14.35F, 0.05F, 0);
  FiguresRequest request;
  request.Model = Model();
  request.FreqsMhz = freqs;
  request.Match = gamma;
  const std::vector<PointOutcome> points = AnalysePoints(d, request);

  // The first result lines are the gamma choice's own display; the sweep's
  // follow, one block per point.
  const std::vector<std::string> line1 = LinesStartingWith(shown, "Freq. =");
  const std::vector<std::string> line2 = LinesStartingWith(shown, "Zin =");
  const std::vector<std::string> line3 = LinesStartingWith(shown, "VSWR =");
  ASSERT_EQ(points.size(), 8U);
  ASSERT_EQ(line1.size(), 1 + points.size());
  ASSERT_EQ(line3.size(), points.size());
  ASSERT_EQ(csv.size(), points.size());
  const std::vector<std::string> fileLines = Lines(pattern);
  // Each pattern block: label, three result lines, two heads, 90 rows.
  ASSERT_EQ(fileLines.size(), points.size() * 96);

  for (std::size_t i = 0; i < points.size(); ++i) {
    SCOPED_TRACE(freqs[i]);
    ASSERT_FALSE(points[i].Refused.has_value());
    const PointFigures& p = points[i].Figures;
    EXPECT_EQ(ResultLine1(p.FreqMhz, p.ForwardGain, p.FrontBack), line1[i + 1]);
    EXPECT_EQ(ResultLine2(p.FeedR, p.FeedX), line2[i + 1]);
    EXPECT_EQ(ResultLine3(*p.SwrMatched), line3[i]);

    // The CSV against the numbers on the screen: freq, gain, F/B; R, X; VSWR.
    const std::vector<double> n1 = NumbersIn(line1[i + 1]);
    const std::vector<double> n2 = NumbersIn(line2[i + 1]);
    const std::vector<double> n3 = NumbersIn(line3[i]);
    const std::vector<double>& row = csv[i];
    ASSERT_EQ(row.size(), 13U);
    ExpectSameAfterRounding(row[0], n1[0], 3, "freq_mhz");
    ExpectSameAfterRounding(row[1], n1[1], 2, "gain_dbi");
    // dBd is dBi less a half-wave dipole's 2.15 dBi; each is rounded to 4
    // decimals on its own, so they agree within one unit of the last.
    EXPECT_NEAR(row[2], row[1] - 2.15, 1.0001e-4);
    ExpectSameAfterRounding(row[3], n1[2], 2, "fb_db");
    ExpectSameAfterRounding(row[5], n2[0], 1, "r_ohm");
    const double sign = line2[i + 1].find(" - j") != std::string::npos ? -1.0 : 1.0;
    ExpectSameAfterRounding(row[6], sign * n2[1], 1, "x_ohm");
    ExpectSameAfterRounding(row[12], n3[0], 2, "swr_gamma");

    // The pattern command's rows against the pattern file's block.
    auto analysed = AnalysePattern(d, freqs[i], 50.0F, Model());
    ASSERT_TRUE(std::holds_alternative<PatternResult>(analysed));
    const RadiationTables& tables = std::get<PatternResult>(analysed).Tables;
    const std::size_t first = i * 96 + 6;
    for (int k = 0; k < 90; ++k) {
      const auto a = static_cast<std::size_t>(2 * k + 1);
      const std::string& fileRow = fileLines[first + static_cast<std::size_t>(k)];
      EXPECT_EQ(fileRow, "    " + FormatInt(static_cast<int>(a), 4) +
                             FormatReal(-tables.EPlaneDb[a], 12, 2) +
                             FormatReal(-tables.HPlaneDb[a], 12, 2));
      const std::vector<double> n = NumbersIn(fileRow);
      ExpectSameAfterRounding(std::strtod(Fixed(-tables.EPlaneDb[a], 4).c_str(), nullptr), n[1], 2,
                              "e_db");
      ExpectSameAfterRounding(std::strtod(Fixed(-tables.HPlaneDb[a], 4).c_str(), nullptr), n[2], 2,
                              "h_db");
    }
  }
}

TEST_P(DialogModel, AnalyzeEqualsTheResultsChoiceAtTheSameFrequency) {
  struct Beam {
    const char* Design;
    const char* Freq;  // as typed, and as -f takes it
  };
  for (const Beam beam : {Beam{"8el-2m.yag", "145.1"}, Beam{"3el-20m.yag", "14.175"}}) {
    SCOPED_TRACE(beam.Design);
    ScratchFolder folder(beam.Design);
    std::istringstream script(std::string("1\nD\n") + beam.Design + "\n3\n" + beam.Freq +
                              "\n2\n1\n6\n");
    std::ostringstream screen;
    ASSERT_EQ(RunDialog(script, screen), 0);
    CliRequest r;
    r.Model = Model();  // the dialog's
    r.Command = CliCommand::Analyze;
    r.DesignPath = beam.Design;
    r.FreqsMhz = {std::strtof(beam.Freq, nullptr)};
    r.Format = ReportFormat::Csv;
    const std::vector<std::vector<double>> csv = CsvRows(RunCli(r), ModelName());
    ASSERT_EQ(csv.size(), 1U);
    const std::vector<std::string> line1 = LinesStartingWith(screen.str(), "Freq. =");
    const std::vector<std::string> line2 = LinesStartingWith(screen.str(), "Zin =");
    ASSERT_EQ(line1.size(), 1U);
    ASSERT_EQ(line2.size(), 1U);
    const std::vector<double> n1 = NumbersIn(line1[0]);
    const std::vector<double> n2 = NumbersIn(line2[0]);
    ExpectSameAfterRounding(csv[0][0], n1[0], 3, "freq_mhz");
    ExpectSameAfterRounding(csv[0][1], n1[1], 2, "gain_dbi");
    ExpectSameAfterRounding(csv[0][3], n1[2], 2, "fb_db");
    ExpectSameAfterRounding(csv[0][5], n2[0], 1, "r_ohm");
    const double sign = line2[0].find(" - j") != std::string::npos ? -1.0 : 1.0;
    ExpectSameAfterRounding(csv[0][6], sign * n2[1], 1, "x_ohm");
  }
}

TEST(CliFigures, AnyNumberOfJobsGivesTheSameBytes) {
  for (const char* design : {"8el-2m.yag", "50el-70cm.yag"}) {
    for (const ReportFormat format : {ReportFormat::Csv, ReportFormat::Json, ReportFormat::Text}) {
      SCOPED_TRACE(design);
      CliRequest r;
      r.Model = kClassicModel;
      r.Model = kClassicModel;  // the interactive program's model
      r.Command = CliCommand::Sweep;
      r.DesignPath = kExamples + "/" + design;
      r.Points = 61;
      r.Gamma = GammaRod{0.25F, 1.5F};
      r.Format = format;
      r.Jobs = 1;
      const std::string one = RunCli(r);
      r.Jobs = 8;
      const std::string eight = RunCli(r);
      if (format == ReportFormat::Csv) {
        EXPECT_EQ(Lines(one).size(), 62U);  // the head and 61 rows
      }
      EXPECT_EQ(one, eight);
    }
  }
}

TEST(CliFigures, SweepFrequenciesAsTheSweepReportCountsThem) {
  // The nearest whole number of steps, plus one; each frequency afresh.
  EXPECT_EQ(SweepFrequencies(14.0F, 14.35F, 0.05F, 0).size(), 8U);
  EXPECT_EQ(SweepFrequencies(14.0F, 14.35F, 0.05F, 0).back(), 14.0F + 7.0F * 0.05F);
  const std::vector<float> beyond = SweepFrequencies(14.0F, 14.1F, 0.04F, 0);
  ASSERT_EQ(beyond.size(), 4U);  // 2.5 steps round to 3
  EXPECT_EQ(beyond.back(), 14.0F + 3.0F * 0.04F);
  EXPECT_TRUE(SweepFrequencies(14.35F, 14.0F, 0.05F, 0).empty());
  const std::vector<float> down = SweepFrequencies(14.35F, 14.0F, -0.05F, 0);
  ASSERT_EQ(down.size(), 8U);
  EXPECT_EQ(down.front(), 14.35F);
  // Spread evenly, both ends exactly.
  const std::vector<float> spread = SweepFrequencies(144.0F, 146.0F, std::nullopt, 5);
  EXPECT_EQ(spread, (std::vector<float>{144.0F, 144.5F, 145.0F, 145.5F, 146.0F}));
  const std::vector<float> odd = SweepFrequencies(14.0F, 14.35F, std::nullopt, 21);
  ASSERT_EQ(odd.size(), 21U);
  EXPECT_EQ(odd.front(), 14.0F);
  EXPECT_EQ(odd.back(), 14.35F);
}

}  // namespace
}  // namespace yagi
