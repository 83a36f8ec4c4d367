// Shared by the serve tests that hold the page's answers to the command
// line's: `sorvatik ARGS` run in the test's own process, its status and what
// it writes, so that the two faces are compared on the same design.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_parse.h"
#include "cli/cli_run.h"

namespace yagi::test {

// What `sorvatik ARGS` writes to standard output and standard error, and its
// status; a command line that does not parse has status -1 and its usage
// message as Err.
struct CliRun {
  int Status = -1;
  std::string Out;
  std::string Err;
};

inline CliRun Sorvatik(const std::vector<std::string>& args) {
  const CliParse parsed = ParseSorvatikArgs(args);
  CliRun run;
  if (parsed.What != CliParse::Outcome::Run) {
    run.Err = parsed.Text;
    return run;
  }
  std::ostringstream out;
  std::ostringstream err;
  run.Status = RunCliRequest(parsed.Request, out, err, false);
  run.Out = out.str();
  run.Err = err.str();
  return run;
}

}  // namespace yagi::test
