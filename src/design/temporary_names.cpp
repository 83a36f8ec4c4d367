#include "design/temporary_names.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace yagi {

namespace {

enum SlotState : int { kFree = 0, kFilling = 1, kReady = 2 };

constexpr std::size_t kNameSlots = 32;
constexpr std::size_t kChildSlots = 8;
constexpr std::size_t kLongestName = 4096;

struct NameSlot {
  std::atomic<int> State{kFree};
  std::array<char, kLongestName> Path{};
};

// The one process-wide table: a signal handler can reach nothing else.
std::array<NameSlot, kNameSlots> names;
std::array<std::atomic<pid_t>, kChildSlots> children{};

static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<pid_t>::is_always_lock_free);

void RemoveAndEnd(int signal) {
  for (std::atomic<pid_t>& child : children) {
    const pid_t pid = child.load();
    if (pid > 0) {
      // Its process group (a wrapper script's children too), and the child
      // itself should it lead none.
      ::kill(-pid, SIGKILL);
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  }
  // Files first, so that the folders they were in are empty for rmdir.
  for (NameSlot& slot : names) {
    if (slot.State.load() == kReady) ::unlink(slot.Path.data());
  }
  for (NameSlot& slot : names) {
    if (slot.State.load() == kReady) ::rmdir(slot.Path.data());
  }
  // SA_RESETHAND has put the default action back; the signal, blocked while
  // this handler runs, ends the program as soon as it returns.
  ::raise(signal);
}

}  // namespace

TemporaryName::TemporaryName(const std::string& path) {
  if (path.empty() || path.size() >= kLongestName) return;
  for (std::size_t i = 0; i < names.size(); ++i) {
    int expected = kFree;
    if (!names[i].State.compare_exchange_strong(expected, kFilling)) continue;
    std::memcpy(names[i].Path.data(), path.c_str(), path.size() + 1);
    names[i].State.store(kReady);
    slot_ = static_cast<int>(i);
    return;
  }
}

TemporaryName::~TemporaryName() {
  if (slot_ >= 0) names[static_cast<std::size_t>(slot_)].State.store(kFree);
}

TemporaryChild::TemporaryChild(pid_t pid) {
  if (pid <= 0) return;
  for (std::size_t i = 0; i < children.size(); ++i) {
    pid_t expected = 0;
    if (children[i].compare_exchange_strong(expected, pid)) {
      slot_ = static_cast<int>(i);
      return;
    }
  }
}

TemporaryChild::~TemporaryChild() {
  if (slot_ >= 0) children[static_cast<std::size_t>(slot_)].store(0);
}

PrivateFolder::PrivateFolder(const std::string& prefix) {
  const char* base = std::getenv("TMPDIR");
  std::string pattern =
      std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/" + prefix + "-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) {
    error_ = errno;
    return;
  }
  path_ = pattern;
  registered_ = std::make_unique<TemporaryName>(path_);
}

PrivateFolder::~PrivateFolder() {
  if (path_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void InstallTemporaryNameCleanup() {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
    struct sigaction old {};
    if (::sigaction(signal, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) continue;
    struct sigaction action {};
    action.sa_handler = RemoveAndEnd;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    ::sigaction(signal, &action, nullptr);
  }
}

}  // namespace yagi
