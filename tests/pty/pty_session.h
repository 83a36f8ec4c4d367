// One program run on a pseudo-terminal, as a user at a terminal would meet
// it: the program's standard input, output and error are the terminal (with
// its echo, its line editing and its Ctrl-D), the window has a fixed size and
// TERM is set. The test types lines, sends Ctrl-D, waits for text to appear
// on the screen and reads back every byte the program wrote.
//
// Nothing here can hang a test: every wait has a time limit, and a program
// still running when the session ends (or when a wait for its end runs out)
// is killed.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace yagi::pty {

using std::chrono::milliseconds;

inline constexpr milliseconds kDefaultWait{20000};  // sanitizer builds are slow

struct PtyWindow {
  int Columns = 80;
  int Rows = 24;
  std::string Term = "xterm";
};

class PtySession {
 public:
  // Starts `program` (no arguments) in `workDir` on a new pseudo-terminal.
  PtySession(const std::string& program, const std::filesystem::path& workDir,
             const PtyWindow& window = {});
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  bool started() const { return pid_ > 0; }

  // Keys as typed: a line and Enter, Ctrl-D alone, or any bytes.
  void Type(std::string_view line);
  void SendCtrlD();
  void Send(std::string_view bytes);

  // Waits until `text` shows on the screen after the end of the text last
  // waited for, and moves that mark past it. False when the time runs out or
  // the program closes its terminal first.
  bool WaitFor(std::string_view text, milliseconds limit = kDefaultWait);
  // Reads what the program writes during `quiet`: afterwards screen() holds
  // everything it wrote in reply to what it was given.
  void Settle(milliseconds quiet);

  // Every byte the program has written so far (the terminal turns its line
  // ends into CR LF and adds the echo of what was typed).
  const std::string& screen() const { return screen_; }
  // Where the last text waited for ends in screen().
  std::size_t mark() const { return mark_; }
  std::string Since(std::size_t from) const { return screen_.substr(from); }

  // True while the program has not ended.
  bool Running();
  // The exit status once the program has ended by itself within `limit`;
  // std::nullopt when it was killed by a signal or had to be killed.
  std::optional<int> WaitExit(milliseconds limit = kDefaultWait);

 private:
  // Reads what is there, waiting at most `limit` for the first byte.
  void ReadSome(milliseconds limit);
  void Reap(int wstatus);

  pid_t pid_ = -1;
  int master_ = -1;
  bool terminalClosed_ = false;  // the program has closed its side
  bool reaped_ = false;
  std::optional<int> exitStatus_;
  std::string screen_;
  std::size_t mark_ = 0;
};

}  // namespace yagi::pty
