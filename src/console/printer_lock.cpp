#include "console/printer_lock.h"

#include <fcntl.h>

#include <cerrno>
#include <optional>

#include "console/interrupts.h"
#include "console/records.h"

namespace yagi {

namespace {

constexpr std::chrono::milliseconds kLockRetry{50};

// True when the lock is held, false while another holds it; nothing when
// the file cannot be locked at all.
std::optional<bool> TryLock(int fd) {
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  whole.l_start = 0;
  whole.l_len = 0;  // to the end, however far the file grows
  for (;;) {
    if (::fcntl(fd, F_SETLK, &whole) == 0) return true;
    if (errno == EINTR) continue;
    if (errno == EACCES || errno == EAGAIN) return false;
    return std::nullopt;
  }
}

}  // namespace

void TakePrinter(Console& console, Printer& printer) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  bool told = false;
  try {
    for (;;) {
      const std::optional<bool> locked = TryLock(printer.file().fd());
      if (!locked || *locked) return;
      if (!told && Clock::now() - start > kPrinterPatience) {
        console.Line(Indented(5, "Waiting for the printer..."));
        console.screen().Flush();
        told = true;
      }
      WaitUnlessInterrupted(kLockRetry);
      console.CheckInterrupted();
    }
  } catch (...) {
    // Not a byte of this report has gone to the printer: not even the page
    // break that closes a report.
    printer.Close();
    throw;
  }
}

}  // namespace yagi
