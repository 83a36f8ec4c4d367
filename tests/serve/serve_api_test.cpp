// The interface of `sorvatik serve` over real HTTP: a server in this process
// on a free loopback port, spoken to by an HTTP client as a script would.
// Every answer that stands for a command line is compared with that command
// line's own output.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cli/cli_run.h"
#include "design/design_load.h"
#include "design/yagi_file.h"
#include "serve/serve_design.h"
#include "serve/serve_fixture.h"
#include "serve/serve_http.h"
#include "serve/serve_routes.h"
#include "serve/serve_session.h"
#include "study/figures.h"
#include "tune_command/tune_command.h"

namespace yagi {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test::ReadFile;
using test::WithoutSurfaceSerials;

// What the command line writes for a request, as text.
std::string CliOutput(CliRequest request) {
  std::ostringstream out;
  std::ostringstream err;
  const int status = RunCliRequest(request, out, err, false);
  EXPECT_EQ(status, 0) << err.str();
  return out.str();
}

class ServeApi : public test::ServeFixture {
 protected:
  ServeApi() : ServeFixture("serve", {"3el-20m.yag", "8el-2m.yag"}) {}

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ServeFixture::SetUp());
    Serve((folder_ / "3el-20m.yag").string());
  }

  std::string Origin() const { return "http://127.0.0.1:" + std::to_string(port_); }

  json Design() {
    auto r = Client().Get("/api/design", Auth());
    EXPECT_TRUE(r);
    return json::parse(r->body);
  }

  httplib::Result Put(const std::string& body, httplib::Headers headers = {}) {
    headers.emplace("X-Token", token_);
    return Client().Put("/api/design", headers, body, "application/json");
  }

  httplib::Result Save(const std::string& body) {
    return Client().Post("/api/save", Auth(), body, "application/json");
  }

  CliRequest Request(CliCommand command, const std::string& path) const {
    CliRequest r;
    r.Command = command;
    r.DesignPath = path;
    r.Format = ReportFormat::Json;
    return r;
  }
};

// The page's own files as the folder compiled into the program holds them:
// these alone are answered without the token.
bool IsPageFile(const std::string& path) {
  if (path == "/") return true;
  const fs::path page(YAGI_PAGE_DIR);
  return path.size() > 1 && path.find('/', 1) == std::string::npos &&
         fs::is_regular_file(page / path.substr(1));
}

// An address a route answers: its own, or for the route that answers any
// address, one that no other route does.
std::string AddressOf(const ServeRoute& route) {
  return route.Path == kAnyPath ? "/api/no-such-route" : route.Path;
}

// A request as a script sends one; a body of "[" (and model=bogus in the
// query) makes every route that changes or studies something answer 400 at
// once.
httplib::Result Ask(httplib::Client& c, const std::string& method, const std::string& path,
                    const httplib::Headers& headers) {
  if (method == "GET") return c.Get(path, headers);
  if (method == "PUT") return c.Put(path, headers, "[", "application/json");
  if (method == "POST") return c.Post(path, headers, "[", "application/json");
  return c.Delete(path, headers, "[", "application/json");
}

std::vector<std::string> PageFilesOnDisk() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(YAGI_PAGE_DIR))
    names.push_back(entry.path().filename().string());
  return names;
}

// Every route of the table the server registers, asked without the token,
// with a wrong one, with it only in the address or in a cookie: refused,
// nothing of the design in the answer, the design's file untouched.
TEST_F(ServeApi, WithoutTheTokenNothingIsAnswered) {
  const std::string label = "3 EL 20 M BEAM";
  std::string wrong = token_;
  wrong[0] = wrong[0] == '0' ? '1' : '0';
  // Only the header counts: the token in the address or in a cookie does not.
  const std::string inQuery = "?token=" + token_;
  struct Way {
    httplib::Headers Headers;
    std::string Query;
  };
  const Way ways[] = {{{}, ""},
                      {{{"X-Token", wrong}}, ""},
                      {{{"Cookie", "sorvatik_token=" + token_}}, ""},
                      {{}, inQuery}};
  const ServeRoutes routes = ServeRoutesOf(*session_, PageFilesOnDisk());
  int asked = 0;
  for (const ServeRoute& route : routes) {
    const std::string address = AddressOf(route);
    if (IsPageFile(address)) continue;
    ++asked;
    for (const Way& w : ways) {
      auto c = Client();
      const std::string path = address + w.Query;
      httplib::Result r = Ask(c, route.Method, path, w.Headers);
      ASSERT_TRUE(r) << path;
      EXPECT_EQ(r->status, 403) << route.Method << " " << path;
      EXPECT_EQ(r->body.find(label), std::string::npos) << path;
      EXPECT_EQ(r->body.find("freq_mhz"), std::string::npos) << path;
    }
  }
  // Every interface of the page, the downloads and the catch-alls.
  EXPECT_GE(asked, 30);
  // An address no route answers asks for the token too.
  auto nothing = Client().Get("/api/nothing");
  ASSERT_TRUE(nothing);
  EXPECT_EQ(nothing->status, 403);
  EXPECT_EQ(ReadFile(path_), ReadFile(fs::path(YAGI_EXAMPLES_DIR) / "3el-20m.yag"));
}

