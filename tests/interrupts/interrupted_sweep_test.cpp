// The real programs interrupted as a user or a system would: a signal in the
// middle of a long printed sweep, a signal while a question waits for its
// answer, and a reader of the screen that goes away. Each must close what it
// writes with whole lines and end with 128 + the signal.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "interrupts/child_process.h"
#include "interrupts/report_checks.h"
#include "pty/scratch_folder.h"

namespace yagi::interrupts {
namespace {

using pty::CountOf;
using pty::ScratchFolder;

constexpr const char* kLongLabel = "50 EL 70 CM LONG YAGI, 3/16 INCH RODS";
constexpr const char* kPatternName = "pattern.txt";

// Loads the 50-element sample and starts a report of 4001 points, far more
// than a test waits for, with the pattern of every point stored.
std::string LongSweep(char output) {
  return std::string("1\nD\n50el-70cm.yag\n4\nN\nY\n") + kPatternName + "\n" + output +
         "\n430 434 0.001\n";
}

// The names in the folder other than the sample designs it started with.
std::set<std::string> NewNames(const ScratchFolder& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    if (entry.path().extension() != ".yag") names.insert(entry.path().filename().string());
  }
  return names;
}

::testing::AssertionResult EndedWith(ChildProcess& p, int status, milliseconds limit = kLongWait) {
  const std::optional<Ending> e = p.WaitEnd(limit);
  if (!e) return ::testing::AssertionFailure() << "the program did not end and was killed";
  if (!e->Exited) return ::testing::AssertionFailure() << "killed by signal " << e->Signal;
  if (e->Status != status) {
    return ::testing::AssertionFailure() << "exit status " << e->Status << ", not " << status;
  }
  return ::testing::AssertionSuccess();
}

class SignalInAPrintedSweep : public ::testing::TestWithParam<int> {};

// The signal lands while the report is printing and the pattern file
// growing: the point under way is finished, the printer gets its closing
// page break, the pattern file ends with that point's last row, and a
// report printed afterwards starts on a page of its own.
TEST_P(SignalInAPrintedSweep, LeavesWholePointsAndThePageBreak) {
  const int signal = GetParam();
  ScratchFolder folder;
  ChildProcess p(YAGI_SORVATIK, {}, folder.path());
  ASSERT_TRUE(p.started());
  p.Type(LongSweep('P'));
  ASSERT_TRUE(p.WaitUntil([&] {
    return CountOf(folder.Read("PRN.TXT"), "Zin =") >= 5 &&
           CountOf(folder.Read(kPatternName), "Field Pattern") >= 5;
  })) << p.out().substr(p.out().size() > 2000 ? p.out().size() - 2000 : 0);
  p.Signal(signal);
  ASSERT_TRUE(EndedWith(p, 128 + signal));
  EXPECT_EQ(p.err(), "");
  ASSERT_FALSE(p.out().empty());
  EXPECT_EQ(p.out().back(), '\n') << "the open line was not ended";

  std::vector<PrintedReport> reports;
  ASSERT_TRUE(WholePrinterReports(folder.Read("PRN.TXT"), reports));
  ASSERT_EQ(reports.size(), 1U);
  EXPECT_EQ(reports[0].Label, kLongLabel);
  const std::vector<float> points = reports[0].PointsMhz;
  ASSERT_GE(points.size(), 5U);
  EXPECT_LT(points.size(), 4001U) << "the sweep was not interrupted";
  // Points one after another from the start: none lost, none half-printed.
  for (std::size_t i = 0; i < points.size(); ++i) {
    EXPECT_NEAR(points[i], 430.0F + 0.001F * static_cast<float>(i), 0.0006F) << "point " << i;
  }
  int blocks = 0;
  ASSERT_TRUE(WholePatternBlocks(folder.Read(kPatternName), blocks));
  EXPECT_EQ(static_cast<std::size_t>(blocks), points.size())
      << "every printed point has its pattern block, and no more";
  EXPECT_EQ(NewNames(folder), (std::set<std::string>{"PRN.TXT", kPatternName}));

  // The next report, of another design, on the same printer.
  ChildProcess next(YAGI_SORVATIK, {}, folder.path());
  next.Type("1\nD\n3el-20m.yag\n4\nN\nN\nP\n14.0 14.1 0.05\n\n6\n");
  ASSERT_TRUE(EndedWith(next, 0));
  ASSERT_TRUE(WholePrinterReports(folder.Read("PRN.TXT"), reports));
  ASSERT_EQ(reports.size(), 2U);
  EXPECT_EQ(reports[0].PointsMhz.size(), points.size());
  EXPECT_EQ(reports[1].PointsMhz.size(), 3U);
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalInAPrintedSweep, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& param) {
                           return param.param == SIGINT    ? std::string("Int")
                                  : param.param == SIGTERM ? std::string("Term")
                                                           : std::string("Hup");
                         });

