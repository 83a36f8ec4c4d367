// The analyzer's whole dialog driven from arbitrary typed input (see
// dialog_target.h for what is checked).
#include "analyzer/analyzer.h"
#include "dialog_target.h"

// Quitting clears the screen last: a form feed through a pipe.
bool Quit(const std::string& screen, const std::string& /*lastTyped*/) {
  return !screen.empty() && screen.back() == '\f';
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return yagi::fuzz::RunDialog(data, size, yagi::RunAnalyzer, Quit, "fuzz_analyzer");
}
