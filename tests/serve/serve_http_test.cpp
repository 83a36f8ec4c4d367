// How `sorvatik serve` reads a request off the wire: a body is bounded
// however it is framed (a stated length, chunks, up to the connection's end,
// compressed), the read deadline holds for every framing, a connection whose
// request was not read whole ends, and an error answer never carries a
// request's field whole. The requests are written byte for byte on sockets
// of the test's own to the server in this process, on loopback.
#include "serve/serve_http.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "serve/serve_fixture.h"

namespace yagi {
namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// Longer than any exchange here takes; an exchange that reaches it fails.
constexpr auto kExchangeLimit = std::chrono::seconds(20);

// What came back for a request written on a socket of its own.
struct Exchange {
  int Status = 0;            // from the status line; 0 when none came
  std::string Head;          // the answer's head
  std::string Body;          // the answer's body (as far as it came)
  std::size_t BodySent = 0;  // bytes of the request after its head that went out
  bool Closed = false;       // the server ended the connection
  double Seconds = 0.0;      // from the first byte sent to the answer's end
};

// The request's head, then the pieces `next` gives (false: no more), written
// as fast as the server takes them; sending stops as soon as an answer comes
// or the server closes. With `halfClose` the test's side is shut once all is
// sent (the body's end for one without a length). `pause` is slept between
// pieces (a client that trickles). The answer is read to its stated length
// or to the connection's end.
Exchange Talk(int port, const std::string& head, const std::function<bool(std::string&)>& next,
              bool halfClose = false, std::chrono::milliseconds pause = {}) {
  Exchange x;
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  EXPECT_GE(fd, 0);
  // A small send buffer, so that what went out is close to what the server
  // took in.
  const int small = 16 * 1024;
  ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ::fcntl(fd, F_SETFL, O_NONBLOCK);

  const auto began = Clock::now();
  std::string out = head;
  std::size_t headLeft = head.size();
  bool more = true;
  bool shut = false;
  std::string in;
  Clock::time_point nextPiece = began;
  while (Clock::now() - began < kExchangeLimit) {
    if (out.empty() && more && Clock::now() >= nextPiece) {
      more = next(out);
      nextPiece = Clock::now() + pause;
    }
    if (out.empty() && !more && halfClose && !shut) {
      ::shutdown(fd, SHUT_WR);
      shut = true;
    }
    const bool answering = !in.empty();
    pollfd p{fd, static_cast<short>(POLLIN | (!out.empty() && !answering ? POLLOUT : 0)), 0};
    ::poll(&p, 1, 10);
    if ((p.revents & POLLOUT) != 0) {
      const ssize_t n = ::send(fd, out.data(), out.size(), MSG_NOSIGNAL);
      if (n > 0) {
        const auto sent = static_cast<std::size_t>(n);
        const std::size_t ofHead = std::min(sent, headLeft);
        headLeft -= ofHead;
        x.BodySent += sent - ofHead;
        out.erase(0, sent);
      } else if (n < 0 && errno != EAGAIN) {
        out.clear();
        more = false;
      }
    }
    if ((p.revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
      char buf[65536];
      const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n > 0) {
        in.append(buf, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EAGAIN) {
        x.Closed = true;
        break;
      }
    }
    // A whole answer with its stated length: the connection may stay.
    const auto end = in.find("\r\n\r\n");
    if (end != std::string::npos) {
      const auto at = in.find("Content-Length: ");
      if (at != std::string::npos && at < end &&
          in.size() >= end + 4 + std::stoul(in.substr(at + 16))) {
        break;
      }
    }
  }
  x.Seconds = std::chrono::duration<double>(Clock::now() - began).count();
  // Whether the server ends the connection after the answer.
  if (!x.Closed) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 200) > 0) {
      char c = 0;
      x.Closed = ::recv(fd, &c, 1, 0) <= 0;
    }
  }
  ::close(fd);
  const auto end = in.find("\r\n\r\n");
  x.Head = in.substr(0, end);
  if (end != std::string::npos) x.Body = in.substr(end + 4);
  if (in.starts_with("HTTP/1.1 ")) x.Status = std::atoi(in.c_str() + 9);
  return x;
}

// The pieces of `body` as they are, one after another.
std::function<bool(std::string&)> Pieces(std::string body, std::size_t piece) {
  return [body = std::move(body), piece, at = std::size_t{0}](std::string& out) mutable {
    if (at >= body.size()) return false;
    out = body.substr(at, piece);
    at += out.size();
    return true;
  };
}

