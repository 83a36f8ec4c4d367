// Small dialog services every analyzer dialog shares: the paths that end a
// dialog at the main menu, and the text helpers for indented records.
#pragma once

#include <string>
#include <string_view>

#include "console/console.h"

namespace yagi {

// A record with `indent` blanks in front of its text. The first of them is the
// control column, so indent 5 shows four blanks and indent 1 starts the text
// in the first screen column.
std::string Indented(int indent, std::string_view text);

// "USE #1 FIRST TO ENTER DATA!!", a beep and the pause; the caller then
// returns to the main menu.
void NoDesignPath(Console& console);
// "Enter correct number, please!", a beep and the pause; the caller then
// returns to the main menu.
void BadNumberPath(Console& console);

// The first characters of a file name, as the menus show it.
std::string ShownName(std::string_view fileName);

}  // namespace yagi
