#include "analyzer/dialog_services.h"

#include "analyzer/analyzer_state.h"
#include "console/reuse_question.h"

namespace yagi {

void NoDesignPath(Console& console) {
  console.Line(Indented(20, "USE #1 FIRST TO ENTER DATA!!"));
  console.Line(Indented(1, ""));
  console.Line(Indented(1, ""));
  console.Beep();
  console.ShortPause();
}

void BadNumberPath(Console& console) {
  console.Line(Indented(1, ""));
  console.Line(Indented(10, kCorrectNumber));
  console.Beep();
  console.ShortPause();
}

void CreateFileAskingReuse(Console& console, int indent, std::string& name, OutputFile& file) {
  for (;;) {
    // Exclusive creation leaves a file of that name as it was; it is opened
    // for writing, and so emptied, only once the user has said Y.
    if (!file.Open(FileNameToOpen(name), OutputFile::Mode::CreateNew)) return;
    if (AskReuseFileName(console, indent)) {
      if (!file.Open(FileNameToOpen(name), OutputFile::Mode::Replace)) return;
      console.Line(Indented(indent, "Cannot write to that file."));
    }
    console.Prompt(Indented(indent, "Enter new filename: "));
    console.ReadName(name, kAnalyzerFileNameLength);
  }
}

std::string ShownName(std::string_view fileName) {
  return std::string(fileName.substr(0, kMenuFileNameShown));
}

}  // namespace yagi