// Every route of the table: another Host is refused whatever the token, a
// change from another page is refused, the page's own files need no token,
// and a request with all three right is admitted (whatever its route then
// answers, it is not the guard's 403).
TEST_F(ServeApi, EveryRouteChecksHostAndOriginAndAdmitsThePage) {
  const ServeRoutes routes = ServeRoutesOf(*session_, PageFilesOnDisk());
  const std::string own = "127.0.0.1:" + std::to_string(port_);
  int pageFiles = 0;
  for (const ServeRoute& route : routes) {
    const std::string address = AddressOf(route);
    const std::string path = address + "?model=bogus";
    const std::string& m = route.Method;
    SCOPED_TRACE(m + " " + address);
    auto c = Client();
    auto elsewhere = Ask(c, m, path, {{"X-Token", token_}, {"Host", "evil.example:80"}});
    ASSERT_TRUE(elsewhere);
    EXPECT_EQ(elsewhere->status, 403);
    if (m != "GET") {
      auto other = Ask(c, m, path, {{"X-Token", token_}, {"Origin", "http://evil.example"}});
      ASSERT_TRUE(other);
      EXPECT_EQ(other->status, 403);
    }
    if (IsPageFile(address)) {
      ++pageFiles;
      auto bare = Ask(c, m, path, {});
      ASSERT_TRUE(bare);
      EXPECT_EQ(bare->status, 200);
    }
    auto admitted =
        Ask(c, m, path, {{"X-Token", token_}, {"Host", own}, {"Origin", "http://" + own}});
    ASSERT_TRUE(admitted);
    EXPECT_NE(admitted->status, 403) << admitted->body;
  }
  EXPECT_EQ(pageFiles, static_cast<int>(PageFilesOnDisk().size()) + 1);
}

TEST_F(ServeApi, TheTokenIsTakenFromTheHeader) {
  auto r = Client().Get("/api/design", Auth());
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
  EXPECT_EQ(json::parse(r->body)["label"], "3 EL 20 M BEAM, TELESCOPING ALUMINIUM TUBING");
}

// The page's files are the same for anyone (they are loaded before the page
// has the token) and hold nothing of the design; no answer sets a cookie,
// which every server on this host would be sent whatever its port.
TEST_F(ServeApi, ThePageHoldsNoTokenSetsNoCookieAndFetchesNothingFromElsewhere) {
  auto r = Client().Get("/");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
  EXPECT_EQ(r->get_header_value("Content-Type"), "text/html; charset=utf-8");
  EXPECT_NE(r->get_header_value("Content-Security-Policy").find("default-src 'none'"),
            std::string::npos);
  std::vector<std::string> assets = {"/"};
  for (const std::string& name : PageFilesOnDisk()) assets.push_back("/" + name);
  for (const std::string& asset : assets) {
    for (const httplib::Headers& headers : {httplib::Headers{}, Auth()}) {
      auto a = Client().Get(asset, headers);
      ASSERT_TRUE(a);
      EXPECT_EQ(a->status, 200) << asset;
      EXPECT_FALSE(a->has_header("Set-Cookie")) << asset;
      EXPECT_EQ(a->body.find(token_), std::string::npos) << asset;
      EXPECT_EQ(a->body.find("3 EL 20 M"), std::string::npos) << asset;
      EXPECT_EQ(a->body.find("http://"), a->body.find("http://www.w3.org/2000/svg")) << asset;
      EXPECT_EQ(a->body.find("https://"), std::string::npos) << asset;
    }
  }
  for (const char* api : {"/api/design", "/api/sweep", "/api/plot/sweep.svg", "/api/tune"}) {
    auto a = Client().Get(api, Auth());
    ASSERT_TRUE(a);
    EXPECT_EQ(a->status, 200) << api;
    EXPECT_FALSE(a->has_header("Set-Cookie")) << api;
  }
}

