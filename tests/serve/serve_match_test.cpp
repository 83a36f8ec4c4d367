// The page's matching network over real HTTP: the figures, the sweep chart
// and the Smith chart through a network are the command line's own output
// of --match on the same design, byte for byte (the pictures but for
// Cairo's surface serials); /api/match gives the network's parts in the
// words of the text table, and a network that cannot be had is refused in
// the command line's words, naming match.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_parse.h"
#include "cli/cli_run.h"
#include "serve/serve_fixture.h"
#include "serve/serve_session.h"

namespace yagi {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test::ReadFile;
using test::WithoutSurfaceSerials;

struct CliRun {
  int Status = -1;
  std::string Out;
  std::string Err;
};

CliRun Sorvatik(const std::vector<std::string>& args) {
  const CliParse parsed = ParseSorvatikArgs(args);
  CliRun run;
  if (parsed.What != CliParse::Outcome::Run) {
    run.Err = parsed.Text;
    return run;
  }
  std::ostringstream out;
  std::ostringstream err;
  run.Status = RunCliRequest(parsed.Request, out, err, false);
  run.Out = out.str();
  run.Err = err.str();
  return run;
}

class ServeMatch : public test::ServeFixture {
 protected:
  ServeMatch() : ServeFixture("match", {"3el-20m.yag"}) {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ServeFixture::SetUp());
    Serve((folder_ / "3el-20m.yag").string());
  }
  httplib::Result Get(const std::string& path) { return Client().Get(path, Auth()); }
};

TEST_F(ServeMatch, FiguresAndPicturesThroughANetworkAreTheCommandLines) {
  struct Case {
    std::string Query;
    std::vector<std::string> Args;
    const char* Picture;  // the --plot file's extension; none: the table
  };
  const std::vector<Case> cases = {
      {"/api/sweep?points=5&model=classic&match=hairpin",
       {"sweep", path_, "--points", "5", "--model", "classic", "--match", "hairpin", "--format",
        "json"},
       nullptr},
      {"/api/analyze?f=14.1&model=classic&match=lnet:2&units=mm",
       {"analyze", path_, "-f", "14.1", "--model", "classic", "--match", "lnet:2", "--units", "mm",
        "--format", "json"},
       nullptr},
      {"/api/sweep?points=5&match=series:75,50,0.66&z0=50",
       {"sweep", path_, "--points", "5", "--match", "series:75,50,0.66", "--format", "json"},
       nullptr},
      {"/api/plot/smith.svg?points=9&model=classic&match=qwave",
       {"sweep", path_, "--points", "9", "--model", "classic", "--match", "qwave", "--view",
        "smith"},
       ".svg"},
      {"/api/plot/smith.png?points=9&model=classic",
       {"sweep", path_, "--points", "9", "--model", "classic", "--view", "smith"},
       ".png"},
      {"/api/plot/sweep.svg?points=9&model=classic&match=gamma:0.5,3",
       {"sweep", path_, "--points", "9", "--model", "classic", "--gamma", "0.5,3"},
       ".svg"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Query);
    std::vector<std::string> args = c.Args;
    fs::path file;
    if (c.Picture != nullptr) {
      file = folder_ / ("picture" + std::to_string(n++) + c.Picture);
      args.insert(args.end(), {"--plot", file.string()});
    }
    const CliRun run = Sorvatik(args);
    ASSERT_EQ(run.Status, 0) << run.Err;
    auto r = Get(c.Query);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200) << r->body;
    if (c.Picture == nullptr) {
      // The file names differ (the page's design is its served file's).
      json page = json::parse(r->body);
      json cli = json::parse(run.Out);
      page.erase("file");
      cli.erase("file");
      EXPECT_EQ(page.dump(2), cli.dump(2));
    } else if (std::string(c.Picture) == ".png") {
      EXPECT_TRUE(r->body == ReadFile(file)) << "the PNG differs from the file";
    } else {
      EXPECT_EQ(WithoutSurfaceSerials(r->body), WithoutSurfaceSerials(ReadFile(file)));
    }
  }
}

TEST_F(ServeMatch, TheNetworksPartsOrItsRefusal) {
  auto r = Get("/api/match?model=classic&match=hairpin&units=mm");
  ASSERT_TRUE(r);
  ASSERT_EQ(r->status, 200) << r->body;
  const json j = json::parse(r->body);
  EXPECT_EQ(j["network"], "hairpin");
  EXPECT_EQ(j["words"], "hairpin match");
  // The line of the text table's head, after its "designed at ...: ".
  const CliRun run =
      Sorvatik({"analyze", path_, "--model", "classic", "--match", "hairpin", "--units", "mm"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  const std::string text = j["text"];
  EXPECT_NE(run.Out.find("designed at 14.174 MHz: " + text + "\n"), std::string::npos)
      << text << "\n"
      << run.Out;
  EXPECT_TRUE(j["parts"].contains("shortening_mm")) << j.dump();

  auto none = Get("/api/match?match=");
  ASSERT_TRUE(none);
  EXPECT_EQ(none->status, 200);
  EXPECT_TRUE(json::parse(none->body)["network"].is_null());

  struct Bad {
    const char* Query;
    int Status;
    std::vector<std::string> Args;  // the command line's run, whose words the page's are
  };
  const Bad bad[] = {
      {"/api/match?match=stub", 400, {}},
      {"/api/sweep?match=lnet:3", 400, {}},
      // On a 30 ohm line the feed's 38 ohm is above it: no hairpin.
      {"/api/match?model=classic&z0=30&match=hairpin",
       422,
       {"analyze", path_, "--model", "classic", "--z0", "30", "--match", "hairpin"}},
      {"/api/plot/smith.png?model=classic&match=gamma:0.5,0.3",
       422,
       {"analyze", path_, "--model", "classic", "--gamma", "0.5,0.3"}},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.Query);
    auto e = Get(b.Query);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->status, b.Status);
    const json body = json::parse(e->body);
    EXPECT_EQ(body["field"], "match");
    if (!b.Args.empty()) {
      const CliRun refused = Sorvatik(b.Args);
      EXPECT_EQ(refused.Status, 4);
      EXPECT_EQ("sorvatik analyze: " + std::string(body["error"]) + "\n", refused.Err);
    }
  }
}

}  // namespace
}  // namespace yagi
