// A program run with its standard error on a new pseudo-terminal (or a
// pipe), standard input and output on /dev/null, everything it writes to
// standard error collected: how a test sees whether a progress line is
// drawn at a terminal and never elsewhere.
#pragma once

#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

namespace yagi {

struct StderrRun {
  std::string Err;
  int Status = -1;  // the exit status; -1 when it did not exit
};

// `argv[0]` is the program's path; it runs in `folder`.
inline StderrRun RunWithStderrOn(bool terminal, std::vector<std::string> argv,
                                 const std::string& folder) {
  int readFd = -1;
  int writeFd = -1;
  if (terminal) {
    if (openpty(&readFd, &writeFd, nullptr, nullptr, nullptr) != 0) return {};
  } else {
    int fds[2];
    if (pipe(fds) != 0) return {};
    readFd = fds[0];
    writeFd = fds[1];
  }
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(writeFd, 2);
    close(readFd);
    if (chdir(folder.c_str()) != 0) _exit(126);
    std::vector<char*> cargv;
    for (std::string& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    execv(cargv[0], cargv.data());
    _exit(127);
  }
  close(writeFd);
  StderrRun run;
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

}  // namespace yagi
