#include "serve/serve_main.h"

#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <iostream>
#include <mutex>
#include <optional>
#include <thread>

#include "design/child_spawn.h"
#include "design/file_channel.h"
#include "design/temporary_names.h"
#include "exchange/own_file_load.h"
#include "numbers/option_values.h"
#include "numbers/safe_text.h"
#include "reports/exit_status.h"
#include "serve/serve_guard.h"
#include "serve/serve_http.h"
#include "serve/serve_session.h"

namespace yagi {

namespace {

constexpr int kExitServe = kExitOutput;  // the address could not be served

int Usage(const std::string& message) {
  std::cerr << "sorvatik serve: " << SafeText(message) << "; try --help\n";
  return kExitUsage;
}

// How long the file that hands the address to the browser is kept: time
// enough for a browser that has to start first.
constexpr auto kHandOverKept = std::chrono::seconds(30);

// The address with the token goes to the browser in a file only the user can
// read (a private folder, the file 0600): on a command line, every process
// of the machine could read it in /proc. The file sends the browser on to the
// address with the token in its fragment, which is never sent to a server.
class HandOver {
 public:
  // Writes the file; empty path() when it cannot be written.
  explicit HandOver(const std::string& url) : folder_(std::in_place, "sorvatik-open") {
    if (folder_->path().empty()) return;
    const std::string name = folder_->path() + "/open.html";
    const std::string page =
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
        "<meta name=\"referrer\" content=\"no-referrer\">"
        "<meta http-equiv=\"refresh\" content=\"0; url=" +
        url + "\"><title>sorvatik serve</title></head><body></body></html>\n";
    if (!WriteResultFile(name, page, Existing::Keep, ReplaceOptions{Links::Refuse, 0600})) {
      path_ = name;
    }
  }
  // Removes the file when the browser has had time to read it, or at once
  // when the server ends before.
  ~HandOver() {
    {
      const std::lock_guard lock(mutex_);
      ended_ = true;
    }
    changed_.notify_all();
    if (remover_.joinable()) remover_.join();
  }
  HandOver(const HandOver&) = delete;
  HandOver& operator=(const HandOver&) = delete;

  const std::string& path() const { return path_; }

  void RemoveLater() {
    remover_ = std::thread([this] {
      std::unique_lock lock(mutex_);
      changed_.wait_for(lock, kHandOverKept, [this] { return ended_; });
      folder_.reset();
    });
  }

 private:
  std::optional<PrivateFolder> folder_;
  std::string path_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool ended_ = false;
  std::thread remover_;
};

// Opens `file` in the desktop's browser without a shell; the opener's output
// does not mix with ours. Returns its process, or -1.
pid_t OpenBrowser(const std::string& file) {
  pid_t pid = -1;
  if (SpawnChild({.Argv = {"xdg-open", file}}, pid) != 0) pid = -1;
  return pid;
}

}  // namespace

int ServeMain(const std::vector<std::string>& args) {
  CLI::App app(
      "Serves the design to a page in the browser: its dimensions to edit, the figures at the "
      "band edges and centre, the sweep and pattern plots, Save and Save as. Serves until "
      "Ctrl-C.",
      "sorvatik serve");
  std::string design;
  std::string portText;
  std::string host = "127.0.0.1";
  bool noBrowser = false;
  app.add_option("design", design,
                 "the design: a yagi data file, or a CSV table (.csv), NEC-2 deck (.nec) or "
                 "MMANA-GAL file (.maa), held at its own precision and saved in its own format")
      ->required()
      ->type_name("DESIGN");
  app.add_option("--port", portText, "the port to listen on (default 0: a free one)")
      ->type_name("N");
  app.add_option("--host", host, "the address to listen on (default 127.0.0.1: this machine only)")
      ->type_name("ADDR");
  app.add_flag("--no-browser", noBrowser, "do not open the page in the browser");
  app.set_version_flag("--version", kSorvatikVersion, "the program's version");
  app.footer(
      "Exit status: 0 stopped by Ctrl-C, SIGTERM or SIGHUP; 1 the address could not be served; "
      "2 a usage error; 3 the design file missing, unreadable or malformed.");
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help() << std::flush;
    return kExitDone;
  } catch (const CLI::CallForVersion&) {
    std::cout << kSorvatikVersion << '\n' << std::flush;
    return kExitDone;
  } catch (const CLI::ParseError& e) {
    return Usage(OneLineMessage(e.what()));
  }
  int port = 0;
  if (!portText.empty()) {
    try {
      port = static_cast<int>(ParseOptionWhole("--port", portText, 0, 65535));
    } catch (const BadOptionValue&) {
      return Usage("--port: \"" + portText + "\" is not a port from 0 to 65535");
    }
  }

  // A CSV table, NEC-2 deck or MMANA-GAL file is served at its own precision.
  std::variant<OwnDesign, std::string> loaded = LoadOwnDesign(design);
  if (auto* why = std::get_if<std::string>(&loaded)) {
    std::cerr << "sorvatik serve: " << SafeText(*why) << '\n';
    return kExitDesignFile;
  }

  // Ctrl-C, SIGTERM and SIGHUP (the terminal closed) are taken by one thread
  // that stops the server, so that requests under way are answered (a save
  // completes, a tuning run ends and removes its files) and the program ends
  // as usual.
  sigset_t stopping;
  sigemptyset(&stopping);
  sigaddset(&stopping, SIGINT);
  sigaddset(&stopping, SIGTERM);
  sigaddset(&stopping, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &stopping, nullptr);

  OwnDesign& opened = std::get<OwnDesign>(loaded);
  ServeSession session(opened.Design, design, std::move(opened.File));
  ServeServer server(session, NewToken());
  std::string why;
  if (server.Bind(host, port, why) < 0) {
    std::cerr << "sorvatik serve: " << why << '\n';
    return kExitServe;
  }
  std::cout << "Serving " << SafeText(design) << " at " << server.Url() << '\n' << std::flush;
  if (host != "127.0.0.1" && host != "::1") {
    std::cerr << "sorvatik serve: warning: listening at " << host
              << "; anyone who can reach this address and has the token can change files in "
                 "the design's folder\n";
  }

  std::thread waiter([&] {
    int sig = 0;
    sigwait(&stopping, &sig);
    session.Stop();  // the studies under way end within a block of the model's matrix
    server.Stop();
  });
  pid_t opener = -1;
  std::optional<HandOver> handOver;
  if (!noBrowser && ::isatty(1) == 1) {
    handOver.emplace(server.Url());
    if (!handOver->path().empty()) {
      opener = OpenBrowser(handOver->path());
      handOver->RemoveLater();
    } else {
      std::cerr << "sorvatik serve: the page could not be handed to the browser; open the "
                   "address above\n";
    }
  }
  const bool served = server.Run();
  if (!served) pthread_kill(waiter.native_handle(), SIGTERM);
  waiter.join();
  if (opener > 0) ::waitpid(opener, nullptr, WNOHANG);
  if (!served) {
    std::cerr << "sorvatik serve: the address could not be served\n";
    return kExitServe;
  }
  return 0;
}

}  // namespace yagi
