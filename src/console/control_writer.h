// Records with a carriage-control character, realised with a lazy newline: a
// record never ends its own line, the next record (or Finish) does. The same
// writer serves the screen and the printer; they differ only in what a
// new-page record does.
//
//   ' ' (and any unknown character)  new line, then the text
//   '0'                              one empty line, then the text
//   '1'                              new page: a form feed on the printer,
//                                    like '0' on the screen
//   '+'                              carriage return, text over the line
//
// A prompt leaves the cursor after its text. A record written right after a
// prompt, with no read in between, continues the prompt's line and shows its
// first character.
//
// The text of a record, a prompt or a raw line never carries a control
// character: any that it holds (from a label or a name read from a file) is
// shown as '?'. Only Control writes bytes as they are.
#pragma once

#include <ostream>
#include <string_view>

namespace yagi {

class ControlWriter {
 public:
  enum class Device { Screen, Printer };

  ControlWriter(std::ostream& out, Device device) : out_(&out), device_(device) {}

  // One record: control character first, then the text.
  void Record(std::string_view record);
  // A record that leaves the cursor after its text for an answer.
  void Prompt(std::string_view record);
  // A line written without a control column: every character shows.
  void Raw(std::string_view text);
  // The user's Enter ended the open line (a read followed).
  void LineEndedByInput();
  // Nothing open any more: the screen was cleared.
  void ScreenCleared();
  // Ends the open line, if any.
  void Finish();
  // Writes bytes that do not take part in the line discipline (a beep).
  void Control(std::string_view bytes);
  void Flush() { out_->flush(); }

  bool lineOpen() const { return lineOpen_; }
  std::ostream& stream() { return *out_; }

 private:
  void Text(std::string_view text);
  std::ostream* out_;
  Device device_;
  bool lineOpen_ = false;
  bool afterPrompt_ = false;
};

}  // namespace yagi
