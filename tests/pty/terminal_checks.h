// What the terminal tests ask of a session, with the screen's last bytes in
// the failure message so that a failed wait shows where the dialog stood.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "pty/pty_session.h"

namespace yagi::pty {

// The screen's tail with the control bytes made visible.
inline std::string ShownTail(const std::string& screen, std::size_t bytes = 700) {
  const std::string tail = screen.size() > bytes ? screen.substr(screen.size() - bytes) : screen;
  std::string shown;
  for (const char c : tail) {
    if (c == '\r') {
      shown += "\\r";
    } else if (c == '\n') {
      shown += "\\n\n";
    } else if (c == '\x1b') {
      shown += "\\e";
    } else if (c == '\a') {
      shown += "\\a";
    } else if (c == '\f') {
      shown += "\\f";
    } else {
      shown += c;
    }
  }
  return shown;
}

inline ::testing::AssertionResult Reached(PtySession& s, std::string_view text) {
  if (s.WaitFor(text)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the screen never showed \"" << text << "\"; it ends:\n"
                                       << ShownTail(s.screen());
}

// Waits for `prompt`, then types `line` and Enter.
inline ::testing::AssertionResult Answer(PtySession& s, std::string_view prompt,
                                         std::string_view line) {
  auto reached = Reached(s, prompt);
  if (reached) s.Type(line);
  return reached;
}

// A sanitizer build stops at its first report; the report goes to the
// terminal like everything else.
inline bool SanitizerSpoke(const std::string& screen) {
  return screen.find("Sanitizer") != std::string::npos ||
         screen.find("runtime error") != std::string::npos;
}

}  // namespace yagi::pty
