// The console's line discipline and its reads with their status.
#include "console/console.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "console/printer.h"
#include "console/records.h"

namespace yagi {
namespace {

struct Session {
  explicit Session(std::string input) : in(std::move(input)), console(in, out) {}
  std::istringstream in;
  std::ostringstream out;
  Console console;
};

TEST(ControlWriterTest, LazyNewlineAndControlCharacters) {
  std::ostringstream out;
  ControlWriter w(out, ControlWriter::Device::Screen);
  w.Record(" first");
  w.Record("0second");  // one empty line first
  w.Record("+third");   // over the same line
  w.Record("xfourth");  // unknown control: like a blank
  w.Record("");         // an empty line
  w.Record("1page");    // a new page on the screen is like '0'
  w.Finish();
  EXPECT_EQ(out.str(), "first\n\nsecond\rthird\nfourth\n\n\npage\n");
}

TEST(ControlWriterTest, RecordAfterPromptContinuesItsLineShowingTheControlCharacter) {
  std::ostringstream out;
  ControlWriter w(out, ControlWriter::Device::Screen);
  w.Prompt(" Choose: ");
  w.Record(" 5 MHz");
  w.Record(" next");
  w.Finish();
  EXPECT_EQ(out.str(), "Choose:  5 MHz\nnext\n");
}

TEST(ControlWriterTest, PrinterNewPageIsAFormFeed) {
  std::ostringstream out;
  ControlWriter w(out, ControlWriter::Device::Printer);
  w.Record(" one");
  w.Record("1");
  w.Record(" two");
  w.Record("1head");
  w.Finish();
  EXPECT_EQ(out.str(), "one\n\ftwo\n\fhead\n");
}

// A record's text never carries a control character to the terminal or the
// printer, whichever way it is written; the writer's own line ends, page
// breaks and control bytes are untouched.
TEST(ControlWriterTest, ControlCharactersInTextShowAsQuestionMarks) {
  for (const auto device : {ControlWriter::Device::Screen, ControlWriter::Device::Printer}) {
    std::ostringstream out;
    ControlWriter w(out, device);
    w.Record(" File in Use: \x1b[2Jx.yag");
    w.Prompt(" Label \a? ");
    w.Record(" \x1b]0;t\x07");  // after the prompt: its first character shows too
    w.Raw("raw\r\x7f");
    w.Record("1\x0c");
    w.Control("\a");
    w.Finish();
    const std::string page = device == ControlWriter::Device::Printer ? "\f" : "\n";
    EXPECT_EQ(out.str(), "File in Use: ?[2Jx.yag\nLabel ??  ?]0;t?\nraw??\n" + page + "?\a\n");
  }
}

// A piped run echoes each line read; a line from a file with control
// characters in it is echoed with '?' for them, and read as it was typed.
TEST(ConsoleReadTest, EchoShowsControlCharactersAsQuestionMarks) {
  Session s("a\x1b[2Jb\x07\r\n");
  s.console.Prompt(" Name: ");
  std::string name;
  EXPECT_EQ(s.console.ReadName(name, 32), ReadStatus::Good);
  s.console.Finish();
  EXPECT_EQ(name, "a\x1b[2Jb\x07");
  EXPECT_EQ(s.out.str(), "Name: a?[2Jb?\n");
}

// The indent counts the control column: the screen shows one blank fewer,
// and an indent below 1 still leaves the control column in front.
TEST(IndentedTest, IndentCountsTheControlColumn) {
  struct Case {
    int indent;
    std::string_view text;
    std::string record;
    std::string shown;
  };
  const Case cases[] = {
      {5, "Choose:", "     Choose:", "    Choose:\n"},
      {1, "Top", " Top", "Top\n"},
      {2, "", "  ", " \n"},
      {1, "", " ", "\n"},
      {0, "x", " x", "x\n"},
      {-3, "x", " x", "x\n"},
      {11, "Enter new filename: ", "           Enter new filename: ",
       "          Enter new filename: \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.indent);
    const std::string record = Indented(c.indent, c.text);
    EXPECT_EQ(record, c.record);
    std::ostringstream out;
    ControlWriter w(out, ControlWriter::Device::Screen);
    w.Record(record);
    w.Finish();
    EXPECT_EQ(out.str(), c.shown);
  }
}

TEST(CountLineTest, PageBreaksAfterFiftySevenRecords) {
  std::ostringstream out;
  ControlWriter w(out, ControlWriter::Device::Printer);
  int count = 1;
  for (int i = 0; i < 56; ++i) {
    w.Record(" x");
    CountLine(count, w);
  }
  EXPECT_EQ(count, 57);
  EXPECT_EQ(out.str().find('\f'), std::string::npos);
  w.Record(" x");
  CountLine(count, w);
  EXPECT_EQ(count, 1);
  w.Finish();
  EXPECT_EQ(out.str().back(), '\f');
}

TEST(ConsoleReadTest, EchoesEachLineReadWhenInputIsNotATerminal) {
  Session s("2\n");
  s.console.Prompt(" Choose:  ");
  std::int32_t v = 0;
  EXPECT_EQ(s.console.ReadInt(v), ReadStatus::Good);
  s.console.Line(" after");
  s.console.Finish();
  EXPECT_EQ(v, 2);
  EXPECT_EQ(s.out.str(), "Choose:  2\nafter\n");
}

TEST(ConsoleReadTest, EmptyLinesAreNoAnswerAndItemsMaySpreadOverLines) {
  Session s("\n  \n14.0\n\n14.1, 0.04 ignored words\n");
  float v[3] = {0, 0, 0};
  EXPECT_EQ(s.console.ReadReals(v), ReadStatus::Good);
  EXPECT_FLOAT_EQ(v[0], 14.0F);
  EXPECT_FLOAT_EQ(v[1], 14.1F);
  EXPECT_FLOAT_EQ(v[2], 0.04F);
}

TEST(ConsoleReadTest, BadAndEndOfInputKeepTheValues) {
  Session s("x\n\x1A\n1 2 x\n\r\n7\r\n");
  std::int32_t n = 3;
  EXPECT_EQ(s.console.ReadInt(n), ReadStatus::Bad);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(s.console.ReadInt(n), ReadStatus::EndOfInput);
  EXPECT_EQ(n, 3);
  float v[3] = {9, 9, 9};
  EXPECT_EQ(s.console.ReadReals(v), ReadStatus::Bad);
  EXPECT_EQ(v[0], 9.0F);
  EXPECT_EQ(s.console.ReadInt(n), ReadStatus::Good);  // CR LF line end; blank line skipped
  EXPECT_EQ(n, 7);
}

TEST(ConsoleReadTest, OneCharacterAnswersAndNames) {
  Session s("yes\n\n\x1A\nA-very-long-file-name-beyond-the-field.yag\n");
  char c = 'q';
  EXPECT_EQ(s.console.ReadChar(c), ReadStatus::Good);
  EXPECT_EQ(c, 'y');
  EXPECT_EQ(s.console.ReadChar(c), ReadStatus::Good);
  EXPECT_EQ(c, ' ');
  EXPECT_EQ(s.console.ReadChar(c), ReadStatus::EndOfInput);
  EXPECT_EQ(c, ' ');
  std::string name = "old";
  EXPECT_EQ(s.console.ReadName(name, 32), ReadStatus::Good);
  EXPECT_EQ(name, "A-very-long-file-name-beyond-the");
}

TEST(ConsoleReadTest, ExhaustedInputThrowsEveryTime) {
  Session s("1\n");
  std::int32_t n = 0;
  EXPECT_EQ(s.console.ReadInt(n), ReadStatus::Good);
  EXPECT_THROW(s.console.ReadInt(n), InputExhausted);
  EXPECT_THROW(s.console.ReadLine(), InputExhausted);
  // A last line without a line end is still a line.
  Session t("5");
  EXPECT_EQ(t.console.ReadInt(n), ReadStatus::Good);
  EXPECT_EQ(n, 5);
}

// Input that ends once for every empty entry of `script` and gives the text
// of the others, like a terminal where Ctrl-D is pressed between lines.
class ScriptedInput : public std::streambuf {
 public:
  explicit ScriptedInput(std::vector<std::optional<std::string>> script)
      : script_(std::move(script)) {}

 protected:
  int_type underflow() override {
    if (next_ == script_.size()) return traits_type::eof();
    std::optional<std::string>& piece = script_[next_++];
    if (!piece) return traits_type::eof();
    setg(piece->data(), piece->data(), piece->data() + piece->size());
    return traits_type::to_int_type(*gptr());
  }

 private:
  std::vector<std::optional<std::string>> script_;
  std::size_t next_ = 0;
};

// At a terminal an end of input is survived 49 times in a row; the 50th
// means the terminal is gone. A line read in between starts the count again.
TEST(ConsoleReadTest, ATerminalEndingFiftyTimesInARowIsExhausted) {
  std::vector<std::optional<std::string>> script(49, std::nullopt);
  script.emplace_back("7\n");
  script.insert(script.end(), 50, std::nullopt);
  ScriptedInput input(std::move(script));
  std::istream in(&input);
  std::ostringstream out;
  Console console(in, out, ConsoleOptions{.InputIsTerminal = true});
  std::int32_t n = 3;
  for (int i = 1; i <= 49; ++i) {
    ASSERT_EQ(console.ReadInt(n), ReadStatus::EndOfInput) << "end " << i;
  }
  EXPECT_EQ(n, 3);
  EXPECT_EQ(console.ReadInt(n), ReadStatus::Good);
  EXPECT_EQ(n, 7);
  for (int i = 1; i <= 49; ++i) {
    ASSERT_EQ(console.ReadInt(n), ReadStatus::EndOfInput) << "end " << i << " after the line";
  }
  EXPECT_THROW(console.ReadInt(n), InputExhausted);
}

TEST(ConsoleReadTest, VeryLongLinesAreCut) {
  Session s(std::string(100000, '7') + "\n");
  const auto line = s.console.ReadLine();
  ASSERT_TRUE(line.has_value());
  EXPECT_EQ(line->size(), Console::kMaxLineLength);
}

TEST(ConsoleScreenTest, ClearingInAPipeIsAFormFeedAfterTheOpenLine) {
  Session s("");
  s.console.Line(" text");
  s.console.ClearScreen();
  s.console.Line(" ");
  s.console.Line(" top");
  s.console.Beep();
  s.console.Finish();
  EXPECT_EQ(s.out.str(), "text\n\f\ntop\a\n");
}

}  // namespace
}  // namespace yagi
