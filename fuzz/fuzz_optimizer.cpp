// The optimizer's whole dialog driven from arbitrary typed input (see
// dialog_target.h for what is checked).
#include <string>

#include "dialog_target.h"
#include "optimizer/optimizer_dialog.h"

// A run the user quit ends at a question offering Q, answered with a line
// that starts with Q or q.
bool Quit(const std::string& screen, const std::string& lastTyped) {
  const std::size_t question = screen.rfind("Q)? ");
  const std::size_t lineStart = screen.rfind('\n', screen.size() > 1 ? screen.size() - 2 : 0);
  const bool lastQuestion =
      question != std::string::npos && (lineStart == std::string::npos || question > lineStart);
  return lastQuestion && !lastTyped.empty() && (lastTyped[0] == 'q' || lastTyped[0] == 'Q');
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return yagi::fuzz::RunDialog(data, size, yagi::RunOptimizer, Quit, "fuzz_optimizer");
}
