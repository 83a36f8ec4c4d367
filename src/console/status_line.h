// A line of status on a terminal for work that takes a while, redrawn in
// place: it appears only when its stream is a terminal and the work has run
// longer than half a second, is redrawn ten times a second from a function
// of the time elapsed, and leaves the line empty when the work is done.
//
// For the tests only: YAGI_PROGRESS_QUIET_MS in the environment, a whole
// number of milliseconds up to a minute, replaces the half second of every
// such line (the command line's bar, the tuner's line), so that a test sees
// a line drawn and cleared over short work, or not drawn at all within a
// delay longer than its work, without half a second's work made long
// enough for every machine. Anything else there is ignored.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>

namespace yagi {

class StatusLine {
 public:
  static constexpr std::chrono::milliseconds kQuietTime{500};
  static constexpr std::chrono::milliseconds kRedraw{100};

  // `enabled` false (the stream is no terminal) makes it do nothing at all.
  // `text` is called from the line's own thread with the seconds elapsed.
  // `quiet` is how long the work runs before the line first appears.
  StatusLine(std::ostream& terminal, bool enabled, std::function<std::string(double)> text,
             std::chrono::milliseconds quiet = QuietTime());

  // kQuietTime, or the tests' YAGI_PROGRESS_QUIET_MS (given here as read
  // from the environment, null when unset) when it is a whole number of
  // milliseconds from 0 to 60000.
  static std::chrono::milliseconds QuietTimeOf(const char* fromEnvironment);
  // QuietTimeOf this process's environment.
  static std::chrono::milliseconds QuietTime();
  StatusLine(const StatusLine&) = delete;
  StatusLine& operator=(const StatusLine&) = delete;
  ~StatusLine() { Finish(); }

  // Stops redrawing and clears the line if it was shown.
  void Finish();

 private:
  void Run();

  std::ostream& terminal_;
  std::function<std::string(double)> text_;
  std::chrono::milliseconds quiet_;
  std::chrono::steady_clock::time_point start_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  bool shown_ = false;
  std::thread thread_;
};

}  // namespace yagi