// The chunked framing of `body` in chunks of `chunk` bytes, its last chunk
// included.
std::function<bool(std::string&)> Chunks(std::string body, std::size_t chunk) {
  return
      [body = std::move(body), chunk, at = std::size_t{0}, done = false](std::string& out) mutable {
        if (done) return false;
        // Many chunks per piece: small chunks go out in few writes.
        while (out.size() < 65536 && at < body.size()) {
          const std::string part = body.substr(at, chunk);
          at += part.size();
          char size[32];
          std::snprintf(size, sizeof size, "%zx\r\n", part.size());
          out += size + part + "\r\n";
        }
        if (at >= body.size()) {
          out += "0\r\n\r\n";
          done = true;
        }
        return true;
      };
}

// `total` bytes of chunks of `fill`, never all held.
std::function<bool(std::string&)> EndlessChunks(std::size_t total, char fill) {
  return [total, fill, sent = std::size_t{0}](std::string& out) mutable {
    if (sent >= total) return false;
    constexpr std::size_t kChunk = 65536;
    char size[32];
    std::snprintf(size, sizeof size, "%zx\r\n", kChunk);
    out = size + std::string(kChunk, fill) + "\r\n";
    sent += kChunk;
    if (sent >= total) out += "0\r\n\r\n";
    return true;
  };
}

std::string Gzipped(const std::string& text) {
  z_stream z{};
  EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, 31, 9, Z_DEFAULT_STRATEGY), Z_OK);
  std::string out(deflateBound(&z, text.size()), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  z.avail_in = static_cast<uInt>(text.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// How a body is framed on the wire.
enum class Framing { Length, Chunked, ToTheEnd, Gzip };

const char* NameOf(Framing f) {
  switch (f) {
    case Framing::Length:
      return "a stated length";
    case Framing::Chunked:
      return "chunks";
    case Framing::ToTheEnd:
      return "up to the connection's end";
    case Framing::Gzip:
      return "gzip";
  }
  return "";
}

class ServeHttp : public test::ServeFixture {
 protected:
  ServeHttp() : ServeFixture("serve-http", {"3el-20m.yag"}) {}

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ServeFixture::SetUp());
    Serve((folder_ / "3el-20m.yag").string());
  }

  // A request's head as the page sends one, the framing's headers after.
  std::string Head(const std::string& method, const std::string& target,
                   const std::string& framing) const {
    return method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port_) +
           "\r\nX-Token: " + token_ + "\r\nOrigin: http://127.0.0.1:" + std::to_string(port_) +
           "\r\nContent-Type: application/octet-stream\r\n" + framing + "\r\n";
  }

  // `body` sent to `method target`, framed as `f`.
  Exchange Framed(const std::string& method, const std::string& target, Framing f,
                  const std::string& body) {
    switch (f) {
      case Framing::Length:
        return Talk(port_,
                    Head(method, target, "Content-Length: " + std::to_string(body.size()) + "\r\n"),
                    Pieces(body, 65536));
      case Framing::Chunked:
        return Talk(port_, Head(method, target, "Transfer-Encoding: chunked\r\n"),
                    Chunks(body, 4096));
      case Framing::ToTheEnd:
        return Talk(port_, Head(method, target, ""), Pieces(body, 65536), true);
      case Framing::Gzip: {
        const std::string packed = Gzipped(body);
        return Talk(port_,
                    Head(method, target,
                         "Content-Encoding: gzip\r\nContent-Length: " +
                             std::to_string(packed.size()) + "\r\n"),
                    Pieces(packed, 65536));
      }
    }
    return {};
  }

  std::string DesignNow() {
    auto r = Client().Get("/api/design", Auth());
    EXPECT_TRUE(r);
    return r ? r->body : "";
  }
};

constexpr Framing kFramings[] = {Framing::Length, Framing::Chunked, Framing::ToTheEnd,
                                 Framing::Gzip};

// Every route that takes a body, and one that is no route: one byte beyond
// the limit is refused with 413 however it is framed, a body at the limit is
// read (and refused for what it holds, not for its size).
TEST_F(ServeHttp, TheBodyLimitHoldsHoweverTheBodyIsFramed) {
  const std::string before = DesignNow();
  const char* const targets[][2] = {{"PUT", "/api/design"}, {"POST", "/api/import?name=x.nec"},
                                    {"POST", "/api/save"},  {"PUT", "/api/reference"},
                                    {"POST", "/api/tune"},  {"POST", "/api/no-such-route"}};
  for (const Framing f : kFramings) {
    for (const auto& [method, target] : targets) {
      const std::string what = std::string(method) + " " + target + ", " + NameOf(f);
      const Exchange over = Framed(method, target, f, std::string(kServeBodyLimit + 1, ' '));
      EXPECT_EQ(over.Status, 413) << what << ": " << over.Head;
      EXPECT_NE(over.Body.find("larger than 1 MB"), std::string::npos) << what << ": " << over.Body;
    }
    const Exchange at = Framed("PUT", "/api/design", f, std::string(kServeBodyLimit, ' '));
    EXPECT_EQ(at.Status, 400) << NameOf(f) << ", at the limit: " << at.Body;
    EXPECT_NE(at.Body.find("not JSON"), std::string::npos) << NameOf(f) << ": " << at.Body;
  }
  EXPECT_EQ(DesignNow(), before);
}

