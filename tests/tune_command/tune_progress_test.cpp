// The progress line of a tuning run: on a terminal it is drawn in place on
// standard error and cleared at the end; on a pipe standard error stays
// empty. The real program runs with standard error on a pseudo-terminal or a
// pipe, in a scratch folder of its own.
#include "tune_command/tune_progress.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "pty/stderr_capture.h"

namespace yagi {
namespace {

TEST(TuneProgressLine, EvaluationsBestGainConstraintsAndTime) {
  EXPECT_EQ(TuneProgressLine(1234, true, 7.94631, 2.04),
            "tuning: 1234 evaluations, best lowest gain 7.95 dBi, constraints met, 2.0 s");
  EXPECT_EQ(TuneProgressLine(17, false, -1e300, 0.55),
            "tuning: 17 evaluations, constraints not met yet, 0.6 s");
}

using ProgramRun = StderrRun;

ProgramRun RunTune(const std::string& outName, bool onTerminal) {
  char folderName[] = "/tmp/tune-progress.XXXXXX";
  if (mkdtemp(folderName) == nullptr) return {};
  const std::string folder = folderName;
  // A short run, the line's quiet time 0 (console/status_line.h) so that it
  // is drawn at once however fast the machine: the first redraw comes with
  // the first tenth of a second, which 7 points and 40 evaluations outlast.
  std::vector<std::string> argv = {YAGI_ZANDRIL,
                                   "tune",
                                   std::string(YAGI_EXAMPLES_DIR) + "/8el-2m.yag",
                                   "-o",
                                   outName,
                                   "--vary",
                                   "both",
                                   "--points",
                                   "7",
                                   "--max-evals",
                                   "40",
                                   "--jobs",
                                   "1"};
  ::setenv("YAGI_PROGRESS_QUIET_MS", "0", 1);
  const ProgramRun run = RunWithStderrOn(onTerminal, argv, folder);
  ::unsetenv("YAGI_PROGRESS_QUIET_MS");
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  return run;
}

TEST(TuneProgress, DrawnOnATerminalAndClearedAtTheEnd) {
  const ProgramRun run = RunTune("tuned.yag", true);
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_NE(run.Err.find("tuning: "), std::string::npos) << run.Err;
  EXPECT_NE(run.Err.find(" evaluations, "), std::string::npos) << run.Err;
  EXPECT_NE(run.Err.find("constraints met"), std::string::npos) << run.Err;
  EXPECT_EQ(run.Err.front(), '\r');
  const std::string clear = "\r\x1b[K";
  ASSERT_GE(run.Err.size(), clear.size());
  EXPECT_EQ(run.Err.substr(run.Err.size() - clear.size()), clear);
}

TEST(TuneProgress, NeverOnAPipe) {
  const ProgramRun run = RunTune("tuned.yag", false);
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Err, "");
}

}  // namespace
}  // namespace yagi
