// The HTTP module (libyagi_serve_http.so): the server with cpp-httplib,
// loaded by serve_http_load.cpp when the first ServeServer is made.
#include <httplib.h>
#include <netdb.h>
#include <poll.h>
#include <strings.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

#include "serve/page_assets.h"
#include "serve/serve_design.h"
#include "serve/serve_guard.h"
#include "serve/serve_http_module.h"
#include "serve/serve_routes.h"

namespace yagi {

namespace {

std::string_view ContentTypeOf(std::string_view name) {
  if (name.ends_with(".html")) return "text/html; charset=utf-8";
  if (name.ends_with(".css")) return "text/css; charset=utf-8";
  if (name.ends_with(".js")) return "text/javascript; charset=utf-8";
  return "application/octet-stream";
}

void Send(httplib::Response& res, const ServeReply& reply) {
  res.status = reply.Status;
  res.set_content(reply.Body, reply.ContentType.c_str());
  if (!reply.Attachment.empty()) {
    res.set_header("Content-Disposition", "attachment; filename=\"" + reply.Attachment + "\"");
  }
}

ServeQuery QueryOf(const httplib::Request& req) {
  ServeQuery q;
  for (const auto& [name, value] : req.params) q.emplace(name, value);
  return q;
}

// A body sent as a form: its fields are read as the query's (WithBody), up
// to this size.
constexpr std::size_t kFormLimit = 8192;

bool IsForm(const httplib::Request& req) {
  return req.get_header_value("Content-Type").starts_with("application/x-www-form-urlencoded");
}

bool ChangesSomething(const std::string& method) {
  return method != "GET" && method != "HEAD" && method != "OPTIONS";
}

using Clock = std::chrono::steady_clock;

// How long a connection may wait between steps, in the slices in which it
// looks whether the server is stopping.
constexpr auto kSlice = std::chrono::milliseconds(20);

// Every connection on a thread of its own, so that slow clients hold only
// their own threads; the server waits for all of them when it stops (each
// ends within a slice of the stop, or when its answer is out) and joins
// them, so that none is still ending as the program ends: such a thread's
// per-thread state (the picture libraries' among it) is then half freed,
// and the sanitizers' leak check at exit fails on it.
class ConnectionThreads : public httplib::TaskQueue {
 public:
  void enqueue(std::function<void()> fn) override {
    const std::lock_guard lock(mutex_);
    JoinEnded();
    const std::uint64_t id = next_++;
    threads_.emplace(id, std::thread([this, id, fn = std::move(fn)] {
                       fn();
                       const std::lock_guard ending(mutex_);
                       ended_.push_back(id);
                       changed_.notify_all();
                     }));
  }
  void shutdown() override {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return ended_.size() == threads_.size(); });
    JoinEnded();
  }

 private:
  // The threads whose connections have ended: each has only its exit left,
  // the lock it took to say so released.
  void JoinEnded() {
    for (const std::uint64_t id : ended_) {
      const auto it = threads_.find(id);
      it->second.join();
      threads_.erase(it);
    }
    ended_.clear();
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::uint64_t, std::thread> threads_;
  std::vector<std::uint64_t> ended_;
  std::uint64_t next_ = 0;
};

// The address of a socket's own end (`local`) or its peer's, as digits.
void SocketAddress(int fd, bool local, std::string& ip, int& port) {
  sockaddr_storage addr{};
  socklen_t len = sizeof addr;
  auto* sa = reinterpret_cast<sockaddr*>(&addr);
  if ((local ? ::getsockname(fd, sa, &len) : ::getpeername(fd, sa, &len)) != 0) return;
  char host[NI_MAXHOST] = {};
  char serv[NI_MAXSERV] = {};
  if (::getnameinfo(sa, len, host, sizeof host, serv, sizeof serv,
                    NI_NUMERICHOST | NI_NUMERICSERV) == 0) {
    ip = host;
    port = std::atoi(serv);
  }
}

// One accepted connection as the HTTP library reads and writes it. Reading a
// request, its headers and body together, has one deadline from its first
// byte on, so that a client sending a byte now and then is cut off all the
// same; once the server stops, reading ends within a slice and an answer
// still going out gets a short grace. What a request may take on the wire is
// bounded too: its head, and a body whose length is not stated (with its
// chunks' framing; the body itself is counted where a route reads it). A
// request not read whole ends the connection with its answer: its rest, if
// read on, would be taken for requests.
class BoundedStream : public httplib::Stream {
 public:
  BoundedStream(int fd, const std::atomic<bool>& stopping, const std::atomic<Clock::rep>& stoppedAt)
      : fd_(fd), stopping_(stopping), stoppedAt_(stoppedAt) {}

