// The printer: the text file PRN.TXT in the working directory. Every opening
// appends, as sheets pile up in a tray; a new-page record is a form feed.
// Records go through the same control-column writer as the screen.
#pragma once

#include <fstream>
#include <optional>
#include <string>

#include "console/control_writer.h"

namespace yagi {

inline constexpr const char* kPrinterFile = "PRN.TXT";
inline constexpr int kLinesPerPage = 57;

class Printer {
 public:
  Printer() = default;
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;
  ~Printer() { Close(); }

  // Opens the printer channel; false when the file cannot be opened.
  bool Open(const std::string& path = kPrinterFile);
  // Ends the open line and closes the channel; what was written stays.
  void Close();
  bool isOpen() const { return writer_.has_value(); }
  ControlWriter& writer() { return *writer_; }

 private:
  std::ofstream file_;
  std::optional<ControlWriter> writer_;
};

// Printer paging: one more record on the page; past 57 a new page starts and
// the count is 1 again.
void CountLine(int& lineCount, ControlWriter& printer);

}  // namespace yagi