TEST_F(ServeApi, AHostThatIsNotTheAddressServedIsRefused) {
  for (const char* host : {"evil.example", "evil.example:80", "127.0.0.1:1"}) {
    auto r = Client().Get("/api/design", {{"X-Token", token_}, {"Host", host}});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 403) << host;
    EXPECT_EQ(r->body.find("TUBING"), std::string::npos);
  }
  auto ok = Client().Get("/api/design",
                         {{"X-Token", token_}, {"Host", "localhost:" + std::to_string(port_)}});
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->status, 200);
}

TEST_F(ServeApi, AChangeFromAnotherPageIsRefused) {
  const std::string before = Design().dump();
  json d = Design();
  d["elements"][0]["tubes"][3]["len_in"] = 71.0;
  auto evil = Put(d.dump(), {{"Origin", "http://evil.example"}});
  ASSERT_TRUE(evil);
  EXPECT_EQ(evil->status, 403);
  auto evilSave =
      Client().Post("/api/save", {{"X-Token", token_}, {"Origin", "null"}}, "", "application/json");
  ASSERT_TRUE(evilSave);
  EXPECT_EQ(evilSave->status, 403);
  EXPECT_EQ(Design().dump(), before);
  auto page = Put(d.dump(), {{"Origin", Origin()}});
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_EQ(Design()["elements"][0]["tubes"][3]["len_in"], 71.0);
}

TEST_F(ServeApi, AFaultyChangeIsToldAndLeavesTheDesignAsItWas) {
  const std::string before = Design().dump();
  json tooLong = Design();
  tooLong["elements"][1]["tubes"][3]["len_in"] = 1000.0;
  json touching = Design();
  touching["elements"][0]["spacing_in"] = 0.5;  // the tubes of elements 1 and 2 touch
  struct Case {
    const char* Name;
    std::string Body;
    int Status;
    const char* Field;
  };
  const Case cases[] = {
      {"not JSON", "{\"label\": [", 400, ""},
      {"not a design", "{\"label\": \"x\"}", 400, "band"},
      {"a length the file cannot hold", tooLong.dump(), 422, "elements[1].tubes[3].len_in"},
      {"tubes that touch", touching.dump(), 422, "elements[0]"},
  };
  for (const Case& c : cases) {
    auto r = Put(c.Body);
    ASSERT_TRUE(r) << c.Name;
    EXPECT_EQ(r->status, c.Status) << c.Name << ": " << r->body;
    const json e = json::parse(r->body);
    EXPECT_EQ(e["field"], c.Field) << c.Name;
    EXPECT_FALSE(e["error"].get<std::string>().empty()) << c.Name;
    EXPECT_EQ(Design().dump(), before) << c.Name;
  }
  auto huge = Put(std::string(kServeBodyLimit + 1, ' '));
  ASSERT_TRUE(huge);
  EXPECT_EQ(huge->status, 413);
  EXPECT_EQ(Design().dump(), before);
}

TEST_F(ServeApi, TheLargestDesignIsTakenAsJsonNotAsAForm) {
  auto loaded = LoadDesign(std::string(YAGI_EXAMPLES_DIR) + "/50el-70cm.yag");
  // As a script might send it, indented by 4.
  const std::string body = DesignToJson(std::get<YagiDesign>(loaded), "").dump(4);
  ASSERT_GT(body.size(), 8192U) << "larger than a form may be";
  auto asJson = Put(body);
  ASSERT_TRUE(asJson);
  EXPECT_EQ(asJson->status, 200) << asJson->body;
  EXPECT_EQ(Design()["elements"].size(), 50U);
  auto asForm = Client().Put("/api/design", Auth(), body, "application/x-www-form-urlencoded");
  ASSERT_TRUE(asForm);
  EXPECT_EQ(asForm->status, 413);
  EXPECT_NE(json::parse(asForm->body)["error"].get<std::string>().find("application/json"),
            std::string::npos);
}