  // Why a request's reading was cut short.
  enum class Cut { None, HeadTooLarge, BodyTooLarge, TooLate };

  void StartRequest() {
    readDeadline_ = Clock::now() + kServeReadLimit;
    left_ = kServeHeadLimit;
    inBody_ = false;
    cut_ = Cut::None;
  }
  // The head is in; the body may take `wireLimit` bytes on the wire.
  void StartBody(std::size_t wireLimit) {
    inBody_ = true;
    left_ = wireLimit;
  }
  Cut ReadCut() const { return cut_; }

  // No next request on this connection, the answer to this one given.
  void EndAfterAnswer() { ending_ = true; }
  bool Ending() const { return ending_; }

  bool is_readable() const override { return WaitFor(POLLIN, readDeadline_); }
  bool is_writable() const override { return WaitFor(POLLOUT, WriteDeadline()); }

  ssize_t read(char* ptr, size_t size) override {
    if (left_ == 0) {
      cut_ = inBody_ ? Cut::BodyTooLarge : Cut::HeadTooLarge;
      ending_ = true;
      return -1;
    }
    if (!is_readable()) {
      if (Clock::now() >= readDeadline_) cut_ = Cut::TooLate;
      ending_ = true;
      return -1;
    }
    for (;;) {
      const ssize_t n = ::recv(fd_, ptr, std::min(size, left_), 0);
      if (n < 0 && errno == EINTR) continue;
      if (n > 0) left_ -= static_cast<std::size_t>(n);
      return n;
    }
  }
  ssize_t write(const char* ptr, size_t size) override {
    if (!is_writable()) return -1;
    for (;;) {
      const ssize_t n = ::send(fd_, ptr, size, MSG_NOSIGNAL);
      if (n < 0 && errno == EINTR) continue;
      return n;
    }
  }
  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    SocketAddress(fd_, false, ip, port);
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    SocketAddress(fd_, true, ip, port);
  }
  socket_t socket() const override { return fd_; }

 private:
  Clock::time_point WriteDeadline() const {
    const auto stopped = stoppedAt_.load();
    const Clock::time_point limit = Clock::now() + kServeWriteLimit;
    if (!stopping_.load()) return limit;
    return std::min(limit, Clock::time_point(Clock::duration(stopped)) + kServeStopGrace);
  }

  // Whether the socket is ready for `events` before `deadline`; reading also
  // gives up as soon as the server stops.
  bool WaitFor(short events, Clock::time_point deadline) const {
    for (;;) {
      if (events == POLLIN && stopping_.load()) return false;
      const auto left = deadline - Clock::now();
      if (left <= Clock::duration::zero()) return false;
      const auto slice = std::min<Clock::duration>(left, kSlice);
      pollfd p{fd_, events, 0};
      const int n = ::poll(
          &p, 1, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(slice).count()));
      if (n < 0 && errno != EINTR) return false;
      if (n > 0) return true;
    }
  }

  int fd_;
  const std::atomic<bool>& stopping_;
  const std::atomic<Clock::rep>& stoppedAt_;
  Clock::time_point readDeadline_ = Clock::now() + kServeReadLimit;
  std::size_t left_ = kServeHeadLimit;  // bytes the request may still take
  bool inBody_ = false;
  Cut cut_ = Cut::None;
  bool ending_ = false;
};

// The connection whose request this thread reads and answers (every
// connection has a thread of its own, and the library calls the routes on
// it): the routes reach its stream through this, to bound a body and to end
// the connection after an answer.
thread_local BoundedStream* tConnection = nullptr;

// A body without a stated length on the wire: the body and its chunks'
// framing, which doubles a body only in chunks of fewer than 5 bytes; the
// last chunk and its trailers after. This bounds the chunk lines the library
// holds and the time a flood of framing takes; the body itself is counted
// exactly where the route reads it.
constexpr std::size_t kWireBodyLimit = 2 * kServeBodyLimit + 4096;

