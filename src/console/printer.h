// The printer: the text file PRN.TXT in the working directory. Every opening
// appends, as sheets pile up in a tray; a new-page record is a form feed.
// Records go through the same control-column writer as the screen, into a
// checked output file that grows by whole lines. The name is the program's
// own, so a link planted there is not followed, and a name that is not a
// regular file (a named pipe, a device) is refused without waiting on it.
#pragma once

#include <optional>
#include <string>

#include "console/control_writer.h"
#include "design/file_channel.h"

namespace yagi {

inline constexpr const char* kPrinterFile = "PRN.TXT";
inline constexpr int kLinesPerPage = 57;

class Printer {
 public:
  Printer() = default;
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;
  ~Printer() { Close(); }

  // Opens the printer channel; nothing when it is open, else why not.
  std::optional<FileFault> Open(const std::string& path = kPrinterFile);
  // Ends the open line and closes the channel; what was written stays. The
  // file's first fault, if a write or the close failed.
  std::optional<FileFault> Close();
  bool isOpen() const { return writer_.has_value(); }
  // The first failed write since the channel was opened.
  const std::optional<FileFault>& fault() const { return file_.fault(); }
  ControlWriter& writer() { return *writer_; }
  // The file itself (for a lock on it).
  OutputFile& file() { return file_; }

 private:
  OutputFile file_;
  std::optional<ControlWriter> writer_;
};

// Printer paging: one more record on the page; past 57 a new page starts and
// the count is 1 again.
void CountLine(int& lineCount, ControlWriter& printer);

}  // namespace yagi