// A design and an import within the limit are taken however they are framed,
// chunks of a few bytes included, and the connection serves a next request.
TEST_F(ServeHttp, BodiesWithinTheLimitAreTakenHoweverFramed) {
  auto design = json::parse(DesignNow());
  const std::string nec = Client().Get("/api/download/design.nec", Auth())->body;
  ASSERT_FALSE(nec.empty());
  for (const Framing f : kFramings) {
    design["label"] = std::string("FRAMED ") + NameOf(f);
    const Exchange put = Framed("PUT", "/api/design", f, design.dump());
    EXPECT_EQ(put.Status, 200) << NameOf(f) << ": " << put.Body;
    EXPECT_EQ(json::parse(DesignNow())["label"], design["label"]) << NameOf(f);
    const Exchange imported = Framed("POST", "/api/import?name=deck.nec", f, nec);
    EXPECT_EQ(imported.Status, 200) << NameOf(f) << ": " << imported.Body;
    if (f != Framing::ToTheEnd) {
      EXPECT_FALSE(imported.Closed) << NameOf(f);
    }
  }
  // Chunks of 3 bytes: framing larger than the body itself.
  design["label"] = "SMALL CHUNKS";
  const Exchange small = Talk(port_, Head("PUT", "/api/design", "Transfer-Encoding: chunked\r\n"),
                              Chunks(design.dump(), 3));
  EXPECT_EQ(small.Status, 200) << small.Body;
  EXPECT_EQ(json::parse(DesignNow())["label"], "SMALL CHUNKS");
}

// 30 MB sent in chunks is refused with 413 once the limit is passed: the
// server stops reading there and ends the connection, so that the client
// cannot send most of it (what it sent beyond the limit is what the sockets'
// buffers took), and the answer is short.
TEST_F(ServeHttp, ALargeChunkedBodyIsRefusedBeforeItIsRead) {
  constexpr std::size_t kSent = 30 * 1024 * 1024;
  // The limit, and what the sockets' buffers on both ends hold (the client's
  // is kept small): a server that reads on takes in all it is sent.
  constexpr std::size_t kAtMost = kServeBodyLimit + 3 * 1024 * 1024;
  const std::string before = DesignNow();
  for (const char* target : {"/api/design", "/api/import?name=x.nec"}) {
    const std::string method = std::string(target) == "/api/design" ? "PUT" : "POST";
    const Exchange x = Talk(port_, Head(method, target, "Transfer-Encoding: chunked\r\n"),
                            EndlessChunks(kSent, 'x'));
    EXPECT_EQ(x.Status, 413) << target << ": " << x.Head;
    EXPECT_LT(x.BodySent, kAtMost) << target;
    EXPECT_LT(x.Body.size(), 200U) << target;
    EXPECT_TRUE(x.Closed) << target;
  }
  EXPECT_EQ(DesignNow(), before);
}

// A body sent a few bytes at a time is cut off at the read deadline, as its
// head would be, and the connection ends there: what is still trickled is
// not read as further requests.
TEST_F(ServeHttp, ATrickledBodyIsCutOffAtTheDeadline) {
  for (const bool chunked : {true, false}) {
    const std::string framing =
        chunked ? "Transfer-Encoding: chunked\r\n" : "Content-Length: 100000\r\n";
    std::string body = chunked ? std::string() : std::string(100000, ' ');
    if (chunked) {
      for (int i = 0; i < 1000; ++i) body += "1\r\n \r\n";
    }
    const Exchange x = Talk(port_, Head("PUT", "/api/design", framing), Pieces(body, 3), false,
                            std::chrono::milliseconds(250));
    const double limit = std::chrono::duration<double>(kServeReadLimit).count();
    EXPECT_EQ(x.Status, 408) << (chunked ? "chunked" : "with a length") << ": " << x.Head;
    EXPECT_TRUE(x.Closed) << (chunked ? "chunked" : "with a length");
    EXPECT_GE(x.Seconds, limit - 0.5);
    EXPECT_LT(x.Seconds, limit + 1.0) << (chunked ? "chunked" : "with a length");
  }
}