// Whether the library takes the body as chunks: its Transfer-Encoding is
// "chunked" and nothing else.
bool Chunked(const httplib::Request& req) {
  return ::strcasecmp(req.get_header_value("Transfer-Encoding").c_str(), "chunked") == 0;
}

// Whether the library reads a body for this method at all; the body of any
// other is left unread on the connection. A DELETE's is read only with a
// stated length.
bool BodyRead(const httplib::Request& req) {
  const std::string& m = req.method;
  if (m == "DELETE") return req.has_header("Content-Length");
  return m == "POST" || m == "PUT" || m == "PATCH" || m == "PRI";
}

bool BodyAnnounced(const httplib::Request& req) {
  return req.has_header("Transfer-Encoding") ||
         req.get_header_value<uint64_t>("Content-Length") > 0;
}

// A stop for a request's work that comes when its client leaves (its end of
// the connection closed, or the connection failed) or the server stops,
// looked for every slice while the work runs. The watch's own end wakes its
// thread at once, so that an answer waits for no slice to pass.
class ClientWatch {
 public:
  explicit ClientWatch(const std::atomic<bool>& serverStopping)
      : wake_(::eventfd(0, EFD_CLOEXEC)),
        watcher_([this, fd = tConnection == nullptr ? -1 : tConnection->socket(),
                  &serverStopping](const std::stop_token& done) {
          while (!done.stop_requested() && !serverStopping.load()) {
            pollfd p[2] = {{fd, POLLRDHUP, 0}, {wake_, POLLIN, 0}};
            const int n = ::poll(p, 2, static_cast<int>(kSlice.count()));
            if (n < 0 && errno != EINTR) break;
            if (n > 0 && (p[0].revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0) break;
          }
          if (!done.stop_requested()) left_.request_stop();
        }) {}
  ~ClientWatch() {
    watcher_.request_stop();
    const std::uint64_t one = 1;
    if (wake_ >= 0) (void)!::write(wake_, &one, sizeof one);
    watcher_.join();
    if (wake_ >= 0) ::close(wake_);
  }
  ClientWatch(const ClientWatch&) = delete;
  ClientWatch& operator=(const ClientWatch&) = delete;
  std::stop_token Token() const { return left_.get_token(); }

 private:
  std::stop_source left_;
  int wake_;              // an eventfd written when the watch ends; poll ignores -1
  std::jthread watcher_;  // last: it ends before what it reads goes
};

std::string PeerAddress(int fd) {
  std::string ip;
  int port = 0;
  SocketAddress(fd, false, ip, port);
  return ip;
}

// The HTTP library's server with the connections bounded: a cap on the
// connections open from one address and on all of them, a deadline on
// reading each request, keep-alive that ends with the server, and a stop
// that ends every connection within a slice but an answer going out.
class BoundedServer : public httplib::Server {
 public:
  BoundedServer() {
    new_task_queue = [] { return new ConnectionThreads(); };
  }

  // The library listens with a backlog of 5: connections beyond wait for
  // the client's retry of its handshake, a second or more. The system's
  // largest lets a burst of clients in at once, each then on its thread.
  void WidenBacklog() { ::listen(svr_sock_.load(), SOMAXCONN); }

  const std::atomic<bool>& Stopping() const { return stopping_; }

  void StopServing() {
    stoppedAt_.store(Clock::now().time_since_epoch().count());
    stopping_.store(true);
    stop();
  }

