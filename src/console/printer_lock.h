// One report at a time on the printer. Two analyzers printing into the same
// printer file would interleave their lines, so that a point's frequency
// line could be followed by another antenna's impedance. A report takes the
// printer with an advisory lock on the printer file (fcntl, the whole file,
// for writing) before its first line and keeps it until the channel closes.
// A second analyzer waits for the lock, saying once on its screen that it
// does when the wait lasts more than a moment.
#pragma once

#include <chrono>

#include "console/console.h"
#include "console/printer.h"

namespace yagi {

// How long a wait goes unremarked.
inline constexpr std::chrono::milliseconds kPrinterPatience{500};

// Waits until `printer` (open) is this report's alone. An interruption during
// the wait closes the channel without writing anything to it (the file is
// another report's meanwhile) and unwinds. A file system that keeps no locks
// is printed on without one.
void TakePrinter(Console& console, Printer& printer);

}  // namespace yagi
