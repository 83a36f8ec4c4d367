// The HTTP face of a ServeSession: the page's files and the API under one
// address, every request checked by the guard first, bodies limited to
// 1 MB, every failure a status with a JSON message.
#pragma once

#include <memory>
#include <string>

#include "serve/serve_session.h"

namespace yagi {

inline constexpr std::size_t kServeBodyLimit = 1024 * 1024;

class ServeServer {
 public:
  ServeServer(ServeSession& session, std::string token);
  ~ServeServer();
  ServeServer(const ServeServer&) = delete;
  ServeServer& operator=(const ServeServer&) = delete;

  // Binds `host` at `port` (0: a free port). The port taken, or -1 with
  // the reason in `why`.
  int Bind(const std::string& host, int port, std::string& why);
  // Serves until Stop; returns false when serving could not start.
  bool Run();
  // From any thread. Requests under way are answered first (a save in
  // progress completes).
  void Stop();

  // The address with the token, as printed: "http://127.0.0.1:PORT/?token=T".
  std::string Url() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace yagi
