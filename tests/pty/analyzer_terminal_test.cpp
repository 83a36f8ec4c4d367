// The analyzer at a real terminal: Ctrl-D in the keyboard entry, the screen
// clearing escape and the pause that keeps a message readable, and a plot
// drawn in braille at the terminal's size.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "pty/pty_session.h"
#include "pty/scratch_folder.h"
#include "pty/terminal_checks.h"

namespace yagi::pty {
namespace {

constexpr std::string_view kClear = "\x1b[H\x1b[2J";
constexpr std::string_view kAskMenu = "Choose:  ";  // the main menu and the plot menus
constexpr std::string_view kAskSubmenu = "Choose: ";
constexpr std::string_view kAskSource = "Enter data from Disk or Keyboard ([D]/K)? ";
constexpr std::string_view kAskExisting = "Enter existing disk filename for yagi data:  ";
constexpr std::string_view kAskNew = "Enter new disk filename to save data:  ";

// Main menu choice 1 from the disk: the design in `name` is in memory.
::testing::AssertionResult Load(PtySession& s, std::string_view name) {
  for (auto step : {Answer(s, kAskMenu, "1"), Answer(s, kAskSource, "D"),
                    Answer(s, kAskExisting, name), Reached(s, "File in Use: ")}) {
    if (!step) return step;
  }
  return ::testing::AssertionSuccess();
}

// The questions of the keyboard entry for the sample 3-element beam, in the
// order they are asked: every element has four tubes.
std::vector<std::string> EntryQuestionsOfThreeElements() {
  std::vector<std::string> q = {
      "Enter Identification Label for Yagi:  ", "Number of Elements, XX =  ",
      "Number for Driven Element, XX = ", "Lowest Frequency in band, in XXX.XXX MHz =  ",
      "Highest Frequency in band, in XXX.XXX MHz = "};
  for (int k = 1; k <= 3; ++k) {
    q.push_back("Element( " + std::to_string(k) +
                ")        How many tapered segments, XX -- max.7 = ");
    for (int j = 1; j <= 4; ++j) {
      q.push_back("Diameter of segment(" + std::to_string(j) + "), X.XXX = ");
      q.push_back("Length of segment(" + std::to_string(j) + "), XXX.XXX = ");
    }
    if (k < 3) {
      q.push_back("Spacing, Ele.( " + std::to_string(k) + ") to Ele.( " + std::to_string(k + 1) +
                  "), XXX.XXX = ");
    }
  }
  return q;
}

class AnalyzerAtATerminal : public ::testing::Test {
 protected:
  void TearDown() override {
    if (session) {
      EXPECT_FALSE(SanitizerSpoke(session->screen()));
    }
  }