TEST_F(ServeApi, AnalyzeAndSweepAreTheCommandLinesJson) {
  struct Case {
    std::string Query;
    CliRequest Request;
  };
  CliRequest centre = Request(CliCommand::Analyze, path_);
  CliRequest three = centre;
  three.FreqsMhz = {14.0F, 14.2F, 14.35F};
  three.Z0Ohm = 35.0F;
  CliRequest sweep = Request(CliCommand::Sweep, path_);
  CliRequest narrow = sweep;
  narrow.FromMhz = 13.9F;
  narrow.ToMhz = 14.5F;
  narrow.Points = 7;
  CliRequest stepped = sweep;
  stepped.StepMhz = 0.05F;
  const Case cases[] = {
      {"/api/analyze", centre},
      {"/api/analyze?f=14.0&f=14.2&f=14.35&z0=35", three},
      {"/api/sweep", sweep},
      {"/api/sweep?from=13.9&to=14.5&points=7", narrow},
      {"/api/sweep?step=0.05", stepped},
  };
  for (const Case& c : cases) {
    auto r = Client().Get(c.Query, Auth());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200) << c.Query;
    EXPECT_EQ(r->body, CliOutput(c.Request)) << c.Query;
  }
  for (const char* bad : {"/api/sweep?points=1", "/api/sweep?from=abc", "/api/sweep?step=0",
                          "/api/sweep?step=-0.1", "/api/analyze?z0=0", "/api/analyze?f=1e400"}) {
    auto r = Client().Get(bad, Auth());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 400) << bad;
  }
}

// As many at once as one address may hold connections (a client beyond
// that cap is closed unanswered), each of them asking again and again.
TEST_F(ServeApi, AHundredSweepsAtOnceAnswerAsTheCommandLine) {
  const std::string expected = CliOutput(Request(CliCommand::Sweep, path_));
  constexpr int kRequests = 100;
  constexpr int kAtOnce = kServeConnectionsPerAddress / 2;
  std::vector<std::string> bodies(kRequests);
  std::vector<int> statuses(kRequests, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kAtOnce; ++t) {
    threads.emplace_back([&, t] {
      for (int i = t; i < kRequests; i += kAtOnce) {
        auto r = Client().Get("/api/sweep", Auth());
        if (!r) continue;
        statuses[static_cast<std::size_t>(i)] = r->status;
        bodies[static_cast<std::size_t>(i)] = r->body;
      }
    });
  }
  for (std::thread& t : threads) t.join();
  for (int i = 0; i < kRequests; ++i) {
    EXPECT_EQ(statuses[static_cast<std::size_t>(i)], 200) << "request " << i;
    EXPECT_EQ(bodies[static_cast<std::size_t>(i)], expected) << "request " << i;
  }
}

// SVG pictures are drawn side by side and PNGs alone: many at once, mixed,
// each is the picture drawn when it was asked alone.
TEST_F(ServeApi, PicturesDrawnAtOnceAreThoseDrawnOneAtATime) {
  const std::vector<std::string> paths = {"/api/plot/sweep.svg", "/api/plot/pattern.svg",
                                          "/api/plot/pattern.svg?floor=-40&f=14.2",
                                          "/api/plot/sweep.png", "/api/plot/pattern.png"};
  std::vector<std::string> alone;
  for (const std::string& path : paths) {
    auto r = Client().Get(path, Auth());
    ASSERT_TRUE(r && r->status == 200) << path;
    alone.push_back(WithoutSurfaceSerials(r->body));
  }
  constexpr int kRequests = 60;
  constexpr int kAtOnce = kServeConnectionsPerAddress / 2;
  std::vector<std::string> bodies(kRequests);
  std::vector<std::thread> threads;
  for (int t = 0; t < kAtOnce; ++t) {
    threads.emplace_back([&, t] {
      for (int i = t; i < kRequests; i += kAtOnce) {
        auto r = Client().Get(paths[static_cast<std::size_t>(i) % paths.size()], Auth());
        if (r && r->status == 200) bodies[static_cast<std::size_t>(i)] = r->body;
      }
    });
  }
  for (std::thread& t : threads) t.join();
  for (int i = 0; i < kRequests; ++i) {
    const std::size_t which = static_cast<std::size_t>(i) % paths.size();
    EXPECT_TRUE(WithoutSurfaceSerials(bodies[static_cast<std::size_t>(i)]) == alone[which])
        << "request " << i << ", " << paths[which];
  }
}

