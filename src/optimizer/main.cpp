// ZANDRIL, the Yagi optimizer: the dialog on the process's own console.
#include <unistd.h>

#include <iostream>

#include "optimizer/optimizer_dialog.h"

int main() {
  const yagi::ConsoleOptions options{isatty(0) == 1, isatty(1) == 1};
  return yagi::RunOptimizer(std::cin, std::cout, options);
}
