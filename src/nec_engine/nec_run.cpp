#include "nec_engine/nec_run.h"

#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "design/child_spawn.h"
#include "design/file_channel.h"
#include "design/temporary_names.h"
#include "numbers/safe_text.h"

namespace yagi {

namespace {

// How often the wait looks at the engine, its output and the stop: a stop
// ends nec2c within a few of these.
constexpr auto kPollSlice = std::chrono::milliseconds(10);
// The tail of nec2c's messages that its last line is looked for in, and the
// most of that line a reason quotes.
constexpr std::streamoff kMessagesTail = 4096;
constexpr std::size_t kLongestQuote = 200;

// The size of a file, 0 while there is none.
std::uintmax_t SizeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<std::uintmax_t>(st.st_size) : 0;
}

// The file whole, or nullopt when it holds more than `most` bytes: it is
// read in pieces and never past that.
std::optional<std::string> ReadAtMost(const std::string& path, std::uintmax_t most) {
  std::ifstream in(path, std::ios::binary);
  std::string text;
  char piece[1 << 16];
  while (in.read(piece, sizeof piece) || in.gcount() > 0) {
    const auto got = static_cast<std::size_t>(in.gcount());
    if (text.size() + got > most) return std::nullopt;
    text.append(piece, got);
  }
  return text;
}

// The last line of nec2c's messages that says something, from their tail,
// shown safely and cut short: the messages are the engine's bytes.
std::string LastLine(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(size > kMessagesTail ? size - kMessagesTail : 0);
  std::string line;
  std::string last;
  while (std::getline(in, line)) {
    if (line.find_first_not_of(" \t\r") != std::string::npos) last = line;
  }
  const std::size_t start = last.find_first_not_of(' ');
  if (start == std::string::npos) return {};
  last = last.substr(start);
  if (last.size() > kLongestQuote)
    last = last.substr(0, CharacterStart(last, kLongestQuote)) + "...";
  return SafeText(last);
}

// Kills the engine's process group and reaps its leader. The leader is
// still unreaped (a zombie at most) when this is called, so that its pid,
// the group's number, cannot have been taken by another process.
int EndGroup(pid_t pid) {
  ::kill(-pid, SIGKILL);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

}  // namespace

NecRunOutcome RunNecEngine(const std::string& deck, std::stop_token stop) {
  return RunNecEngineWithin(deck, NecRunLimits{}, std::move(stop));
}

NecRunOutcome RunNecEngineWithin(const std::string& deck, const NecRunLimits& limits,
                                 std::stop_token stop) {
  NecRunOutcome outcome;
  if (stop.stop_requested()) {
    outcome.What = NecRunOutcome::Status::Stopped;
    return outcome;
  }
  const PrivateFolder folder("sorvatik-nec");
  if (folder.path().empty()) {
    outcome.Reason = std::string("no temporary folder for nec2c: ") + std::strerror(folder.error());
    return outcome;
  }
  const std::string deckPath = folder.path() + "/design.nec";
  const std::string listingPath = folder.path() + "/design.out";
  const std::string messagesPath = folder.path() + "/messages.txt";
  const TemporaryName deckName(deckPath);
  const TemporaryName listingName(listingPath);
  const TemporaryName messagesName(messagesPath);
  {
    OutputFile out;
    std::optional<FileFault> fault = out.Open(deckPath, OutputFile::Mode::CreateNew, Links::Refuse);
    if (!fault) fault = out.Append(deck);
    if (!fault) fault = out.Close();
    if (fault) {
      outcome.Reason = "the deck could not be written to " + deckPath + ": " + fault->Why;
      return outcome;
    }
  }

  pid_t pid = 0;
  // nec2c is registered to be ended by a signal that ends the program, so
  // that it does not write on in the folder being removed. The signals are
  // held from its start until it is registered, so that one arriving in
  // between still ends it; the engine itself starts with none held. A group
  // of its own, so that the engine's children (a wrapper script's, say) end
  // with it.
  sigset_t ending;
  sigemptyset(&ending);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&ending, signal);
  sigset_t before;
  ::pthread_sigmask(SIG_BLOCK, &ending, &before);
  const int spawned = SpawnChild({.Argv = {kNecEngine, "-i" + deckPath, "-o" + listingPath},
                                  .OutputPath = messagesPath,
                                  .OwnProcessGroup = true},
                                 pid);
  std::optional<TemporaryChild> registered;
  if (spawned == 0) registered.emplace(pid);
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  if (spawned == ENOENT) {
    outcome.What = NecRunOutcome::Status::Missing;
    return outcome;
  }
  if (spawned != 0) {
    outcome.Reason = std::string("nec2c could not be started: ") + std::strerror(spawned);
    return outcome;
  }
  // Waited for in slices: between them the stop, the clock and the size of
  // what the engine writes are looked at. The leader is only reaped by
  // EndGroup, after the group is killed.
  const auto deadline = std::chrono::steady_clock::now() + limits.WallClock;
  std::optional<NecRunOutcome::Status> ended;
  for (;;) {
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) < 0) {
      if (errno == EINTR) continue;
      outcome.Reason = std::string("nec2c could not be waited for: ") + std::strerror(errno);
      EndGroup(pid);
      return outcome;
    }
    if (info.si_pid == pid) break;
    if (stop.stop_requested()) {
      ended = NecRunOutcome::Status::Stopped;
    } else if (std::chrono::steady_clock::now() >= deadline) {
      ended = NecRunOutcome::Status::TimedOut;
      outcome.Bound = static_cast<std::uintmax_t>(limits.WallClock.count());
    } else if (SizeOf(listingPath) > limits.MostListingBytes ||
               SizeOf(messagesPath) > limits.MostListingBytes) {
      ended = NecRunOutcome::Status::ListingTooLarge;
      outcome.Bound = limits.MostListingBytes;
    }
    if (ended) {
      EndGroup(pid);
      outcome.What = *ended;
      return outcome;
    }
    std::this_thread::sleep_for(kPollSlice);
  }
  // Done: what else is left in its group goes before the folder does.
  const int status = EndGroup(pid);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    const std::string said = LastLine(messagesPath);
    outcome.Reason = WIFEXITED(status)
                         ? "nec2c ended with status " + std::to_string(WEXITSTATUS(status))
                         : "nec2c was ended by signal " + std::to_string(WTERMSIG(status));
    if (!said.empty()) outcome.Reason += ": " + said;
    return outcome;
  }
  std::optional<std::string> listing = ReadAtMost(listingPath, limits.MostListingBytes);
  if (!listing) {
    outcome.What = NecRunOutcome::Status::ListingTooLarge;
    outcome.Bound = limits.MostListingBytes;
    return outcome;
  }
  outcome.What = NecRunOutcome::Status::Done;
  outcome.Listing = std::move(*listing);
  return outcome;
}

}  // namespace yagi
