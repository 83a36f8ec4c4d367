#include "interrupts/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace yagi::interrupts {

namespace {

using Clock = std::chrono::steady_clock;

void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args,
                           const std::filesystem::path& workDir) {
  // Writing to a program that has ended must not end the test.
  std::signal(SIGPIPE, SIG_IGN);
  int in[2];
  int out[2];
  int err[2];
  if (::pipe2(in, O_CLOEXEC) != 0) return;
  if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) return;
  std::vector<std::string> argvText = {program};
  argvText.insert(argvText.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : argvText) argv.push_back(a.data());
  argv.push_back(nullptr);

  pid_ = ::fork();
  if (pid_ == 0) {
    // The program meets the signals as a shell would start it.
    for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) std::signal(s, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    if (::chdir(workDir.c_str()) != 0) ::_exit(126);
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  in_ = in[1];
  outFd_ = out[0];
  errFd_ = err[0];
  if (pid_ < 0) {
    CloseFd(in_);
    CloseFd(outFd_);
    CloseFd(errFd_);
  }
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0 && !Reaped()) {
    ::kill(pid_, SIGKILL);
    int wstatus = 0;
    ::waitpid(pid_, &wstatus, 0);
  }
  CloseFd(in_);
  CloseFd(outFd_);
  CloseFd(errFd_);
}

void ChildProcess::Type(std::string_view text) {
  while (in_ >= 0 && !text.empty()) {
    const ssize_t w = ::write(in_, text.data(), text.size());
    if (w < 0) {
      if (errno == EINTR) continue;
      return;
    }
    text.remove_prefix(static_cast<std::size_t>(w));
  }
}

void ChildProcess::CloseOutput() { CloseFd(outFd_); }

void ChildProcess::Drain(milliseconds limit) {
  pollfd fds[2] = {{outFd_, POLLIN, 0}, {errFd_, POLLIN, 0}};
  if (outFd_ < 0 && errFd_ < 0) {
    ::poll(nullptr, 0, static_cast<int>(limit.count()));
    return;
  }
  if (::poll(fds, 2, static_cast<int>(limit.count())) <= 0) return;
  int* owners[2] = {&outFd_, &errFd_};
  std::string* sinks[2] = {&out_, &err_};
  for (int i = 0; i < 2; ++i) {
    if (fds[i].fd < 0 || fds[i].revents == 0) continue;
    char buf[8192];
    const ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
    if (n > 0) {
      sinks[i]->append(buf, static_cast<std::size_t>(n));
    } else if (n == 0) {
      CloseFd(*owners[i]);  // the program closed its end
    }
  }
}

bool ChildProcess::Reaped() {
  if (ending_) return true;
  if (pid_ <= 0) return false;
  int wstatus = 0;
  if (::waitpid(pid_, &wstatus, WNOHANG) != pid_) return false;
  Ending e;
  e.Exited = WIFEXITED(wstatus);
  if (e.Exited) e.Status = WEXITSTATUS(wstatus);
  if (WIFSIGNALED(wstatus)) e.Signal = WTERMSIG(wstatus);
  ending_ = e;
  return true;
}

bool ChildProcess::WaitUntil(const std::function<bool()>& done, milliseconds limit) {
  const Clock::time_point end = Clock::now() + limit;
  while (!done()) {
    if (Reaped() || Clock::now() >= end) return done();
    Drain(milliseconds(20));
  }
  return true;
}

void ChildProcess::Signal(int signal) {
  if (pid_ > 0 && !Reaped()) ::kill(pid_, signal);
}

std::optional<Ending> ChildProcess::WaitEnd(milliseconds limit) {
  const Clock::time_point end = Clock::now() + limit;
  while (!Reaped()) {
    if (Clock::now() >= end) {
      ::kill(pid_, SIGKILL);
      int wstatus = 0;
      ::waitpid(pid_, &wstatus, 0);
      ending_ = Ending{};
      return std::nullopt;
    }
    Drain(milliseconds(20));
  }
  // What the program wrote before it ended.
  const Clock::time_point drained = Clock::now() + milliseconds(5000);
  while ((outFd_ >= 0 || errFd_ >= 0) && Clock::now() < drained) Drain(milliseconds(100));
  return ending_;
}

}  // namespace yagi::interrupts