TEST_F(ServeApi, PlotsAreTheCommandLinesPictures) {
  struct Case {
    const char* Query;
    CliRequest Request;
  };
  CliRequest sweep = Request(CliCommand::Sweep, path_);
  sweep.PlotPath = (folder_ / "sweep.svg").string();
  CliRequest pattern = Request(CliCommand::Pattern, path_);
  pattern.FreqsMhz = {14.1F};
  pattern.PlotPath = (folder_ / "pattern.svg").string();
  CliRequest deeper = pattern;
  deeper.FloorDb = -45.0;  // --floor -45
  deeper.PlotPath = (folder_ / "deeper.svg").string();
  const Case cases[] = {{"/api/plot/sweep.svg", sweep},
                        {"/api/plot/pattern.svg?f=14.1", pattern},
                        {"/api/plot/pattern.svg?f=14.1&floor=-45", deeper}};
  for (const Case& c : cases) {
    CliOutput(c.Request);
    // As a browser asks; the picture comes at once, not compressed.
    auto r = Client().Get(c.Query, {{"X-Token", token_}, {"Accept-Encoding", "gzip, deflate, br"}});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200) << c.Query;
    EXPECT_EQ(r->get_header_value("Content-Type"), "image/svg+xml; charset=utf-8");
    EXPECT_EQ(r->get_header_value("Content-Encoding"), "");
    const std::string file = WithoutSurfaceSerials(ReadFile(c.Request.PlotPath));
    const std::string served = WithoutSurfaceSerials(r->body);
    EXPECT_FALSE(file.empty());
    // Compared whole, told briefly: the first difference.
    const auto [a, b] = std::mismatch(served.begin(), served.end(), file.begin(), file.end());
    EXPECT_TRUE(a == served.end() && b == file.end())
        << c.Query << " differs from the file at byte " << (a - served.begin()) << ": \""
        << std::string(a, a + std::min<std::ptrdiff_t>(60, served.end() - a)) << "\" against \""
        << std::string(b, b + std::min<std::ptrdiff_t>(60, file.end() - b)) << "\"";
  }
  // A floor the chart cannot draw is refused, naming the parameter.
  for (const char* bad : {"/api/plot/pattern.svg?floor=x", "/api/plot/pattern.svg?floor=5",
                          "/api/plot/pattern.svg?floor=0", "/api/plot/pattern.svg?floor=-1e400"}) {
    auto r = Client().Get(bad, Auth());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 400) << bad;
    EXPECT_EQ(json::parse(r->body)["field"], "floor") << bad;
  }
}

TEST_F(ServeApi, SavesGoIntoTheDesignsFolderAndReadBackWithTheCommandLine) {
  json d = Design();
  d["elements"][1]["tubes"][3]["len_in"] = 61.5;
  auto put = Put(d.dump());
  ASSERT_TRUE(put);
  ASSERT_EQ(put->status, 200);

  const std::string other = ReadFile(folder_ / "8el-2m.yag");
  struct Case {
    const char* Name;
    std::string Body;
    int Status;
  };
  const Case refused[] = {
      {"onto an existing name", R"({"as": "8el-2m.yag"})", 409},
      {"onto an existing name, replace false", R"({"as": "8el-2m.yag", "replace": false})", 409},
      {"with a folder part", R"({"as": "sub/x.yag"})", 400},
      {"out of the folder", R"({"as": "../x.yag"})", 400},
      {"absolute", R"({"as": "/tmp/x.yag"})", 400},
      {"a control character", "{\"as\": \"x\\u0007.yag\"}", 400},
      {"not JSON", "{as", 400},
      {"replace not a truth value", R"({"as": "x.yag", "replace": 1})", 400},
  };
  for (const Case& c : refused) {
    auto r = Save(c.Body);
    ASSERT_TRUE(r) << c.Name;
    EXPECT_EQ(r->status, c.Status) << c.Name << ": " << r->body;
    EXPECT_TRUE(json::parse(r->body).contains("error")) << c.Name;
  }
  EXPECT_EQ(ReadFile(folder_ / "8el-2m.yag"), other);

  auto asNew = Save(R"({"as": "edited.yag", "replace": false})");
  ASSERT_TRUE(asNew);
  EXPECT_EQ(asNew->status, 200);
  EXPECT_EQ(json::parse(asNew->body)["saved"], "edited.yag");
  const std::string edited = (folder_ / "edited.yag").string();
  EXPECT_EQ(Design()["file"], edited) << "Save as makes the new file the design's";
  std::ostringstream written;
  WriteDesign(written, session_->Design());
  EXPECT_EQ(ReadFile(edited), written.str());

  // The file read by the command line gives the figures the server gives.
  auto served = Client().Get("/api/analyze?f=14.0&f=14.35", Auth());
  CliRequest analyze = Request(CliCommand::Analyze, edited);
  analyze.FreqsMhz = {14.0F, 14.35F};
  ASSERT_TRUE(served);
  EXPECT_EQ(served->body, CliOutput(analyze));

  auto replaced = Save(R"({"as": "8el-2m.yag", "replace": true})");
  ASSERT_TRUE(replaced);
  EXPECT_EQ(replaced->status, 200);
  EXPECT_EQ(ReadFile(folder_ / "8el-2m.yag"), written.str());

  // Save: the design's file, now 8el-2m.yag, after one more change.
  d["elements"][1]["tubes"][3]["len_in"] = 62.0;
  ASSERT_EQ(Put(d.dump())->status, 200);
  auto plain = Save("");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->status, 200);
  std::ostringstream again;
  WriteDesign(again, session_->Design());
  EXPECT_EQ(ReadFile(folder_ / "8el-2m.yag"), again.str());
  EXPECT_EQ(ReadFile(edited), written.str());
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder_))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"3el-20m.yag", "8el-2m.yag", "edited.yag"}))
      << "no temporary file is left";
}

