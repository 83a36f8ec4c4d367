// Small dialog services every analyzer dialog shares: the paths that end a
// dialog at the main menu, the creation of a file under a name that may be
// taken, and the name shown in the menus.
#pragma once

#include <string>
#include <string_view>

#include "console/console.h"
#include "console/records.h"
#include "design/file_channel.h"

namespace yagi {

// "USE #1 FIRST TO ENTER DATA!!", a beep and the pause; the caller then
// returns to the main menu.
void NoDesignPath(Console& console);
// "Enter correct number, please!", a beep and the pause; the caller then
// returns to the main menu.
void BadNumberPath(Console& console);

// Opens `file` as a new file named `name`. When the name is taken the user
// is asked whether to reuse it: Y replaces the old contents; N, or a file
// that cannot be written, asks for another name, and so on until a file is
// open. `name` ends as the name it was opened under. The
// questions are set in by `indent`.
void CreateFileAskingReuse(Console& console, int indent, std::string& name, OutputFile& file);

// The first characters of a file name, as the menus show it.
std::string ShownName(std::string_view fileName);

}  // namespace yagi
