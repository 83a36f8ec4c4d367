// The progress bar of a long sweep: on a terminal it is drawn in place on
// standard error and cleared at the end; on a pipe, or for work that is over
// within half a second, standard error stays empty. The real program runs
// with standard error on a pseudo-terminal or a pipe.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "cli/progress_bar.h"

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

struct ProgramRun {
  std::string Err;
  int Status = -1;
};

// The analyzer with `args`, standard output to /dev/null, standard error on
// a new pseudo-terminal (or a pipe), everything it writes there collected.
ProgramRun RunSorvatik(const std::vector<std::string>& args, bool onTerminal) {
  int readFd = -1;
  int writeFd = -1;
  if (onTerminal) {
    if (openpty(&readFd, &writeFd, nullptr, nullptr, nullptr) != 0) return {};
  } else {
    int fds[2];
    if (pipe(fds) != 0) return {};
    readFd = fds[0];
    writeFd = fds[1];
  }
  std::vector<std::string> argv = {YAGI_SORVATIK};
  argv.insert(argv.end(), args.begin(), args.end());
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(writeFd, 2);
    close(readFd);
    if (chdir(YAGI_EXAMPLES_DIR) != 0) _exit(126);
    std::vector<char*> cargv;
    for (std::string& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    execv(cargv[0], cargv.data());
    _exit(127);
  }
  close(writeFd);
  ProgramRun run;
  char buf[4096];
  for (;;) {
    const ssize_t n = read(readFd, buf, sizeof buf);
    if (n > 0) {
      run.Err.append(buf, static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;  // end of the pipe; EIO once the terminal's last writer has gone
    }
  }
  close(readFd);
  int status = 0;
  waitpid(pid, &status, 0);
  run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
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
