// Analyzers printing into one printer file at once: a report takes the
// printer for the whole of itself, from its heading to its closing page
// break, and a second one waits, saying once that it does; one interrupted
// while it waits leaves nothing on the printer.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "interrupts/child_process.h"
#include "interrupts/report_checks.h"
#include "pty/scratch_folder.h"

namespace yagi::interrupts {
namespace {

using pty::CountOf;
using pty::ScratchFolder;

constexpr std::string_view kWaiting = "Waiting for the printer...";
constexpr std::string_view kAskSweep = "Freq. Step (MHz):  ";

// A printed report of `design` up to the question of its sweep.
std::string PrintedReportOf(const std::string& design) {
  return "1\nD\n" + design + "\n4\nN\nN\nP\n";
}

::testing::AssertionResult EndedWith(ChildProcess& p, int status) {
  const std::optional<Ending> e = p.WaitEnd();
  if (!e) return ::testing::AssertionFailure() << "the program did not end and was killed";
  if (!e->Exited) return ::testing::AssertionFailure() << "killed by signal " << e->Signal;
  if (e->Status != status) {
    return ::testing::AssertionFailure() << "exit status " << e->Status << ", not " << status;
  }
  return ::testing::AssertionSuccess();
}

TEST(SharedPrinter, EveryReportIsPrintedInOnePiece) {
  ScratchFolder folder;
  // The first report has printed its heading and holds the printer while
  // its user thinks about the sweep.
  ChildProcess first(YAGI_SORVATIK, {}, folder.path());
  ASSERT_TRUE(first.started());
  first.Type(PrintedReportOf("50el-70cm.yag"));
  ASSERT_TRUE(first.WaitUntil([&] { return first.out().ends_with(kAskSweep); })) << first.out();
  const std::string heading = folder.Read("PRN.TXT");

  // A second one waits for it, and says so once.
  ChildProcess second(YAGI_SORVATIK, {}, folder.path());
  ASSERT_TRUE(second.started());
  second.Type(PrintedReportOf("3el-20m.yag") + "14.0 14.35 0.05\n\n6\n");
  ASSERT_TRUE(
      second.WaitUntil([&] { return CountOf(second.out(), kWaiting) > 0; }, milliseconds(10000)))
      << second.out();
  // A third one waits too and is interrupted while it waits.
  ChildProcess third(YAGI_SORVATIK, {}, folder.path());
  ASSERT_TRUE(third.started());
  third.Type(PrintedReportOf("8el-2m.yag"));
  ASSERT_TRUE(
      third.WaitUntil([&] { return CountOf(third.out(), kWaiting) > 0; }, milliseconds(10000)))
      << third.out();
  third.Signal(SIGTERM);
  ASSERT_TRUE(EndedWith(third, 128 + SIGTERM));
  EXPECT_EQ(third.err(), "");
  second.WaitUntil([] { return false; }, milliseconds(700));
  EXPECT_EQ(CountOf(second.out(), kWaiting), 1U) << "said once, however long the wait";
  EXPECT_FALSE(second.out().ends_with(kAskSweep)) << "the second report has not started";
  EXPECT_EQ(folder.Read("PRN.TXT"), heading) << "nothing came between the first report's lines";

  // The first report sweeps and ends; then the second one prints.
  first.Type("430 434 0.01\n\n6\n");
  ASSERT_TRUE(EndedWith(first, 0));
  ASSERT_TRUE(EndedWith(second, 0));
  EXPECT_EQ(first.err(), "");
  EXPECT_EQ(second.err(), "");
  EXPECT_EQ(CountOf(second.out(), kWaiting), 1U);
  EXPECT_EQ(CountOf(first.out(), kWaiting), 0U);

  std::vector<PrintedReport> reports;
  ASSERT_TRUE(WholePrinterReports(folder.Read("PRN.TXT"), reports));
  ASSERT_EQ(reports.size(), 2U);
  EXPECT_EQ(reports[0].Label, "50 EL 70 CM LONG YAGI, 3/16 INCH RODS");
  EXPECT_EQ(reports[0].PointsMhz.size(), 401U);
  EXPECT_EQ(reports[1].Label, "3 EL 20 M BEAM, TELESCOPING ALUMINIUM TUBING");
  EXPECT_EQ(reports[1].PointsMhz.size(), 8U);
  EXPECT_EQ(CountOf(folder.Read("PRN.TXT"), "8 EL 2 M BEAM"), 0U);
}

}  // namespace
}  // namespace yagi::interrupts
