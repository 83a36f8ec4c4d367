// The progress bar of a sweep: on a terminal it is drawn in place on
// standard error and cleared at the end; on a pipe, or for work that is over
// within its delay, standard error stays empty. The real program runs with
// standard error on a pseudo-terminal or a pipe; YAGI_PROGRESS_QUIET_MS
// (progress_bar.h) shortens the half second before the bar appears, so that
// a short sweep shows it, or lengthens it past the sweep.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <optional>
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

TEST(StatusLineQuietTime, OnlyAWholeNumberOfMillisecondsUpToAMinuteReplacesTheHalfSecond) {
  using std::chrono::milliseconds;
  const struct {
    const char* Set;
    milliseconds Want;
  } cases[] = {
      {nullptr, milliseconds(500)},   {"0", milliseconds(0)},       {"25", milliseconds(25)},
      {"60000", milliseconds(60000)}, {"60001", milliseconds(500)}, {"-1", milliseconds(500)},
      {"", milliseconds(500)},        {"5ms", milliseconds(500)},   {" 5", milliseconds(500)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StatusLine::QuietTimeOf(c.Set), c.Want) << (c.Set != nullptr ? c.Set : "(unset)");
  }
}

using ProgramRun = StderrRun;

// The analyzer with `args` in the examples' folder, the bar's delay set to
// `quietMs` (unset: the program's own).
ProgramRun RunSorvatik(const std::vector<std::string>& args, bool onTerminal,
                       std::optional<int> quietMs) {
  if (quietMs) {
    ::setenv("YAGI_PROGRESS_QUIET_MS", std::to_string(*quietMs).c_str(), 1);
  } else {
    ::unsetenv("YAGI_PROGRESS_QUIET_MS");
  }
  std::vector<std::string> argv = {YAGI_SORVATIK};
  argv.insert(argv.end(), args.begin(), args.end());
  ProgramRun run = RunWithStderrOn(onTerminal, argv, YAGI_EXAMPLES_DIR);
  ::unsetenv("YAGI_PROGRESS_QUIET_MS");
  return run;
}

std::vector<std::string> Sweep(int points) {
  return {"sweep", "50el-70cm.yag", "--points", std::to_string(points), "--jobs",
          "1",     "--format",      "csv"};
}

// A sweep of a few points: a second or so under the sanitizers, some
// milliseconds in an optimised build.
constexpr int kShortSweep = 4;

// Drawn at once (no delay), then redrawn every 100 ms: a sweep that lasts
// 0.4 s has been drawn at least four times after its start, so points done
// and the time left must have been shown. The points are a hundred times
// quicker in an optimised build than under the sanitizers, so the sweep is
// lengthened until it lasts that long.
TEST(ProgressBar, DrawnOnATerminalAndClearedAtTheEnd) {
  using Clock = std::chrono::steady_clock;
  for (int points = kShortSweep;; points *= 4) {
    ASSERT_LE(points, 65536) << "no sweep lasted 0.4 s";
    const Clock::time_point start = Clock::now();
    const ProgramRun run = RunSorvatik(Sweep(points), true, 0);
    const std::chrono::duration<double> took = Clock::now() - start;
    ASSERT_EQ(run.Status, 0) << run.Err;
    SCOPED_TRACE(testing::Message() << points << " points in " << took.count() << " s");
    const std::string total = "/" + std::to_string(points) + " points, ";
    EXPECT_NE(run.Err.find(total), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find(" s elapsed"), std::string::npos) << run.Err;
    // Every drawing starts at the line's start; the last one erases the line.
    ASSERT_FALSE(run.Err.empty());
    EXPECT_EQ(run.Err.front(), '\r');
    const std::string clear = "\r\x1b[K";
    ASSERT_GE(run.Err.size(), clear.size());
    EXPECT_EQ(run.Err.substr(run.Err.size() - clear.size()), clear);
    if (took.count() < 0.4) continue;
    EXPECT_NE(run.Err.find(" s left"), std::string::npos) << run.Err;
    break;
  }
}

TEST(ProgressBar, NeverOnAPipe) {
  const ProgramRun run = RunSorvatik(Sweep(kShortSweep), false, 0);
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Err, "");
}

// Work over within the bar's delay shows nothing: the short sweep within a
// minute's delay, and an analysis within the program's own half second.
TEST(ProgressBar, NotForWorkWithinItsDelay) {
  const ProgramRun sweep = RunSorvatik(Sweep(kShortSweep), true, 60000);
  EXPECT_EQ(sweep.Status, 0);
  EXPECT_EQ(sweep.Err, "");
  const ProgramRun analysis = RunSorvatik({"analyze", "3el-20m.yag"}, true, std::nullopt);
  EXPECT_EQ(analysis.Status, 0);
  EXPECT_EQ(analysis.Err, "");
}

}  // namespace
}  // namespace yagi