// A save that cannot be done is told as a failure, never as saved: a
// write-protected file is never replaced (even for root, who may write it),
// so it stands for every failed write here, in process.
TEST_F(ServeApi, AFailedSaveIsToldAndNotSaved) {
  const fs::path own = folder_ / "3el-20m.yag";
  const std::string before = ReadFile(own);
  fs::permissions(own, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  for (const char* body : {"", R"({"as": "3el-20m.yag", "replace": true})"}) {
    auto r = Save(body);
    ASSERT_TRUE(r) << body;
    EXPECT_EQ(r->status, 500) << body << ": " << r->body;
    const json answer = json::parse(r->body);
    EXPECT_FALSE(answer.contains("saved")) << r->body;
    EXPECT_NE(answer.value("error", "").find("write-protected"), std::string::npos) << r->body;
  }
  fs::permissions(own, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(ReadFile(own), before);
}

TEST_F(ServeApi, TuneRunsTheTuningCommandAndAppliesNothing) {
  const std::string before = Design().dump();
  auto idle = Client().Get("/api/tune", Auth());
  ASSERT_TRUE(idle);
  EXPECT_EQ(json::parse(idle->body)["state"], "idle");
  auto evil = Client().Post("/api/tune", {{"X-Token", token_}, {"Origin", "http://evil.example"}},
                            "", "application/json");
  ASSERT_TRUE(evil);
  EXPECT_EQ(evil->status, 403);

  auto started = Client().Post("/api/tune", Auth(), "", "application/json");
  ASSERT_TRUE(started);
  EXPECT_EQ(started->status, 202);
  json state;
  for (int i = 0; i < 1200; ++i) {
    auto r = Client().Get("/api/tune", Auth());
    ASSERT_TRUE(r);
    state = json::parse(r->body);
    if (state["state"] != "running") break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_EQ(state["state"], "done") << state.dump();
  EXPECT_GT(state["evaluations"].get<long>(), 0);
  EXPECT_EQ(Design().dump(), before) << "a tuned design waits to be accepted";

  // The same run of the command line, on the file as the server holds it.
  const std::string tunedPath = (folder_ / "tuned.yag").string();
  TuneRequest request;
  request.DesignPath = path_;
  request.OutPath = tunedPath;
  request.Format = ReportFormat::Json;
  std::ostringstream out;
  std::ostringstream err;
  const int status = RunTune(request, out, err, false);
  EXPECT_EQ(state["status"], status) << err.str();
  json report = json::parse(out.str());
  report["output"] = nullptr;
  EXPECT_EQ(state["report"], report);
  auto tuned = LoadDesign(tunedPath);
  ASSERT_TRUE(std::holds_alternative<YagiDesign>(tuned));
  json expected = DesignToJson(std::get<YagiDesign>(tuned), path_);
  expected["driven"] = json::parse(before)["driven"];
  EXPECT_EQ(state["design"], expected);
  EXPECT_NE(state["design"]["elements"], json::parse(before)["elements"]) << "the tips moved";
}

// The page's model switch reaches its Tune: the run is on the model asked
// for, and the report names it.
TEST_F(ServeApi, ATuningRunIsOnTheModelAskedFor) {
  auto bad = Client().Post("/api/tune?model=exact", Auth(), "", "application/json");
  ASSERT_TRUE(bad);
  EXPECT_EQ(bad->status, 400);
  for (const char* model : {"classic", "full"}) {
    SCOPED_TRACE(model);
    auto started =
        Client().Post(std::string("/api/tune?model=") + model, Auth(), "", "application/json");
    ASSERT_TRUE(started);
    ASSERT_EQ(started->status, 202);
    json state;
    for (int i = 0; i < 2400; ++i) {
      state = json::parse(Client().Get("/api/tune", Auth())->body);
      if (state["state"] != "running") break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_EQ(state["state"], "done") << state.dump();
    EXPECT_EQ(state["report"]["model"], model);
  }
}

TEST_F(ServeApi, OneTuningRunAtATime) {
  // The 8-element beam takes long enough for a second request to find the
  // first under way.
  auto loaded = LoadDesign((folder_ / "8el-2m.yag").string());
  ASSERT_EQ(Put(DesignToJson(std::get<YagiDesign>(loaded), "").dump())->status, 200);
  auto first = Client().Post("/api/tune", Auth(), "", "application/json");
  auto second = Client().Post("/api/tune", Auth(), "", "application/json");
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->status, 202);
  EXPECT_EQ(second->status, 409);
  EXPECT_EQ(json::parse(Client().Get("/api/tune", Auth())->body)["state"], "running");
}

// A label of terminal controls reaches no answer as control bytes: the JSON
// escapes them (keeping the label as the file holds it, DEL being a
// character JSON takes as it stands), the pictures show them as '?'.
TEST_F(ServeApi, ALabelOfTerminalControlsReachesNoAnswerAsControlBytes) {
  auto loaded = LoadDesign(std::string(YAGI_FIXTURES_DIR) + "/crafted-label.yag");
  ASSERT_TRUE(std::holds_alternative<YagiDesign>(loaded));
  const YagiDesign crafted = std::get<YagiDesign>(loaded);
  ASSERT_EQ(Put(DesignToJson(crafted, "").dump())->status, 200);
  const auto controlBytes = [](const std::string& body, bool isJson) {
    int n = 0;
    for (const char c : body) {
      const auto b = static_cast<unsigned char>(c);
      if ((b < 0x20 && b != '\n') || (!isJson && b == 0x7F)) ++n;
    }
    return n;
  };
  for (const char* path : {"/api/design", "/api/analyze", "/api/sweep?points=3"}) {
    auto r = Client().Get(path, Auth());
    ASSERT_TRUE(r) << path;
    EXPECT_EQ(r->status, 200) << path;
    EXPECT_EQ(controlBytes(r->body, true), 0) << path;
  }
  EXPECT_EQ(json::parse(Client().Get("/api/design", Auth())->body)["label"],
            TrimmedLabel(crafted.Label));
  for (const char* path : {"/api/plot/sweep.svg?points=3", "/api/plot/pattern.svg"}) {
    auto r = Client().Get(path, Auth());
    ASSERT_TRUE(r) << path;
    EXPECT_EQ(r->status, 200) << path;
    EXPECT_EQ(controlBytes(r->body, false), 0) << path;
  }
}

// A label in a one-byte code page is not UTF-8, which JSON must be: GET
// carries its bytes beside the label shown, a PUT of what GET gave is taken
// (a 50-byte label of CP437 is 50 bytes, not 150 of stand-ins), and Save
// writes the label's bytes as they came.
TEST_F(ServeApi, ALabelsBytesSurviveGetPutAndSave) {
  struct Case {
    const char* Name;
    std::string Label;
  };
  const Case cases[] = {
      {"Latin-1", "Beam f\xFCr 20 m, D\xFCsseldorf \xA9 1989"},
      {"CP437, 50 bytes", "\xC9\xCD\xCD\xBB 3 EL \xB0\xB1\xB2 " + std::string(35, '\xCD') + "\xBC"},
  };
  const std::string example = ReadFile(fs::path(YAGI_EXAMPLES_DIR) / "3el-20m.yag");
  const std::size_t labelEnd = example.find('\r');
  ASSERT_EQ(labelEnd, static_cast<std::size_t>(kLabelLength));
  for (const Case& c : cases) {
    ASSERT_LE(c.Label.size(), static_cast<std::size_t>(kLabelLength)) << c.Name;
    const std::string labelLine = FitLabel(c.Label);
    const std::string original = labelLine + example.substr(labelEnd);
    const fs::path file = folder_ / "coded.yag";
    {
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      out << original;
    }
    Serve(file.string());
    auto got = Client().Get("/api/design", Auth());
    ASSERT_TRUE(got) << c.Name;
    ASSERT_EQ(got->status, 200) << c.Name;
    json d = json::parse(got->body);
    // The design as it came, then an edit.
    for (const double tip : {d["elements"][0]["tubes"][3]["len_in"].get<double>(), 71.0}) {
      d["elements"][0]["tubes"][3]["len_in"] = tip;
      auto put = Put(d.dump());
      ASSERT_TRUE(put) << c.Name;
      EXPECT_EQ(put->status, 200) << c.Name << ": " << put->body;
    }
    EXPECT_EQ(Design()["elements"][0]["tubes"][3]["len_in"], 71.0) << c.Name;
    auto saved = Save("");
    ASSERT_TRUE(saved) << c.Name;
    ASSERT_EQ(saved->status, 200) << c.Name << ": " << saved->body;
    const std::string written = ReadFile(file);
    EXPECT_EQ(written.substr(0, labelEnd + 2), labelLine + "\r\n") << c.Name;
    EXPECT_NE(written, original) << c.Name << ": the edit is saved";
    auto reloaded = LoadDesign(file.string());
    ASSERT_TRUE(std::holds_alternative<YagiDesign>(reloaded)) << c.Name;
    EXPECT_EQ(std::get<YagiDesign>(reloaded).Label, labelLine) << c.Name;
  }
}

TEST_F(ServeApi, AnUnknownAddressIsAStatusWithAMessage) {
  auto r = Client().Get("/api/nothing", Auth());
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 404);
  EXPECT_TRUE(json::parse(r->body).contains("error"));
}

// The page's band (band_default_*) is taken only by a file that names none:
// a 2 m table imported on a 70 cm page stays 144-146 MHz, as its band_mhz
// line says; a band given (band_low/band_high, as `import --band`) replaces
// the file's. The edges wanted are the files' own lines, to the JSON's digits.
TEST_F(ServeApi, ThePagesBandIsTakenOnlyByAFileThatNamesNone) {
  const std::string twoMetre = ReadFile(fs::path(YAGI_EXAMPLES_DIR) / "7el-2m-dk7zb.csv");
  ASSERT_NE(twoMetre.find("# band_mhz: 144.0, 146.0"), std::string::npos);
  const std::string noBand = "# driven: 1\nelement,pos_in,dia1_in,len1_in\n1,0,1,100\n2,20,1,95\n";
  struct Case {
    const char* Query;
    const std::string* Body;
    double Low, High;  // MHz wanted; 0 for a 400
    const char* Field;
  };
  const Case cases[] = {
      {"name=t.csv&band_default_low=430&band_default_high=440&units=mm", &twoMetre, 144, 146, ""},
      {"name=t.csv", &twoMetre, 144, 146, ""},
      {"name=t.csv&band_low=430&band_high=440", &twoMetre, 430, 440, ""},
      {"name=n.csv&band_default_low=28&band_default_high=29.7", &noBand, 28, 29.7, ""},
      {"name=n.csv&band_low=28&band_high=29.7", &noBand, 28, 29.7, ""},
      {"name=t.csv&band_default_low=430", &twoMetre, 0, 0, "band_default_high"},
      {"name=t.csv&band_default_low=440&band_default_high=430", &twoMetre, 0, 0,
       "band_default_high"},
      {"name=t.csv&band_low=144&band_high=146&band_default_low=430&band_default_high=440",
       &twoMetre, 0, 0, "band_default_low"},
      {"name=d.yag&band_default_low=430&band_default_high=440", &twoMetre, 0, 0,
       "band_default_low"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Query);
    auto r = Client().Post(std::string("/api/import?") + c.Query, Auth(), *c.Body, "text/csv");
    ASSERT_TRUE(r);
    if (c.Low == 0) {
      EXPECT_EQ(r->status, 400) << r->body;
      EXPECT_EQ(json::parse(r->body)["field"], c.Field);
      continue;
    }
    ASSERT_EQ(r->status, 200) << r->body;
    const json band = json::parse(r->body)["band"];
    // The file's three decimals of MHz, through a float.
    EXPECT_NEAR(band["low_mhz"].get<double>(), c.Low, 5e-4);
    EXPECT_NEAR(band["high_mhz"].get<double>(), c.High, 5e-4);
  }
  // A table that names no band, given none, is refused as the command refuses it.
  auto none = Client().Post("/api/import?name=n.csv", Auth(), noBand, "text/csv");
  ASSERT_TRUE(none);
  EXPECT_EQ(none->status, 422) << none->body;
}

}  // namespace
}  // namespace yagi
