// Between the programs and the HTTP module (serve_http.cpp, with
// cpp-httplib): the server's work behind virtual calls, and one factory
// with C linkage, the only symbol the program looks up in the module.
#pragma once

#include <string>

#include "serve/serve_http.h"
#include "serve/serve_routes.h"

namespace yagi {

// The route table's maker, handed over by the program: its routes' answers
// (the whole session) are then linked into the program, which exports them
// to the module.
using YagiServeRoutesMaker = ServeRoutes (*)(ServeSession&, const std::vector<std::string>&);

struct ServeServer::Impl {
  virtual ~Impl() = default;
  virtual int Bind(const std::string& host, int port, std::string& why) = 0;
  virtual bool Run() = 0;
  virtual void Stop() = 0;
  virtual std::string Address() const = 0;
  virtual std::string Url() const = 0;
};

}  // namespace yagi

// Routes set from `routesOf`'s table; the caller owns the server.
extern "C" yagi::ServeServer::Impl* YagiServeHttpNew(yagi::ServeSession& session, const char* token,
                                                     yagi::YagiServeRoutesMaker routesOf);
