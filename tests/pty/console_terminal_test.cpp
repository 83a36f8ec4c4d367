// The console's reads at a terminal, through a C stream as std::cin reads
// when it shares stdin's buffer: a C stream that has seen end of file keeps
// answering it, so each Ctrl-D must be forgotten once it has been read.
#include <gtest/gtest.h>
#include <unistd.h>
#if __has_include(<pty.h>)
#include <pty.h>
#else
#include <util.h>
#endif

#include <cstdio>
#include <sstream>
#include <streambuf>
#include <string>

#include "console/console.h"

namespace yagi {
namespace {

// Reads a C stream character by character, as the standard streams do while
// they are synchronised with C stdio.
class CStreamBuf : public std::streambuf {
 public:
  explicit CStreamBuf(std::FILE* file) : file_(file) {}

 protected:
  int_type underflow() override {
    const int c = std::getc(file_);
    if (c == EOF) return traits_type::eof();
    std::ungetc(c, file_);
    return c;
  }
  int_type uflow() override {
    const int c = std::getc(file_);
    return c == EOF ? traits_type::eof() : c;
  }

 private:
  std::FILE* file_;
};

// A pseudo-terminal in its usual line mode; what is written to `master` is
// typed, and the console reads the terminal side through a C stream.
struct TerminalInput {
  TerminalInput() {
    int slave = -1;
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) == 0) file = ::fdopen(slave, "r");
  }
  ~TerminalInput() {
    if (file != nullptr) std::fclose(file);
    if (master >= 0) ::close(master);
  }
  void Type(const std::string& keys) const {
    ASSERT_EQ(::write(master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }
  int master = -1;
  std::FILE* file = nullptr;
};

// A console reading the terminal side, writing its screen to `out`.
class ConsoleAtATerminalTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(terminal.file, nullptr); }

  ConsoleOptions AtTheTerminal() const {
    ConsoleOptions options;
    options.InputIsTerminal = true;
    options.InputFile = terminal.file;
    return options;
  }

  TerminalInput terminal;
  CStreamBuf buf{terminal.file};
  std::istream in{&buf};
  std::ostringstream out;
  Console console{in, out, AtTheTerminal()};
};

TEST_F(ConsoleAtATerminalTest, EachCtrlDIsOneEndOfInputAndTheNextLineIsRead) {
  // Typed before the reads: the terminal keeps the lines, Ctrl-D included.
  terminal.Type(
      "7\r\x04\x04"
      "8\r");
  std::int32_t n = 0;
  console.Prompt(" First? ");
  EXPECT_EQ(console.ReadInt(n), ReadStatus::Good);
  EXPECT_EQ(n, 7);
  console.Prompt(" Second? ");
  EXPECT_EQ(console.ReadInt(n), ReadStatus::EndOfInput);
  EXPECT_EQ(n, 7);
  console.Prompt(" Third? ");
  EXPECT_EQ(console.ReadInt(n), ReadStatus::EndOfInput);
  console.Prompt(" Fourth? ");
  EXPECT_EQ(console.ReadInt(n), ReadStatus::Good);
  EXPECT_EQ(n, 8);
  console.Finish();
  // The terminal echoes typed lines itself; the line a Ctrl-D leaves open is
  // ended by the console.
  EXPECT_EQ(out.str(), "First? Second? \nThird? \nFourth? ");
}

// Text ended by Ctrl-D instead of Enter is taken once a second Ctrl-D ends
// the line; the terminal echoed no line end, so the console writes it.
TEST_F(ConsoleAtATerminalTest, TextEndedByCtrlDIsAnAnswerOnALineOfItsOwn) {
  terminal.Type(
      "14\x04\x04"
      "3\r");
  float f = 0.0F;
  console.Prompt(" Edge? ");
  EXPECT_EQ(console.ReadReal(f), ReadStatus::Good);
  EXPECT_EQ(f, 14.0F);
  console.Line(" next");
  console.Prompt(" Count? ");
  std::int32_t n = 0;
  EXPECT_EQ(console.ReadInt(n), ReadStatus::Good);
  EXPECT_EQ(n, 3);
  console.Finish();
  EXPECT_EQ(out.str(), "Edge? \nnext\nCount? ");
}

}  // namespace
}  // namespace yagi
