// The common frame of the fuzz targets that drive a whole program's dialog in
// process: the input bytes are what the user types (a leading Ctrl-D byte
// makes them come from a terminal instead of a pipe), the run starts each
// time in the same freshly laid-out scratch folder, and what must hold is
// checked after it:
// - the dialog returns, with status 0, once its input has ended, or earlier
//   only when the user quit (`quit` tells from the screen and the last line
//   the dialog read);
// - it ends its last line before returning (seen when the input is a pipe);
// - no figure printed is NaN or infinite (fuzz builds abort in the number
//   formatter when one reaches it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "console/console.h"
#include "scratch_folder.h"

namespace yagi::fuzz {

template <typename Run, typename Quit>
int RunDialog(const std::uint8_t* data, std::size_t size, Run run, Quit quit, const char* program) {
  static ScratchFolder scratch;
  scratch.Reset();
  std::string typed(reinterpret_cast<const char*>(data), size);
  ConsoleOptions options;
  if (!typed.empty() && typed[0] == '\x04') {
    options.InputIsTerminal = true;
    typed.erase(0, 1);
  }
  std::istringstream in(typed);
  std::ostringstream out;
  const int status = run(in, out, options);
  const std::string screen = out.str();
  // To read what a replayed input did: YAGI_FUZZ_SHOW=1 prints the screen.
  static const bool show = std::getenv("YAGI_FUZZ_SHOW") != nullptr;
  if (show) std::fwrite(screen.data(), 1, screen.size(), stderr);
  const auto fail = [&](const char* what) {
    std::fprintf(stderr, "%s: %s; the screen ends with:\n%s\n", program, what,
                 screen.substr(screen.size() > 2000 ? screen.size() - 2000 : 0).c_str());
    std::abort();
  };
  if (status != 0) fail("exit status not 0");
  // (At a terminal the user's Enter ends a prompt's line on the screen, not in
  // the program's output, so only a piped run shows every line end.)
  if (!options.InputIsTerminal && !screen.empty() && screen.back() != '\n' &&
      screen.back() != '\f') {
    fail("last line left open");
  }
  const bool inputEnded = in.rdbuf()->sgetc() == std::char_traits<char>::eof();
  if (!inputEnded) {
    // The last line the dialog read: what the user answered before it returned.
    const auto consumed =
        static_cast<std::size_t>(in.rdbuf()->pubseekoff(0, std::ios::cur, std::ios::in));
    const std::size_t end = consumed > 0 ? consumed - 1 : 0;
    const std::size_t start = end > 0 ? typed.rfind('\n', end - 1) : std::string::npos;
    const std::string lastTyped = typed.substr(start == std::string::npos ? 0 : start + 1,
                                               end - (start == std::string::npos ? 0 : start + 1));
    if (!quit(screen, lastTyped)) fail("returned before its input ended");
  }
  return 0;
}

}  // namespace yagi::fuzz
