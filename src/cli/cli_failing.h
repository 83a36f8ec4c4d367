// Every error line of a sorvatik command: one line on standard error,
// written after everything on standard output, named after the command.
#pragma once

#include <ostream>
#include <string>

#include "numbers/safe_text.h"

namespace yagi {

class Failing {
 public:
  Failing(std::ostream& out, std::ostream& err, const char* command)
      : out_(out), err_(err), command_(command) {}
  // Writes the line and gives `status` back, for `return fail(status, why)`.
  // A message may quote a file's name or bytes: a control among them shows
  // as '?', so that no file can drive the terminal the line is read at.
  int operator()(int status, const std::string& message) const {
    out_.flush();
    err_ << "sorvatik " << command_ << ": ";
    WriteSafeText(err_, message);
    err_ << '\n' << std::flush;
    return status;
  }

  // A plain warning: the command goes on; the line says so.
  void Warn(const std::string& message) const {
    err_ << "sorvatik " << command_ << ": warning: ";
    WriteSafeText(err_, message);
    err_ << '\n' << std::flush;
  }

 private:
  std::ostream& out_;
  std::ostream& err_;
  const char* command_;
};

}  // namespace yagi
