// The optimizer at a real terminal: one Ctrl-D is one end of input, answered
// like an end-of-input line in a pipe, and the next read waits for the user.
#include <gtest/gtest.h>

#include "pty/pty_session.h"
#include "pty/scratch_folder.h"
#include "pty/terminal_checks.h"

namespace yagi::pty {
namespace {

constexpr std::string_view kAskFile = "Enter existing disk filename for yagi data:  ";
constexpr std::string_view kAskLow = "Low end of band (xxx.xx) MHz: = ";
constexpr std::string_view kAskHigh = "High end of band (xxx.xx) MHz: = ";
constexpr std::string_view kBandPrompt = "MHz: = ";
constexpr std::string_view kAskKind =
    "Do you want to vary ele. Length or vary ele. Spacing (L/S)? ";
constexpr std::string_view kAskElement = "Which Element number? ";
constexpr std::string_view kAskIteration = "(5 is original) (1-9): ";
constexpr std::string_view kAskAfterLength = "Continue, save data to Disk, or Quit ([C]/D/Q)? ";
constexpr std::string_view kAskSaveName = "Enter new disk filename in which to save data:  ";
constexpr std::string_view kAskAfterSave = "Continue or Quit ([C]/Q)? ";

// Long enough for a sanitizer build to print a whole table if it were going
// to run one.
constexpr milliseconds kQuiet{700};

class OptimizerAtATerminal : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_FALSE(SanitizerSpoke(session.screen())); }

  ScratchFolder folder;
  PtySession session{YAGI_ZANDRIL, folder.path()};
};

// After a save, Ctrl-D at "Continue or Quit" keeps the answer before it and
// goes on to the next variation, which waits: no table runs, nothing is saved
// again. (A C stream that kept its end-of-file flag would answer every later
// question at once, replay the variation and save over the file.)
TEST_F(OptimizerAtATerminal, CtrlDAfterASaveWaitsAtTheNextQuestion) {
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(Answer(session, kAskFile, "3el-20m.yag"));
  ASSERT_TRUE(Answer(session, kAskLow, "14"));
  ASSERT_TRUE(Answer(session, kAskHigh, "14.35"));
  ASSERT_TRUE(Answer(session, kAskKind, "L"));
  ASSERT_TRUE(Answer(session, kAskElement, "3"));
  ASSERT_TRUE(Answer(session, kAskIteration, "6"));
  ASSERT_TRUE(Answer(session, kAskAfterLength, "D"));
  ASSERT_TRUE(Answer(session, kAskSaveName, "tuned.yag"));
  ASSERT_TRUE(Reached(session, kAskAfterSave));
  const std::string saved = folder.Read("tuned.yag");
  ASSERT_FALSE(saved.empty());
  ASSERT_NE(saved, folder.Read("3el-20m.yag")) << "step 6 changes the director";

  const std::size_t before = session.mark();
  session.SendCtrlD();
  ASSERT_TRUE(Reached(session, kAskKind));
  // The terminal echoes nothing for Ctrl-D: the program ends the line itself.
  EXPECT_EQ(session.Since(before), "\r\n" + std::string(kAskKind));
  session.Settle(kQuiet);
  EXPECT_EQ(session.screen().size(), session.mark()) << ShownTail(session.Since(before));
  EXPECT_TRUE(session.Running());
  EXPECT_EQ(folder.Read("tuned.yag"), saved);

  session.Type("L");
  ASSERT_TRUE(Answer(session, kAskElement, "3"));
  ASSERT_TRUE(Answer(session, kAskIteration, "5"));
  ASSERT_TRUE(Answer(session, kAskAfterLength, "Q"));
  EXPECT_EQ(session.WaitExit(), 0);
  EXPECT_EQ(folder.Read("tuned.yag"), saved);
}

// Ctrl-D at the low band edge is one end of input: the answer it leads to is
// shown once, the band question that follows starts on a line of its own and
// waits; typed edges are then taken as usual.
TEST_F(OptimizerAtATerminal, CtrlDAtABandEdgeIsAnsweredOnce) {
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(Answer(session, kAskFile, "3el-20m.yag"));
  ASSERT_TRUE(Reached(session, kAskLow));
  const std::size_t before = session.mark();
  session.SendCtrlD();
  ASSERT_TRUE(Reached(session, kBandPrompt));
  session.Settle(kQuiet);
  const std::string reply = session.Since(before);
  EXPECT_EQ(reply.substr(0, 2), "\r\n");
  EXPECT_EQ(CountOf(reply, kBandPrompt), 1U) << ShownTail(reply);
  EXPECT_LE(CountOf(reply, "The band edge must be above 0 MHz."), 1U);
  EXPECT_EQ(session.screen().size(), session.mark()) << "it waits after the prompt";
  ASSERT_TRUE(session.Running());

  // The question after Ctrl-D is the low edge again or, when the end of input
  // kept a usable edge, the high one.
  if (reply.find(kAskLow) != std::string::npos) {
    session.Type("14");
    ASSERT_TRUE(Answer(session, kAskHigh, "14.35"));
  } else {
    session.Type("14.35");
  }
  ASSERT_TRUE(Answer(session, kAskKind, "L"));
  ASSERT_TRUE(Answer(session, kAskElement, "3"));
  ASSERT_TRUE(Reached(session, " 14.00 MHz      14.17 MHz      14.35 MHz"));
  ASSERT_TRUE(Answer(session, kAskIteration, "5"));
  ASSERT_TRUE(Answer(session, kAskAfterLength, "Q"));
  EXPECT_EQ(session.WaitExit(), 0);
}

}  // namespace
}  // namespace yagi::pty
