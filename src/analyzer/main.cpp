// sorvatik: the Yagi beam analyzer. Without arguments the interactive
// program; otherwise its command line.
#include "cli/cli_main.h"

int main(int argc, char** argv) { return yagi::SorvatikMain(argc, argv); }
