// ZANDRIL, the Yagi optimizer: the dialog on the process's own console, its
// first question answered by a design file named on the command line.
#include "cli/cli_main.h"

int main(int argc, char** argv) { return yagi::ZandrilMain(argc, argv); }