 private:
  bool process_and_close_socket(socket_t sock) override {
    const std::string peer = PeerAddress(sock);
    bool taken = false;
    {
      const std::lock_guard lock(mutex_);
      if (open_ < kServeConnectionLimit && perAddress_[peer] < kServeConnectionsPerAddress) {
        ++open_;
        ++perAddress_[peer];
        taken = true;
      }
    }
    bool ok = false;
    if (taken) {
      ok = Serve(sock);
      const std::lock_guard lock(mutex_);
      --open_;
      if (--perAddress_[peer] == 0) perAddress_.erase(peer);
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return ok;
  }

  // Requests one after another on the connection while it is kept alive.
  bool Serve(int sock) {
    BoundedStream stream(sock, stopping_, stoppedAt_);
    tConnection = &stream;
    bool ok = false;
    for (std::size_t count = kServeKeepAliveRequests; count > 0; --count) {
      if (!WaitForNextRequest(sock)) break;
      stream.StartRequest();
      bool closed = false;
      ok = process_request(stream, count == 1 || stopping_.load(), closed, nullptr);
      if (!ok || closed || stopping_.load() || stream.Ending()) break;
    }
    tConnection = nullptr;
    return ok;
  }

  // Whether a request starts on the connection before it has been idle for
  // the keep-alive time; false at once when the server stops.
  bool WaitForNextRequest(int sock) const {
    const auto deadline = Clock::now() + kServeKeepAlive;
    while (!stopping_.load()) {
      const auto left = deadline - Clock::now();
      if (left <= Clock::duration::zero()) return false;
      pollfd p{sock, POLLIN, 0};
      const int n = ::poll(&p, 1, static_cast<int>(kSlice.count()));
      if (n < 0 && errno != EINTR) return false;
      if (n > 0) return true;
    }
    return false;
  }

  std::atomic<bool> stopping_{false};
  std::atomic<Clock::rep> stoppedAt_{0};
  std::mutex mutex_;
  int open_ = 0;
  std::map<std::string, int> perAddress_;
};

// The body handed to a route that takes none.
const std::string kNoBody;

// A path as the library's pattern (a regular expression matched whole) that
// matches it alone: "/api/plot/sweep.svg" and not "/api/plot/sweepXsvg".
std::string LiteralPattern(const std::string& path) {
  std::string pattern;
  for (const char c : path) {
    if (std::strchr(".[]{}()\\*+?^$|", c) != nullptr) pattern.push_back('\\');
    pattern.push_back(c);
  }
  return pattern;
}

// Only what the page itself holds, from this address.
constexpr const char* kPagePolicy =
    "default-src 'none'; script-src 'self'; style-src 'self'; "
    "img-src 'self' blob: data:; connect-src 'self'; form-action 'none'; "
    "frame-ancestors 'none'; base-uri 'none'";

void SendPageFile(httplib::Response& res, const std::string& name) {
  for (const PageAsset& a : PageAssets()) {
    if (a.Name != name) continue;
    res.set_content(std::string(a.Body), std::string(ContentTypeOf(a.Name)).c_str());
    res.set_header("Content-Security-Policy", kPagePolicy);
    return;
  }
  Send(res, ErrorReply(404, "no such page"));
}

std::vector<std::string> PageFileNames() {
  std::vector<std::string> names;
  for (const PageAsset& a : PageAssets()) names.emplace_back(a.Name);
  return names;
}

struct HttpServer final : ServeServer::Impl {
  std::string Token;
  BoundedServer Http;
  std::optional<ServeGuard> Guard;
  std::string Host;
  int Port = -1;
  // Every route, registered from here and admitted by its entry.
  const ServeRoutes Routes;

  HttpServer(ServeSession& session, std::string token, YagiServeRoutesMaker routesOf)
      : Token(std::move(token)), Routes(routesOf(session, PageFileNames())) {
    Serve();
  }

  // Whether the request may go on; when not, `res` holds the refusal.
  bool Admit(const httplib::Request& req, httplib::Response& res) const {
    const auto refuse = [&](const std::string& why) {
      Send(res, ErrorReply(403, why));
      return false;
    };
    if (!Guard->HostAllowed(req.get_header_value("Host"))) {
      return refuse("the Host header does not name the address served");
    }
    if (ChangesSomething(req.method) &&
        !Guard->OriginAllowed(req.get_header_value("Origin"), req.has_header("Origin"))) {
      return refuse("a change from another page than the served one");
    }
    // The page's own files hold nothing of the design and are loaded
    // before the page has the token; everything else asks for it, in the
    // X-Token header only: an address or a cookie would carry it elsewhere.
    // An address no route answers asks for the token as well.
    const ServeRoute* route = RouteFor(Routes, req.method, req.path);
    if ((route == nullptr || route->NeedsToken) &&
        !Guard->TokenGiven(req.get_header_value("X-Token"))) {
      return refuse("the token of this run is missing or wrong (send it as the X-Token header)");
    }
    return true;
  }

