// The picture drawn in a terminal: every character cell holds a 2 x 4 grid of
// Unicode braille dots (U+2800..U+28FF), the 720 x 348 screen stretched over
// the cells given, and the picture's texts written as ordinary characters,
// one terminal cell each, from the cell where the first glyph's centre falls.
// A user on a remote shell thus sees the pattern without opening a file.
// FitBrailleArea picks the cells on which the picture keeps the screen's
// pixel aspect, so that the polar plot's rings come out round.
#pragma once

#include <string>
#include <vector>

#include "plots/picture.h"

namespace yagi {

struct BrailleArea {
  int Columns = 1;
  int Rows = 1;
};

// The largest area within columns x rows cells that shows the screen at its
// pixel aspect, taking a terminal cell to be twice as tall as wide (as the
// usual terminal fonts are): braille dots are then square, and the area is
// 2.76 times as many columns as rows.
BrailleArea FitBrailleArea(int columns, int rows);

// One UTF-8 string per cell row, top row first, trailing blanks dropped.
// The dots fill `columns` cells; a text may run on to the right of them up
// to `lineColumns` cells (no further than `columns` when 0 or less), and a
// text that would still run past that is moved left until it ends there.
// Characters of a text outside printable ASCII are shown as '?', so that no
// byte of a file name can move the cursor or break a character apart.
std::vector<std::string> RenderBraille(const Picture& picture, int columns, int rows,
                                       int lineColumns = 0);

}  // namespace yagi
