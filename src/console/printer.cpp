#include "console/printer.h"

namespace yagi {

std::optional<FileFault> Printer::Open(const std::string& path) {
  Close();
  if (auto fault = file_.Open(path, OutputFile::Mode::Append, Links::Refuse)) return fault;
  writer_.emplace(file_.stream(), ControlWriter::Device::Printer);
  return std::nullopt;
}

std::optional<FileFault> Printer::Close() {
  if (!writer_) return std::nullopt;
  writer_->Finish();
  writer_.reset();
  return file_.Close();
}

void CountLine(int& lineCount, ControlWriter& printer) {
  ++lineCount;
  if (lineCount > kLinesPerPage) {
    printer.Record("1");
    lineCount = 1;
  }
}

}  // namespace yagi