// A question waiting for its answer from a pipe that stays open gives way to
// a signal at once: the prompt's line is ended and nothing is written.
struct WaitingCase {
  const char* Name;
  const char* Program;
  std::vector<std::string> Args;
  const char* Typed;
  const char* Prompt;  // the question that waits
  const char* After;   // shown before it once all that was typed is read
  int Signal;
  const char* PrinterEnds = nullptr;  // how the printer file ends, if written
};

void PrintTo(const WaitingCase& c, std::ostream* os) { *os << c.Name; }

class SignalAtAWaitingQuestion : public ::testing::TestWithParam<WaitingCase> {};

TEST_P(SignalAtAWaitingQuestion, EndsAtOnceWithTheLineEnded) {
  const WaitingCase& c = GetParam();
  ScratchFolder folder;
  ChildProcess p(c.Program, c.Args, folder.path());
  ASSERT_TRUE(p.started());
  p.Type(c.Typed);
  ASSERT_TRUE(p.WaitUntil([&] {
    const std::string& out = p.out();
    return out.find(c.After) != std::string::npos && out.ends_with(c.Prompt);
  })) << p.out();
  p.Signal(c.Signal);
  ASSERT_TRUE(EndedWith(p, 128 + c.Signal, milliseconds(10000)));
  EXPECT_TRUE(p.out().ends_with(std::string(c.Prompt) + "\n"));
  EXPECT_EQ(p.err(), "");
  if (c.PrinterEnds != nullptr) {
    EXPECT_TRUE(folder.Read("PRN.TXT").ends_with(c.PrinterEnds));
    EXPECT_EQ(NewNames(folder), std::set<std::string>{"PRN.TXT"});
  } else {
    EXPECT_TRUE(NewNames(folder).empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Questions, SignalAtAWaitingQuestion,
    ::testing::Values(WaitingCase{"AnalyzerMenu",
                                  YAGI_SORVATIK,
                                  {},
                                  "1\nD\n3el-20m.yag\n",
                                  "Choose:  ",
                                  "File in Use: 3el-20m.yag",
                                  SIGTERM},
                      WaitingCase{"AnalyzerSweepRange",
                                  YAGI_SORVATIK,
                                  {},
                                  "1\nD\n3el-20m.yag\n4\nN\nN\nS\n",
                                  "Freq. Step (MHz):  ",
                                  "Store pattern",
                                  SIGINT},
                      // The heading is on the printer: it gets the closing page break.
                      WaitingCase{"AnalyzerPrintedSweepRange",
                                  YAGI_SORVATIK,
                                  {},
                                  "1\nD\n3el-20m.yag\n4\nN\nN\nP\n",
                                  "Freq. Step (MHz):  ",
                                  "Store pattern",
                                  SIGHUP,
                                  "    Gamma Capacity, pF:    0.00\n\n\f"},
                      WaitingCase{"OptimizerBand",
                                  YAGI_ZANDRIL,
                                  {},
                                  "3el-20m.yag\n",
                                  "Low end of band (xxx.xx) MHz: = ",
                                  "yagi data:",
                                  SIGHUP},
                      // The design named on the command line answers the first
                      // question ahead of standard input.
                      WaitingCase{"OptimizerNamedDesign",
                                  YAGI_ZANDRIL,
                                  {"3el-20m.yag"},
                                  "",
                                  "Low end of band (xxx.xx) MHz: = ",
                                  "yagi data:",
                                  SIGTERM}),
    [](const ::testing::TestParamInfo<WaitingCase>& param) { return param.param.Name; });

// The reader of the screen goes away in the middle of a sweep shown on the
// screen: the pattern file is closed with whole blocks, and the program ends
// as a process does whose pipe is broken, with 128 + SIGPIPE.
TEST(ReaderOfTheScreenGoes, PatternFileEndsWithAWholeBlock) {
  ScratchFolder folder;
  ChildProcess p(YAGI_SORVATIK, {}, folder.path());
  ASSERT_TRUE(p.started());
  p.Type(LongSweep('S'));
  ASSERT_TRUE(p.WaitUntil([&] { return CountOf(p.out(), "Zin =") >= 20; })) << p.out();
  p.CloseOutput();
  ASSERT_TRUE(EndedWith(p, 128 + SIGPIPE));
  EXPECT_EQ(p.err(), "");
  int blocks = 0;
  ASSERT_TRUE(WholePatternBlocks(folder.Read(kPatternName), blocks));
  EXPECT_GE(blocks, 20);
  EXPECT_LT(blocks, 4001) << "the sweep went on after its screen had gone";
  EXPECT_EQ(NewNames(folder), (std::set<std::string>{kPatternName}));
}

}  // namespace
}  // namespace yagi::interrupts
