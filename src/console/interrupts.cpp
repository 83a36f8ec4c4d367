#include "console/interrupts.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace yagi {

namespace {

// What a signal handler may touch: the note and two descriptors, all set
// before the handlers are installed and reset after they are gone.
volatile std::sig_atomic_t gNotedSignal = 0;
volatile std::sig_atomic_t gNullFd = -1;    // /dev/null, put in the place of stdin
volatile std::sig_atomic_t gWakeRead = -1;  // a pipe that a wait watches
volatile std::sig_atomic_t gWakeWrite = -1;

extern "C" void NoteInterrupt(int signal) {
  const int savedErrno = errno;
  if (gNotedSignal == 0) gNotedSignal = signal;
  // A read of standard input waiting now returns, and every later one finds
  // the input ended: the console sees the note on its way out of the read.
  if (gNullFd >= 0) ::dup2(gNullFd, STDIN_FILENO);
  if (gWakeWrite >= 0) {
    const char byte = 0;
    [[maybe_unused]] const ssize_t w = ::write(gWakeWrite, &byte, 1);
  }
  errno = savedErrno;
}

void Install(int signal, struct sigaction& old) {
  struct sigaction sa {};
  sa.sa_handler = NoteInterrupt;
  sigemptyset(&sa.sa_mask);
  sigaddset(&sa.sa_mask, SIGINT);
  sigaddset(&sa.sa_mask, SIGTERM);
  sigaddset(&sa.sa_mask, SIGHUP);
  sa.sa_flags = 0;  // no SA_RESTART: a waiting call returns with EINTR
  ::sigaction(signal, &sa, &old);
}

}  // namespace

InterruptHandlers::InterruptHandlers() {
  gNotedSignal = 0;
  gNullFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  int wake[2] = {-1, -1};
  if (::pipe(wake) == 0) {
    for (const int fd : wake) {
      ::fcntl(fd, F_SETFD, FD_CLOEXEC);
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    gWakeRead = wake[0];
    gWakeWrite = wake[1];
  }
  Install(SIGINT, oldInt_);
  Install(SIGTERM, oldTerm_);
  Install(SIGHUP, oldHup_);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGPIPE, &ignore, &oldPipe_);
}

InterruptHandlers::~InterruptHandlers() {
  ::sigaction(SIGINT, &oldInt_, nullptr);
  ::sigaction(SIGTERM, &oldTerm_, nullptr);
  ::sigaction(SIGHUP, &oldHup_, nullptr);
  ::sigaction(SIGPIPE, &oldPipe_, nullptr);
  const int fds[] = {gNullFd, gWakeRead, gWakeWrite};
  gNullFd = -1;
  gWakeRead = -1;
  gWakeWrite = -1;
  for (const int fd : fds) {
    if (fd >= 0) ::close(fd);
  }
}

int PendingInterrupt() { return gNotedSignal; }

void WaitUnlessInterrupted(std::chrono::milliseconds duration) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point end = Clock::now() + duration;
  while (PendingInterrupt() == 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
    if (left.count() <= 0) return;
    if (gWakeRead < 0) {
      // No handlers: nothing can cut the wait short.
      std::this_thread::sleep_for(left);
      return;
    }
    pollfd wake{gWakeRead, POLLIN, 0};
    ::poll(&wake, 1, static_cast<int>(left.count()));
  }
}

}  // namespace yagi
