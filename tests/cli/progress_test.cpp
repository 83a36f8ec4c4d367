// The progress bar of a long sweep: on a terminal it is drawn in place on
// standard error and cleared at the end; on a pipe, or for work that is over
// within half a second, standard error stays empty. The real program runs
// with standard error on a pseudo-terminal or a pipe.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/progress_bar.h"
#include "pty/stderr_capture.h"

namespace yagi {
namespace {

TEST(ProgressLine, PointsDoneElapsedAndLeft) {
  EXPECT_EQ(ProgressLine(250, 1000, 2.0),
            "[#######.......................] 250/1000 points, 2.0 s elapsed, 6.0 s left");
  EXPECT_EQ(ProgressLine(0, 21, 0.5),
            "[..............................] 0/21 points, 0.5 s elapsed");
  EXPECT_EQ(ProgressLine(21, 21, 1.25),
            "[##############################] 21/21 points, 1.2 s elapsed, 0.0 s left");
}

using ProgramRun = StderrRun;

// The analyzer with `args` in the examples' folder.
ProgramRun RunSorvatik(const std::vector<std::string>& args, bool onTerminal) {
  std::vector<std::string> argv = {YAGI_SORVATIK};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunWithStderrOn(onTerminal, argv, YAGI_EXAMPLES_DIR);
}

// Long enough on one job to pass half a second on any machine we build on.
const std::vector<std::string> kLongSweep = {"sweep", "50el-70cm.yag", "--points", "1200", "--jobs",
                                             "1",     "--format",      "csv"};

TEST(ProgressBar, DrawnOnATerminalAndClearedAtTheEnd) {
  const ProgramRun run = RunSorvatik(kLongSweep, true);
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_NE(run.Err.find("/1200 points, "), std::string::npos) << run.Err;
  EXPECT_NE(run.Err.find(" s elapsed, "), std::string::npos) << run.Err;
  EXPECT_NE(run.Err.find(" s left"), std::string::npos) << run.Err;
  // Every drawing starts at the line's start; the last one erases the line.
  EXPECT_EQ(run.Err.front(), '\r');
  const std::string clear = "\r\x1b[K";
  ASSERT_GE(run.Err.size(), clear.size());
  EXPECT_EQ(run.Err.substr(run.Err.size() - clear.size()), clear);
}

TEST(ProgressBar, NeverOnAPipe) {
  const ProgramRun run = RunSorvatik(kLongSweep, false);
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Err, "");
}

TEST(ProgressBar, NotForShortWork) {
  const ProgramRun run = RunSorvatik({"analyze", "3el-20m.yag"}, true);
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Err, "");
}

}  // namespace
}  // namespace yagi
