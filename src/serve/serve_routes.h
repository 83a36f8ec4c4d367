// Every address `sorvatik serve` answers, in one table: per route its
// method, its path, how it is answered and whether it asks for the run's
// token. The HTTP module registers the table and nothing else, and admits a
// request by the route that answers it (a request no route answers asks for
// the token too); the admission test goes over the same table, so a route
// added without its check fails it. Free of HTTP: the module reads the
// bodies, watches the clients and writes the answers.
#pragma once

#include <functional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "serve/serve_session.h"

namespace yagi {

// What a route's answer is handed.
struct ServeCall {
  const ServeQuery& Query;  // a form's fields among them
  const std::string& Body;  // empty but for RouteKind::Body
  std::stop_token Stop;     // RouteKind::Watched: the client left or the server stops
};

enum class RouteKind {
  // One of the page's own files, compiled into the HTTP module, which
  // answers it (Answer is empty).
  PageFile,
  // Answered from the query.
  Query,
  // Answered from the query, its work ended when the client leaves.
  Watched,
  // Answered from the query and the body, read whole within the body limit.
  Body,
};

// The path every address matches: the routes after the others that answer
// a body sent where no route takes one.
inline constexpr std::string_view kAnyPath = "*";

struct ServeRoute {
  std::string Method;  // GET (which answers HEAD too), PUT, POST or DELETE
  std::string Path;    // matched whole, or kAnyPath
  RouteKind Kind = RouteKind::Query;
  // False only for the page's own files: they hold nothing of the design and
  // are loaded before the page has the token.
  bool NeedsToken = true;
  std::function<ServeReply(const ServeCall&)> Answer;
};

using ServeRoutes = std::vector<ServeRoute>;

// The table over `session`; `pageFiles` are the page's own files
// ("index.html", "app.js"), each at "/" + its name, index.html at "/" too.
// In the order the routes are tried.
ServeRoutes ServeRoutesOf(ServeSession& session, const std::vector<std::string>& pageFiles);

// The route that answers `method` at `path` (HEAD as GET), the first in the
// table's order, or null.
const ServeRoute* RouteFor(const ServeRoutes& routes, std::string_view method,
                           std::string_view path);

}  // namespace yagi
