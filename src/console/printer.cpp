#include "console/printer.h"

namespace yagi {

bool Printer::Open(const std::string& path) {
  Close();
  file_.open(path, std::ios::out | std::ios::app | std::ios::binary);
  if (!file_) return false;
  writer_.emplace(file_, ControlWriter::Device::Printer);
  return true;
}

void Printer::Close() {
  if (writer_) {
    writer_->Finish();
    writer_.reset();
  }
  if (file_.is_open()) file_.close();
}

void CountLine(int& lineCount, ControlWriter& printer) {
  ++lineCount;
  if (lineCount > kLinesPerPage) {
    printer.Record("1");
    lineCount = 1;
  }
}

}  // namespace yagi
