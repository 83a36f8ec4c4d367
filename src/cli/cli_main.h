// The two programs' command lines: the analyzer's commands run once and
// write tables (exit status 0, 2 usage, 3 design file, 4 refused by the
// model); without arguments, or with a design file alone, each program is
// its interactive dialog.
#pragma once

#include <ostream>

#include "cli/cli_request.h"

namespace yagi {

// Runs one command. The table goes to `out`; a progress bar may go to `err`
// when `errIsTerminal`; an error is one line on `err`, written after
// everything on `out`.
int RunCliRequest(const CliRequest& request, std::ostream& out, std::ostream& err,
                  bool errIsTerminal);

// The whole `main` of each program, on the process's standard streams.
int SorvatikMain(int argc, char** argv);
int ZandrilMain(int argc, char** argv);

}  // namespace yagi
