// Interruptions that a dialog closes cleanly on: Ctrl-C (SIGINT), SIGTERM and
// SIGHUP. A handler only notes the signal; the console looks at the note at
// its safe points (every read, every screen record, every point of a sweep)
// and unwinds the dialog the way an exhausted input does, so that everything
// open is closed with whole lines: the printer gets its closing page break,
// the pattern file ends on a whole row. The program then ends with the
// conventional status 128 + the signal.
//
// A read of standard input that is waiting when the signal comes must give
// way. The handlers are installed without SA_RESTART, and the handler puts
// /dev/null in the place of standard input, so that the read (and any read
// after it, whatever stream buffer sits on the descriptor) finds the input
// ended; the console then sees the note and unwinds.
//
// SIGPIPE is ignored while the handlers live: a reader of standard output
// that goes away makes the next write fail with EPIPE, which the console
// takes as the end of the dialog too.
#pragma once

#include <chrono>
#include <csignal>

namespace yagi {

// The signals noted, each with its earlier disposition put back when the
// handlers go. One instance per dialog run; it notes nothing from before.
class InterruptHandlers {
 public:
  InterruptHandlers();
  ~InterruptHandlers();
  InterruptHandlers(const InterruptHandlers&) = delete;
  InterruptHandlers& operator=(const InterruptHandlers&) = delete;

 private:
  struct sigaction oldInt_ {};
  struct sigaction oldTerm_ {};
  struct sigaction oldHup_ {};
  struct sigaction oldPipe_ {};
};

// The signal noted while handlers were installed; 0 for none.
int PendingInterrupt();

// The status a program ends with after `signal`: 128 + its number.
inline int InterruptExitStatus(int signal) { return 128 + signal; }

// Waits `duration`, cut short when a signal is noted.
void WaitUnlessInterrupted(std::chrono::milliseconds duration);

}  // namespace yagi
