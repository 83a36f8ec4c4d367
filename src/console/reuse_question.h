// The question both programs ask before a file that already exists is written
// over. Only a deliberate Y reuses the name: a bare Enter, a slip of another
// key or an end of input asks again, so that no default ever destroys a file.
#pragma once

#include "console/console.h"

namespace yagi {

// "That filename has been used: reuse it (Y/N)?", set in by `indent`, until
// the answer is Y or y (true: the file may be replaced) or N or n (false: the
// caller asks for another name).
bool AskReuseFileName(Console& console, int indent);

}  // namespace yagi