  ScratchFolder folder;
  PtyWindow window;
  std::unique_ptr<PtySession> session;
  void Start() { session = std::make_unique<PtySession>(YAGI_SORVATIK, folder.path(), window); }
};

// Ctrl-D at every question of the keyboard entry keeps the value in memory,
// which is written as it stands: after the loaded sample, the new file is the
// sample again. Each question waits for its own Ctrl-D, and what follows a
// Ctrl-D starts on a new line.
TEST_F(AnalyzerAtATerminal, CtrlDThroughTheKeyboardEntryKeepsEveryValue) {
  Start();
  PtySession& s = *session;
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(Load(s, "3el-20m.yag"));
  ASSERT_TRUE(Answer(s, kAskMenu, "1"));
  ASSERT_TRUE(Answer(s, kAskSource, "K"));
  ASSERT_TRUE(Answer(s, kAskNew, "copy.yag"));

  std::vector<std::string> questions = EntryQuestionsOfThreeElements();
  questions.emplace_back(kAskMenu);  // back at the main menu
  std::size_t before = 0;
  for (std::size_t n = 0; n < questions.size(); ++n) {
    ASSERT_TRUE(Reached(s, questions[n])) << "question " << n + 1;
    if (n > 0) {
      EXPECT_EQ(s.Since(before).substr(0, 2), "\r\n")
          << "after Ctrl-D at " << questions[n - 1] << ":\n"
          << ShownTail(s.Since(before));
    }
    if (n + 1 == questions.size()) break;
    s.Settle(milliseconds(50));
    ASSERT_EQ(s.screen().size(), s.mark()) << "question " << n + 1 << " waits for its answer";
    before = s.mark();
    s.SendCtrlD();
  }
  EXPECT_EQ(folder.Read("copy.yag"), folder.Read("3el-20m.yag"));
  s.Type("6");
  EXPECT_EQ(s.WaitExit(), 0);
}

// At a terminal the screen is cleared with escapes, never a form feed, and a
// message before a clearing stays about a second (not measured tightly: the
// machine may be busy).
TEST_F(AnalyzerAtATerminal, ClearsWithEscapesAndPausesBeforeClearing) {
  using Clock = std::chrono::steady_clock;
  Start();
  PtySession& s = *session;
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(Reached(s, kAskMenu));
  EXPECT_EQ(s.screen().substr(0, kClear.size()), kClear);
  s.Type("2");
  ASSERT_TRUE(Reached(s, "USE #1 FIRST TO ENTER DATA!!"));
  const auto shown = Clock::now();
  ASSERT_TRUE(Reached(s, kClear));
  const auto cleared = Clock::now();
  EXPECT_GE(cleared - shown, milliseconds(800));
  EXPECT_LT(cleared - shown, milliseconds(8000));
  ASSERT_TRUE(Answer(s, kAskMenu, "6"));
  EXPECT_EQ(s.WaitExit(), 0);
  EXPECT_EQ(s.screen().find('\f'), std::string::npos);
  EXPECT_NE(s.screen().find('\a'), std::string::npos) << "the no-design path beeps";
  EXPECT_EQ(s.Since(s.mark()), "6\r\n" + std::string(kClear))
      << "choice 6 clears the screen, and leaves no line open";
}

// Characters on the screen, counting a UTF-8 sequence as one.
std::size_t Cells(std::string_view line) {
  std::size_t n = 0;
  for (const char c : line) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

bool HasBraille(std::string_view line) {
  // U+2800..U+28FF in UTF-8: E2 A0 80 .. E2 A3 BF.
  for (std::size_t i = 0; i + 2 < line.size(); ++i) {
    const auto b1 = static_cast<unsigned char>(line[i + 1]);
    if (static_cast<unsigned char>(line[i]) == 0xE2 && b1 >= 0xA0 && b1 <= 0xA3) return true;
  }
  return false;
}

// A rectangular plot at a terminal of 100 x 40: after the clearing, the
// picture is drawn in braille as large as the window allows but for the
// three lines of the files written and the wait, keeping the old screen's
// shape (37 rows would need 102 columns, so the 100 columns take 36 rows),
// and the picture files are there too.
TEST_F(AnalyzerAtATerminal, DrawsThePlotInBrailleAtTheWindowSize) {
  window.Columns = 100;
  window.Rows = 40;
  Start();
  PtySession& s = *session;
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(Load(s, "3el-20m.yag"));
  ASSERT_TRUE(Answer(s, kAskMenu, "2"));
  ASSERT_TRUE(Reached(s, "(4) Plot Data"));
  ASSERT_TRUE(Answer(s, kAskSubmenu, "4"));
  ASSERT_TRUE(Reached(s, "Type of Plot"));
  ASSERT_TRUE(Answer(s, kAskMenu, "1"));
  ASSERT_TRUE(Answer(s, "Enter Gmin {Try -30 dB}:  ", "-30"));
  ASSERT_TRUE(Reached(s, "Type of Rectangular Plot"));
  ASSERT_TRUE(Answer(s, kAskMenu, "1"));
  const std::size_t answered = s.mark();
  ASSERT_TRUE(Reached(s, kClear));
  const std::size_t pictureStart = s.mark();
  const std::string saved = "Plot saved in 3el-20m-rect-h-14.174MHz.png";
  ASSERT_TRUE(Reached(s, saved));
  ASSERT_GT(pictureStart, answered);

  const std::string picture =
      s.screen().substr(pictureStart, s.mark() - saved.size() - pictureStart);
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < picture.size();) {
    const std::size_t end = picture.find("\r\n", at);
    ASSERT_NE(end, std::string::npos) << "every picture line is ended";
    lines.push_back(picture.substr(at, end - at));
    at = end + 2;
  }
  EXPECT_EQ(lines.size(), 36U);
  std::size_t widest = 0;
  std::size_t withBraille = 0;
  for (const std::string& line : lines) {
    EXPECT_LE(Cells(line), 100U) << line;
    widest = std::max(widest, Cells(line));
    if (HasBraille(line)) ++withBraille;
  }
  EXPECT_GE(widest, 90U) << "the picture fills the window's width";
  EXPECT_GE(withBraille, 30U);
  EXPECT_EQ(folder.Read("3el-20m-rect-h-14.174MHz.png").substr(0, 4), "\x89PNG");

  ASSERT_TRUE(Reached(s, "Plot saved in 3el-20m-rect-h-14.174MHz.svg"));
  s.Type("");
  ASSERT_TRUE(Reached(s, "Antenna Pattern Submenu"));
  ASSERT_TRUE(Answer(s, kAskSubmenu, "1"));
  ASSERT_TRUE(Answer(s, kAskMenu, "6"));
  EXPECT_EQ(s.WaitExit(), 0);
}

}  // namespace
}  // namespace yagi::pty
