#include "pty/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#if __has_include(<pty.h>)
#include <pty.h>
#else
#include <util.h>
#endif

#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

extern char** environ;

namespace yagi::pty {

namespace {

using Clock = std::chrono::steady_clock;

// The parent's environment with TERM replaced, built before the fork so that
// the child only has to call execve.
std::vector<std::string> ChildEnvironment(const std::string& term) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::strncmp(*e, "TERM=", 5) != 0) env.emplace_back(*e);
  }
  env.push_back("TERM=" + term);
  return env;
}

milliseconds Left(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? left : milliseconds(0);
}

}  // namespace

PtySession::PtySession(const std::string& program, const std::filesystem::path& workDir,
                       const PtyWindow& window) {
  std::vector<std::string> env = ChildEnvironment(window.Term);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string path = program;
  std::string dir = workDir.string();
  char* argv[] = {path.data(), nullptr};

  winsize size{};
  size.ws_col = static_cast<unsigned short>(window.Columns);
  size.ws_row = static_cast<unsigned short>(window.Rows);
  pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    ::execve(path.c_str(), argv, envp.data());
    ::_exit(127);
  }
  if (pid_ < 0) master_ = -1;
}

PtySession::~PtySession() {
  if (pid_ > 0 && !reaped_) {
    ::kill(pid_, SIGKILL);
    int wstatus = 0;
    ::waitpid(pid_, &wstatus, 0);
  }
  if (master_ >= 0) ::close(master_);
}

void PtySession::Send(std::string_view bytes) {
  while (!bytes.empty() && master_ >= 0) {
    const ssize_t n = ::write(master_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// Enter on a keyboard sends a carriage return; the terminal hands the
// program a line feed.
void PtySession::Type(std::string_view line) {
  Send(line);
  Send("\r");
}

void PtySession::SendCtrlD() { Send("\x04"); }

void PtySession::ReadSome(milliseconds limit) {
  if (master_ < 0 || terminalClosed_) {
    std::this_thread::sleep_for(std::min(limit, milliseconds(10)));
    return;
  }
  pollfd p{master_, POLLIN, 0};
  const int ready = ::poll(&p, 1, static_cast<int>(limit.count()));
  if (ready <= 0) return;
  char buf[4096];
  const ssize_t n = ::read(master_, buf, sizeof buf);
  if (n > 0) {
    screen_.append(buf, static_cast<std::size_t>(n));
  } else if (n == 0 || errno != EINTR) {
    // Linux answers EIO once the last descriptor of the program's side is
    // closed: the program has ended (or closed its terminal).
    terminalClosed_ = true;
  }
}

bool PtySession::WaitFor(std::string_view text, milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  for (;;) {
    const std::size_t at = screen_.find(text, mark_);
    if (at != std::string::npos) {
      mark_ = at + text.size();
      return true;
    }
    if (terminalClosed_ || Clock::now() >= deadline) return false;
    ReadSome(Left(deadline));
  }
}

void PtySession::Settle(milliseconds quiet) {
  const auto deadline = Clock::now() + quiet;
  while (Clock::now() < deadline) ReadSome(Left(deadline));
}

void PtySession::Reap(int wstatus) {
  reaped_ = true;
  if (WIFEXITED(wstatus)) exitStatus_ = WEXITSTATUS(wstatus);
}

bool PtySession::Running() {
  if (pid_ <= 0 || reaped_) return false;
  int wstatus = 0;
  if (::waitpid(pid_, &wstatus, WNOHANG) == pid_) {
    Reap(wstatus);
    return false;
  }
  return true;
}

std::optional<int> PtySession::WaitExit(milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  // Keep reading while waiting: a program blocked on a full terminal
  // would never end.
  while (Running()) {
    if (Clock::now() >= deadline) {
      ::kill(pid_, SIGKILL);
      int wstatus = 0;
      ::waitpid(pid_, &wstatus, 0);
      reaped_ = true;
      return std::nullopt;
    }
    ReadSome(std::min(Left(deadline), milliseconds(20)));
  }
  // What it wrote last is still in the terminal.
  while (!terminalClosed_) {
    const std::size_t before = screen_.size();
    ReadSome(milliseconds(50));
    if (screen_.size() == before) break;
  }
  return exitStatus_;
}

}  // namespace yagi::pty
