// A line of status on a terminal for work that takes a while, redrawn in
// place: it appears only when its stream is a terminal and the work has run
// longer than half a second, is redrawn ten times a second from a function
// of the time elapsed, and leaves the line empty when the work is done.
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
             std::chrono::milliseconds quiet = kQuietTime);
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
