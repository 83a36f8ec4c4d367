// The HTTP face of a ServeSession: the page's files and the API under one
// address, every request checked by the guard as soon as its headers are in,
// bodies limited to 1 MB however they are framed, every failure a status
// with a JSON message. Slow
// clients are bounded: each connection has a thread of its own, reading a
// request has a deadline, and one address has a cap on its connections.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "serve/serve_session.h"

namespace yagi {

// A request body's bound, counted as it arrives whether its length is stated,
// it comes in chunks or up to the connection's end, and after its content
// coding is undone (a gzip body is counted inflated): one byte beyond and
// reading stops, the request is refused with 413 and the connection ends.
inline constexpr std::size_t kServeBodyLimit = 1024 * 1024;
// A request's line and headers together (a browser sends a few KB): beyond,
// 431 and the connection ends.
inline constexpr std::size_t kServeHeadLimit = 64 * 1024;
// A request's headers and body are read within this from its first byte.
inline constexpr std::chrono::seconds kServeReadLimit{5};
// An answer's every piece goes out within this (a client that reads nothing).
inline constexpr std::chrono::seconds kServeWriteLimit{5};
// An idle connection is kept for the next request this long.
inline constexpr std::chrono::seconds kServeKeepAlive{5};
inline constexpr std::size_t kServeKeepAliveRequests = 100;
// Once the server stops, an answer still going out has this long.
inline constexpr std::chrono::milliseconds kServeStopGrace{500};
// Connections open at once, from one address and from all: one beyond is
// closed unanswered.
inline constexpr int kServeConnectionsPerAddress = 64;
inline constexpr int kServeConnectionLimit = 256;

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

  // The page's address, "http://127.0.0.1:PORT/".
  std::string Address() const;
  // The address with the token in its fragment, which the browser never
  // sends on: "http://127.0.0.1:PORT/#token=T".
  std::string Url() const;

  // The server itself, in the HTTP module (serve_http_module.h), loaded when
  // the first ServeServer is made: a start-up of the programs then maps
  // neither cpp-httplib nor the TLS and compression libraries it brings.
  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
  std::string unloaded_;  // why the module could not be loaded
};

}  // namespace yagi
