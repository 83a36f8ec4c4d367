// One program run as a shell would run it in a pipeline: standard input a
// pipe the test writes to and keeps open (so the program waits for more, as
// at a keyboard), standard output and standard error pipes the test reads.
// The test can signal the program, or close its end of standard output as a
// reader that goes away would.
//
// Nothing here can hang a test: every wait has a time limit, and a program
// still running when the object goes is killed.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace yagi::interrupts {

using std::chrono::milliseconds;

inline constexpr milliseconds kLongWait{60000};  // sanitizer builds are slow

// How a program ended.
struct Ending {
  bool Exited = false;  // false: killed by a signal
  int Status = -1;      // the exit status when Exited
  int Signal = 0;       // the signal that killed it otherwise
};

class ChildProcess {
 public:
  ChildProcess(const std::string& program, const std::vector<std::string>& args,
               const std::filesystem::path& workDir);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }

  // Bytes to standard input, as typed.
  void Type(std::string_view text);
  // The test stops reading standard output and closes its end.
  void CloseOutput();

  // Reads the program's output until `done` holds; false when `limit` runs
  // out or the program ends first.
  bool WaitUntil(const std::function<bool()>& done, milliseconds limit = kLongWait);
  void Signal(int signal);
  // How the program ended, once it has within `limit`; std::nullopt when it
  // had to be killed.
  std::optional<Ending> WaitEnd(milliseconds limit = kLongWait);

  const std::string& out() const { return out_; }
  const std::string& err() const { return err_; }

 private:
  void Drain(milliseconds limit);
  bool Reaped();

  pid_t pid_ = -1;
  int in_ = -1;
  int outFd_ = -1;
  int errFd_ = -1;
  std::optional<Ending> ending_;
  std::string out_;
  std::string err_;
};

}  // namespace yagi::interrupts