  void Serve() {
    Http.set_payload_max_length(kServeBodyLimit);
    // Answers go out as soon as they are written: with Nagle's delay a page
    // waits tens of milliseconds for the last piece of every picture.
    Http.set_tcp_nodelay(true);
    Http.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
      // Nothing of the design in any cache, no address with the token sent on.
      res.set_header("Cache-Control", "no-store");
      res.set_header("Referrer-Policy", "no-referrer");
      res.set_header("X-Content-Type-Options", "nosniff");
      res.set_header("X-Frame-Options", "DENY");
      BoundedStream& connection = *tConnection;
      // A stated length the library bounds itself (beyond the limit it
      // refuses at once and reads the rest away within the deadline, so
      // that a browser still sending sees the refusal).
      const bool stated = req.has_header("Content-Length") && !req.has_header("Transfer-Encoding");
      connection.StartBody(stated ? SIZE_MAX : kWireBodyLimit);
      const auto refuse = [&](int status, const std::string& why) {
        Send(res, ErrorReply(status, why));
        connection.EndAfterAnswer();
        return httplib::Server::HandlerResponse::Handled;
      };
      if (!Admit(req, res)) {
        connection.EndAfterAnswer();
        return httplib::Server::HandlerResponse::Handled;
      }
      // Methods whose body the library would read with no route of ours to
      // bound it.
      if (req.method == "PATCH" || req.method == "PRI") {
        return refuse(405, "no such interface for " + req.method);
      }
      if (req.has_header("Transfer-Encoding") && !Chunked(req)) {
        return refuse(501, "a request body is sent as it is or in chunks, with no other coding");
      }
      // A body the library leaves on the connection, or framed twice: what
      // follows it cannot be told from a next request.
      if ((BodyAnnounced(req) && !BodyRead(req)) ||
          (req.has_header("Transfer-Encoding") && req.has_header("Content-Length"))) {
        connection.EndAfterAnswer();
      }
      return httplib::Server::HandlerResponse::Unhandled;
    });
    Http.set_exception_handler(
        [](const httplib::Request&, httplib::Response& res, std::exception_ptr ep) {
          std::string what = "the request could not be answered";
          try {
            if (ep) std::rethrow_exception(ep);
          } catch (const std::exception& e) {
            what += std::string(": ") + e.what();
          } catch (...) {
          }
          Send(res, ErrorReply(500, what));
        });
    Http.set_error_handler([](const httplib::Request& req, httplib::Response& res) {
      if (!res.body.empty()) return;
      // The library's own refusals: a request it could not read whole, or
      // one refused for its size, may have left bytes on the connection.
      BoundedStream& connection = *tConnection;
      if (res.status != 404) connection.EndAfterAnswer();
      // The library says 400 for every request it could not read; the
      // stream knows why.
      if (res.status == 400) {
        switch (connection.ReadCut()) {
          case BoundedStream::Cut::HeadTooLarge:
            res.status = 431;
            break;
          case BoundedStream::Cut::BodyTooLarge:
            res.status = 413;
            break;
          case BoundedStream::Cut::TooLate:
            res.status = 408;
            break;
          case BoundedStream::Cut::None:
            break;
        }
      }
      const std::string why =
          // A body sent as a form is read as query fields, up to kFormLimit
          // (8 KB); JSON is sent as application/json.
          res.status == 413   ? (IsForm(req) ? "a form's body is larger than 8 KB: send JSON as "
                                               "application/json (up to 1 MB)"
                                             : "the request body is larger than 1 MB")
          : res.status == 431 ? "the request's line and headers are larger than 64 KB"
          : res.status == 408 ? "the request was not sent whole within 5 s"
          : res.status == 415 ? "a body is sent as it is, not as a multipart form"
          : res.status == 404 ? "no such page or interface"
          : res.status == 400
              ? "the request cannot be read (a POST or PUT gives its body's length, "
                "0 for none)"
              : "the request cannot be answered";
      const int status = res.status;
      Send(res, ErrorReply(status, why));
      if (connection.Ending()) res.set_header("Connection", "close");
    });

    // Every route from the one table, and no other.
    for (const ServeRoute& route : Routes) Register(route);
  }