// A request's head without an end is not held without a bound either.
TEST_F(ServeHttp, AHeadWithoutEndIsRefused) {
  std::size_t left = 2 * 1024 * 1024;
  const Exchange x =
      Talk(port_, "GET /api/design HTTP/1.1\r\nHost: 127.0.0.1\r\n", [&](std::string& out) {
        if (left == 0) return false;
        out = "X-Filler: " + std::string(1000, 'f') + "\r\n";
        left -= std::min(left, out.size());
        return true;
      });
  EXPECT_TRUE(x.Closed);
  EXPECT_LT(x.BodySent, std::size_t{1024 * 1024});
  EXPECT_EQ(x.Status, 431) << x.Head;
}

// A body the server does not read (refused before it, for want of the token;
// in chunks to a DELETE, whose body the HTTP library never reads) is never
// taken for a next request: the connection ends with the answer.
TEST_F(ServeHttp, ABodyNotReadEndsTheConnection) {
  const std::string smuggled =
      "GET /api/design HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port_) +
      "\r\nX-Token: " + token_ + "\r\n\r\n";
  const std::string host = "Host: 127.0.0.1:" + std::to_string(port_) + "\r\n";
  char size[32];
  std::snprintf(size, sizeof size, "%zx\r\n", smuggled.size());
  struct Case {
    const char* Name;
    std::string Head;
    std::string Body;
    int Status;
  };
  const Case cases[] = {
      {"no token",
       "PUT /api/design HTTP/1.1\r\n" + host +
           "Content-Length: " + std::to_string(smuggled.size()) + "\r\n\r\n",
       smuggled, 403},
      {"a DELETE in chunks",
       "DELETE /api/reference HTTP/1.1\r\n" + host + "X-Token: " + token_ +
           "\r\nTransfer-Encoding: chunked\r\n\r\n",
       size + smuggled + "\r\n0\r\n\r\n", 200},
      {"a PATCH, no route's",
       "PATCH /api/design HTTP/1.1\r\n" + host + "X-Token: " + token_ +
           "\r\nContent-Length: " + std::to_string(smuggled.size()) + "\r\n\r\n",
       smuggled, 405},
      {"a coding other than chunks",
       "PUT /api/design HTTP/1.1\r\n" + host + "X-Token: " + token_ +
           "\r\nTransfer-Encoding: gzip\r\nContent-Length: " + std::to_string(smuggled.size()) +
           "\r\n\r\n",
       smuggled, 501},
      {"a multipart form",
       "POST /api/import?name=x.nec HTTP/1.1\r\n" + host + "X-Token: " + token_ +
           "\r\nContent-Type: multipart/form-data; boundary=B\r\nContent-Length: " +
           std::to_string(smuggled.size()) + "\r\n\r\n",
       smuggled, 415},
  };
  for (const Case& c : cases) {
    const Exchange x = Talk(port_, c.Head, Pieces(c.Body, c.Body.size()));
    EXPECT_EQ(x.Status, c.Status) << c.Name << ": " << x.Head;
    EXPECT_TRUE(x.Closed) << c.Name;
    EXPECT_EQ(x.Body.find("HTTP/1.1"), std::string::npos)
        << c.Name << ", a second answer: " << x.Body;
  }
}

// What an error answer quotes of a request is cut short: a field of nearly
// 1 MB, a name in the address of 6000 bytes.
TEST_F(ServeHttp, AnErrorAnswerNeverQuotesAFieldWhole) {
  struct Case {
    std::string Target;
    std::string Body;
  };
  const Case cases[] = {
      {"/api/import?name=x.nec", "ZZ" + std::string(900000, 'A') + "\n"},
      {"/api/import?name=x.csv", "element," + std::string(900000, 'A') + "\n1,2\n"},
      {"/api/import?name=x.maa", std::string(900000, 'A') + "\r\n"},
      {"/api/import?name=x.yag", std::string(900000, 'A') + "\n"},
      {"/api/import?name=" + std::string(6000, 'n'), "x"},
      {"/api/import?format=" + std::string(6000, 'f'), "x"},
      {"/api/analyze?f=" + std::string(6000, '9') + "x", ""},
  };
  for (const Case& c : cases) {
    auto r = c.Target.starts_with("/api/analyze")
                 ? Client().Get(c.Target, Auth())
                 : Client().Post(c.Target, Auth(), c.Body, "application/octet-stream");
    ASSERT_TRUE(r) << c.Target.substr(0, 40);
    EXPECT_GE(r->status, 400) << c.Target.substr(0, 40);
    EXPECT_LT(r->body.size(), 2000U) << c.Target.substr(0, 40) << ": " << r->body.substr(0, 200);
    EXPECT_NO_THROW(json::parse(r->body)) << c.Target.substr(0, 40);
  }
}

}  // namespace
}  // namespace yagi
