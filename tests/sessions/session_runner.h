// Runs one program on one typed session, the way a user's shell would: in a
// scratch folder of its own, standard input from a file, standard output and
// standard error captured, and a time limit after which the run counts as
// hung and is killed.
#pragma once

#include <filesystem>
#include <string>

namespace yagi::sessions {

struct RunResult {
  bool hung = false;
  bool exited = false;  // false: killed by a signal (see `signal`)
  int status = -1;
  int signal = 0;
  std::string out;
  std::string err;
};

RunResult RunProgram(const std::string& program, const std::filesystem::path& workDir,
                     const std::string& typed, int limitSeconds);

}  // namespace yagi::sessions
