// The size of the terminal the screen is on, in character cells, for output
// that fills the screen (a picture drawn in braille).
#pragma once

namespace yagi {

struct TerminalSize {
  int Columns = 80;
  int Rows = 24;
};

// The size of the terminal on file descriptor fd; 80 x 24 when it cannot be
// asked (no descriptor, not a terminal, or a terminal that reports 0).
TerminalSize QueryTerminalSize(int fd);

}  // namespace yagi
