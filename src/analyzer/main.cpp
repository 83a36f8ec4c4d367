// sorvatik: the Yagi beam analyzer.
#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "analyzer/analyzer.h"

int main() {
  std::ios::sync_with_stdio(false);
  yagi::ConsoleOptions options;
  options.InputIsTerminal = ::isatty(0) == 1;
  options.OutputIsTerminal = ::isatty(1) == 1;
  if (options.OutputIsTerminal) options.TerminalFd = 1;
  options.InputFile = stdin;
  return yagi::RunAnalyzer(std::cin, std::cout, options);
}
