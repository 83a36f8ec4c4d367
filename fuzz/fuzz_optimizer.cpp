// The optimizer's whole dialog driven from arbitrary typed input (see
// dialog_target.h for what is checked).
#include <string>

#include "dialog_target.h"
#include "optimizer/optimizer_dialog.h"

// The other way out: an empty name at the file prompt, the screen ending
// with that prompt and its answer. The name is the line cut to 25
// characters, trailing blanks no part of it; an end of input there keeps the
// name it had, empty only while no name has been given.
bool LeftAtFilePrompt(const std::string& screen, const std::string& lastTyped) {
  const std::string prompt = "Enter existing disk filename for yagi data:  ";
  const std::size_t at = screen.rfind(prompt);
  if (at == std::string::npos) return false;
  std::string typed = lastTyped;
  if (!typed.empty() && typed.back() == '\r') typed.pop_back();
  const bool endOfInput = typed == "\x1a";
  const std::string echo = endOfInput ? "^Z" : typed;
  // Through a pipe the answer is echoed; at a terminal the screen ends with
  // the prompt.
  const std::string after = screen.substr(at + prompt.size());
  if (!after.empty() && after != echo + "\n") return false;
  if (endOfInput) return screen.find(prompt) == at;
  return typed.substr(0, 25).find_first_not_of(' ') == std::string::npos;
}

// A run the user quit ends at a question offering Q, answered with a line
// that starts with Q or q, or at the file prompt given an empty name.
bool Quit(const std::string& screen, const std::string& lastTyped) {
  if (LeftAtFilePrompt(screen, lastTyped)) return true;
  const std::size_t question = screen.rfind("Q)? ");
  const std::size_t lineStart = screen.rfind('\n', screen.size() > 1 ? screen.size() - 2 : 0);
  const bool lastQuestion =
      question != std::string::npos && (lineStart == std::string::npos || question > lineStart);
  return lastQuestion && !lastTyped.empty() && (lastTyped[0] == 'q' || lastTyped[0] == 'Q');
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return yagi::fuzz::RunDialog(data, size, yagi::RunOptimizer, Quit, "fuzz_optimizer");
}
