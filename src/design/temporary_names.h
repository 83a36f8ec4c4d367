// Temporary files and folders that a fatal signal must not leave behind.
//
// The dialogs close cleanly on Ctrl-C, SIGTERM and SIGHUP (they only note
// the signal and unwind at their next safe point). The command-line
// commands keep the conventional behaviour of a filter instead: a signal
// ends them at once, with the status of the signal. What they have made on
// the way (the temporary file of a picture or a design being replaced, the
// private folder of a nec2c run, and nec2c itself) is registered here while
// it exists, and the handler that InstallTemporaryNameCleanup installs
// removes it, ends a registered child process, and then lets the signal end
// the program as it would have.
//
// Registration takes a fixed slot and copies the name, so that the handler
// needs nothing but async-signal-safe calls (kill, waitpid, unlink, rmdir).
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

namespace yagi {

// A name registered for as long as the object lives. A folder is removed
// after the files in it (registered or not, files it holds keep it).
class TemporaryName {
 public:
  explicit TemporaryName(const std::string& path);
  ~TemporaryName();
  TemporaryName(const TemporaryName&) = delete;
  TemporaryName& operator=(const TemporaryName&) = delete;

 private:
  int slot_ = -1;
};

// A child process ended (and reaped) by the handler, for as long as the
// object lives; when it leads a process group of its own, the whole group
// is ended.
class TemporaryChild {
 public:
  explicit TemporaryChild(pid_t pid);
  ~TemporaryChild();
  TemporaryChild(const TemporaryChild&) = delete;
  TemporaryChild& operator=(const TemporaryChild&) = delete;

 private:
  int slot_ = -1;
};

// A private folder of its own (mkdtemp: owner only, an unpredictable name)
// under $TMPDIR, else /tmp, registered while it exists and removed with all
// it holds when the object goes. path() is empty when none could be made;
// error() then says why.
class PrivateFolder {
 public:
  // `prefix` starts the folder's name ("sorvatik-nec").
  explicit PrivateFolder(const std::string& prefix);
  ~PrivateFolder();
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;
  const std::string& path() const { return path_; }
  int error() const { return error_; }

 private:
  std::string path_;
  int error_ = 0;
  std::unique_ptr<TemporaryName> registered_;
};

// For SIGINT, SIGTERM, SIGHUP and SIGPIPE where they still have their
// default action: on the signal, end the registered children, remove the
// registered names, then end the program with that signal.
void InstallTemporaryNameCleanup();

}  // namespace yagi
