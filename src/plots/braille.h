// The picture drawn in a terminal: every character cell holds a 2 x 4 grid of
// Unicode braille dots (U+2800..U+28FF), the 720 x 348 screen stretched over
// the cells given, and the picture's texts written as ordinary characters,
// one terminal cell each, from the cell where the first glyph's centre falls.
// A user on a remote shell thus sees the pattern without opening a file.
#pragma once

#include <string>
#include <vector>

#include "plots/picture.h"

namespace yagi {

struct TerminalSize {
  int Columns = 80;
  int Rows = 24;
};

// The size of the terminal on file descriptor fd; 80 x 24 when it cannot be
// asked (not a terminal, or a terminal that reports 0).
TerminalSize QueryTerminalSize(int fd);

// One UTF-8 string per cell row, top row first, trailing blanks dropped.
// Characters of a text outside printable ASCII are shown as '?', so that no
// byte of a file name can move the cursor or break a character apart.
std::vector<std::string> RenderBraille(const Picture& picture, int columns, int rows);

}  // namespace yagi
