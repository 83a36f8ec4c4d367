// ZANDRIL, the Yagi optimizer: the dialog on the process's own console.
#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "optimizer/optimizer_dialog.h"

int main() {
  std::ios::sync_with_stdio(false);
  yagi::ConsoleOptions options;
  options.InputIsTerminal = ::isatty(0) == 1;
  options.OutputIsTerminal = ::isatty(1) == 1;
  options.InputFile = stdin;
  return yagi::RunOptimizer(std::cin, std::cout, options);
}