  // The answer for one route of the table, as the library calls it.
  void Register(const ServeRoute& route) {
    const std::string pattern = route.Path == kAnyPath ? ".*" : LiteralPattern(route.Path);
    if (route.Kind == RouteKind::Body) {
      auto handler = WithBody([&route](const ServeQuery& query, const std::string& body) {
        return route.Answer(ServeCall{query, body, {}});
      });
      if (route.Method == "PUT") Http.Put(pattern, handler);
      if (route.Method == "POST") Http.Post(pattern, handler);
      if (route.Method == "DELETE") Http.Delete(pattern, handler);
      return;
    }
    httplib::Server::Handler handler;
    switch (route.Kind) {
      case RouteKind::PageFile:
        handler = [name = route.Path == "/" ? std::string("index.html") : route.Path.substr(1)](
                      const httplib::Request&, httplib::Response& res) { SendPageFile(res, name); };
        break;
      case RouteKind::Watched:
        // A route whose work ends when its client leaves or the server stops.
        handler = [this, &route](const httplib::Request& req, httplib::Response& res) {
          const ClientWatch watch(Http.Stopping());
          const ServeQuery query = QueryOf(req);
          Send(res, route.Answer(ServeCall{query, kNoBody, watch.Token()}));
        };
        break;
      default:
        handler = [&route](const httplib::Request& req, httplib::Response& res) {
          const ServeQuery query = QueryOf(req);
          Send(res, route.Answer(ServeCall{query, kNoBody, {}}));
        };
        break;
    }
    Http.Get(pattern, handler);
  }

  // A route that takes a body, read here: counted as it comes, inflated and
  // whatever its framing, so that one byte beyond the limit ends the reading
  // and the request is refused with 413 (the library bounds a stated length
  // only, and neither chunks nor what a gzip body inflates to). A form's
  // fields join the query's, as the library does for the routes it reads.
  template <class Answer>
  httplib::Server::HandlerWithContentReader WithBody(Answer answer) {
    return [answer](const httplib::Request& req, httplib::Response& res,
                    const httplib::ContentReader& reader) {
      if (req.is_multipart_form_data()) {
        res.status = 415;
        tConnection->EndAfterAnswer();
        return;
      }
      std::string body;
      bool over = false;
      const bool whole = reader([&](const char* data, std::size_t size) {
        if (size > kServeBodyLimit - body.size()) {
          over = true;
          return false;
        }
        body.append(data, size);
        return true;
      });
      if (over || !whole) {
        if (over) res.status = 413;
        if (res.status < 400) res.status = 400;
        tConnection->EndAfterAnswer();
        return;  // worded by the error handler
      }
      ServeQuery query = QueryOf(req);
      if (IsForm(req)) {
        if (body.size() > kFormLimit) {
          res.status = 413;
          return;
        }
        httplib::Params fields;
        httplib::detail::parse_query_text(body, fields);
        for (auto& [name, value] : fields) query.emplace(name, value);
      }
      Send(res, answer(query, body));
      if (tConnection->Ending()) res.set_header("Connection", "close");
    };
  }

  int Bind(const std::string& host, int port, std::string& why) override {
    int taken = -1;
    if (port == 0) {
      taken = Http.bind_to_any_port(host.c_str());
    } else if (Http.bind_to_port(host.c_str(), port)) {
      taken = port;
    }
    if (taken <= 0) {
      why = "cannot listen at " + host + (port == 0 ? "" : " port " + std::to_string(port)) + ": " +
            std::strerror(errno);
      return -1;
    }
    Http.WidenBacklog();
    Host = host;
    Port = taken;
    Guard.emplace(host, taken, Token);
    return taken;
  }

  bool Run() override { return Http.listen_after_bind(); }

  void Stop() override { Http.StopServing(); }

  std::string Address() const override {
    // A server on every address is reached here through the loopback one.
    const std::string host = Host == "0.0.0.0" ? "127.0.0.1" : Host == "::" ? "::1" : Host;
    return "http://" + UrlHost(host) + ":" + std::to_string(Port) + "/";
  }

  std::string Url() const override { return Address() + "#token=" + Token; }
};

}  // namespace

}  // namespace yagi

extern "C" yagi::ServeServer::Impl* YagiServeHttpNew(yagi::ServeSession& session, const char* token,
                                                     yagi::YagiServeRoutesMaker routesOf) {
  return new yagi::HttpServer(session, token, routesOf);
}
