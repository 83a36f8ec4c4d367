#include "console/reuse_question.h"

#include "console/records.h"

namespace yagi {

bool AskReuseFileName(Console& console, int indent) {
  // End of input keeps the answer as it was: never a Y or an N, since either
  // would have ended the question, so the question is asked again.
  char answer = ' ';
  for (;;) {
    console.Prompt(Indented(indent, "That filename has been used: reuse it (Y/N)?"));
    console.ReadChar(answer);
    if (answer == 'Y' || answer == 'y') return true;
    if (answer == 'N' || answer == 'n') return false;
  }
}

}  // namespace yagi
