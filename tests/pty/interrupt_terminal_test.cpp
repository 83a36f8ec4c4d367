// Ctrl-C at a terminal, which sends SIGINT to the program: in the middle of
// a printed sweep the printer and the pattern file are closed with whole
// points and the closing page break; at a waiting question the program ends
// at once. Either way the line is ended and the status is 128 + SIGINT.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "interrupts/report_checks.h"
#include "pty/pty_session.h"
#include "pty/scratch_folder.h"
#include "pty/terminal_checks.h"

namespace yagi::pty {
namespace {

constexpr std::string_view kCtrlC = "\x03";
constexpr std::string_view kAskMenu = "Choose:  ";

TEST(CtrlCAtATerminal, InAPrintedSweepLeavesWholePointsAndThePageBreak) {
  ScratchFolder folder;
  PtySession s(YAGI_SORVATIK, folder.path());
  ASSERT_TRUE(s.started());
  for (auto step :
       {Answer(s, kAskMenu, "1"), Answer(s, "Enter data from Disk or Keyboard ([D]/K)? ", "D"),
        Answer(s, "Enter existing disk filename for yagi data:  ", "50el-70cm.yag"),
        Answer(s, kAskMenu, "4"), Answer(s, "Return to Main Menu ([N]/Y)? ", "N"),
        Answer(s, "Store pattern to disk in 2 deg. steps ([N]/Y)?", "Y"),
        Answer(s, "Filename in which to save 2 deg. pattern:  ", "pattern.txt"),
        Answer(s, "Do you want output on screen or printer ([S]/P)?  ", "P"),
        Answer(s, "Freq. Step (MHz):  ", "430 434 0.001")}) {
    ASSERT_TRUE(step);
  }
  // The sweep is printing: wait for a few points on paper.
  for (int tries = 0; tries < 600 && CountOf(folder.Read("PRN.TXT"), "Zin =") < 5; ++tries) {
    s.Settle(milliseconds(50));
  }
  ASSERT_GE(CountOf(folder.Read("PRN.TXT"), "Zin ="), 5U) << ShownTail(s.screen());
  s.Send(kCtrlC);
  EXPECT_EQ(s.WaitExit(), 128 + SIGINT) << ShownTail(s.screen());
  EXPECT_TRUE(s.screen().ends_with("\r\n")) << ShownTail(s.screen());
  EXPECT_FALSE(SanitizerSpoke(s.screen()));

  std::vector<interrupts::PrintedReport> reports;
  ASSERT_TRUE(interrupts::WholePrinterReports(folder.Read("PRN.TXT"), reports));
  ASSERT_EQ(reports.size(), 1U);
  EXPECT_LT(reports[0].PointsMhz.size(), 4001U) << "the sweep was not interrupted";
  int blocks = 0;
  ASSERT_TRUE(interrupts::WholePatternBlocks(folder.Read("pattern.txt"), blocks));
  EXPECT_EQ(static_cast<std::size_t>(blocks), reports[0].PointsMhz.size());
}

TEST(CtrlCAtATerminal, AtAWaitingQuestionEndsTheProgramAtOnce) {
  ScratchFolder folder;
  PtySession s(YAGI_ZANDRIL, folder.path());
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(Answer(s, "Enter existing disk filename for yagi data:  ", "3el-20m.yag"));
  ASSERT_TRUE(Reached(s, "Low end of band (xxx.xx) MHz: = "));
  s.Send("14.");  // typed, not yet entered: the terminal drops it
  s.Send(kCtrlC);
  EXPECT_EQ(s.WaitExit(milliseconds(10000)), 128 + SIGINT) << ShownTail(s.screen());
  EXPECT_TRUE(s.screen().ends_with("\r\n")) << ShownTail(s.screen());
  EXPECT_FALSE(SanitizerSpoke(s.screen()));
}

}  // namespace
}  // namespace yagi::pty
