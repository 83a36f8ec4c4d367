/*
 * Builds the served address table once and looks requests up in it. Each entry's handler hides the
 * session method's own parameter list behind one call shape, so a caller finds an entry by method
 * and path and invokes its answer with the query, body and stop token. Lookup takes the first
 * match, which makes insertion order part of the behaviour: exact paths go in first and the
 * catch-all entries last. Handlers keep a reference to the session, so it must outlive the table.
 */
#include "serve/serve_routes.h"

#include <type_traits>
#include <utility>

#include "serve/serve_design.h"

namespace yagi {

namespace {

// A route answered by a member of the session, however it takes its call.
template <typename Member>
std::function<ServeReply(const ServeCall&)> By(ServeSession& session, Member answer) {
  return [&session, answer](const ServeCall& call) {
    // The member's signature picks the branch at compile time. Save takes only a string, so it
    // falls to the last branch and gets the body; StartTune takes only the query, so its body is
    // dropped. A member of any other shape fails to compile there.
    if constexpr (std::is_invocable_v<Member, ServeSession&>) {
      return (session.*answer)();
    } else if constexpr (std::is_invocable_v<Member, ServeSession&, const ServeQuery&,
                                             std::stop_token>) {
      return (session.*answer)(call.Query, call.Stop);
    } else if constexpr (std::is_invocable_v<Member, ServeSession&, const ServeQuery&,
                                             const std::string&>) {
      return (session.*answer)(call.Query, call.Body);
    } else if constexpr (std::is_invocable_v<Member, ServeSession&, const ServeQuery&>) {
      return (session.*answer)(call.Query);
    } else {
      return (session.*answer)(call.Body);
    }
  };
}

}  // namespace

ServeRoutes ServeRoutesOf(ServeSession& session, const std::vector<std::string>& pageFiles) {
  using K = RouteKind;
  ServeRoutes r;
  const auto add = [&r](std::string method, std::string path, RouteKind kind,
                        std::function<ServeReply(const ServeCall&)> answer) {
    // Everything added through here asks for the token; only the page files, pushed directly
    // below, do not.
    r.push_back({std::move(method), std::move(path), kind, true, std::move(answer)});
  };
  r.push_back({"GET", "/", K::PageFile, false, nullptr});
  for (const std::string& name : pageFiles)
    r.push_back({"GET", "/" + name, K::PageFile, false, nullptr});

  add("GET", "/api/design", K::Query, By(session, &ServeSession::GetDesign));
  add("PUT", "/api/design", K::Body, By(session, &ServeSession::PutDesign));
  add("GET", "/api/limits", K::Query, [](const ServeCall&) {
    return ServeReply{200, kJsonType, FieldLimitsJson().dump(2) + "\n"};
  });
  // The studies of many frequencies end when their client leaves.
  add("GET", "/api/analyze", K::Watched, By(session, &ServeSession::Analyze));
  add("GET", "/api/sweep", K::Watched, By(session, &ServeSession::Sweep));
  add("GET", "/api/tolerance", K::Watched, By(session, &ServeSession::Tolerance));
  add("GET", "/api/plot/sweep.svg", K::Watched, By(session, &ServeSession::SweepSvg));
  add("GET", "/api/plot/sweep.png", K::Watched, By(session, &ServeSession::SweepPng));
  // The matching network and the Smith chart of the sweep through it.
  add("GET", "/api/match", K::Watched, By(session, &ServeSession::Match));
  add("GET", "/api/plot/smith.svg", K::Watched, By(session, &ServeSession::SmithSvg));
  add("GET", "/api/plot/smith.png", K::Watched, By(session, &ServeSession::SmithPng));
  // These members take no stop token, so the kind is Query: a drawing once begun is not ended by
  // its client leaving.
  add("GET", "/api/plot/pattern.svg", K::Query, By(session, &ServeSession::PatternSvg));
  add("GET", "/api/plot/pattern.png", K::Query, By(session, &ServeSession::PatternPng));
  add("GET", "/api/plot/elevation.svg", K::Query, By(session, &ServeSession::ElevationSvg));
  add("GET", "/api/plot/elevation.png", K::Query, By(session, &ServeSession::ElevationPng));
  add("GET", "/api/sphere", K::Watched, By(session, &ServeSession::Sphere));
  add("GET", "/api/temperature", K::Watched, By(session, &ServeSession::Temperature));
  add("POST", "/api/save", K::Body, By(session, &ServeSession::Save));
  add("POST", "/api/tune", K::Body, By(session, &ServeSession::StartTune));
  add("GET", "/api/tune", K::Query, By(session, &ServeSession::TuneState));
  add("DELETE", "/api/tune", K::Body, By(session, &ServeSession::CancelTune));
  add("GET", "/api/nec", K::Watched, By(session, &ServeSession::NecCheck));
  add("PUT", "/api/reference", K::Body, By(session, &ServeSession::PutReference));
  add("DELETE", "/api/reference", K::Body, By(session, &ServeSession::DeleteReference));
  add("GET", "/api/reference", K::Query, By(session, &ServeSession::GetReference));
  for (const std::string& name : ServeSession::DownloadNames()) {
    // Download's extra name argument does not fit By. The name is copied into the handler because
    // the list being looped over is gone once the loop ends.
    add("GET", "/api/download/" + name, K::Watched, [&session, file = name](const ServeCall& call) {
      return session.Download(file, call.Query, call.Stop);
    });
  }
  add("GET", "/api/formats", K::Query, By(session, &ServeSession::Formats));
  add("POST", "/api/import", K::Body, By(session, &ServeSession::Import));
  // Any other address a body is sent to: read as every body is, then 404.
  for (const char* method : {"POST", "PUT", "DELETE"}) {
    // Must stay last: placed earlier, the POST entry would answer /api/save with 404. GET has no
    // such entry, so an unknown GET address finds no route.
    add(method, std::string(kAnyPath), K::Body,
        [](const ServeCall&) { return ErrorReply(404, "no such page or interface"); });
  }
  return r;
}

const ServeRoute* RouteFor(const ServeRoutes& routes, std::string_view method,
                           std::string_view path) {
  const std::string_view asked = method == "HEAD" ? std::string_view("GET") : method;
  for (const ServeRoute& route : routes) {
    // Paths compare exactly, so "/api/design/" does not match "/api/design". The pointer returned
    // is into the caller's table and holds only while that table is unchanged.
    if (route.Method == asked && (route.Path == kAnyPath || route.Path == path)) return &route;
  }
  return nullptr;
}

}  // namespace yagi
