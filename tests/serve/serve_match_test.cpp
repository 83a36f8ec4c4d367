// The page's matching network over real HTTP: the figures, the sweep chart
// and the Smith chart through a network are the command line's own output
// of --match on the same design, byte for byte (the pictures but for
// Cairo's surface serials); /api/match gives the network's parts in the
// words of the text table, and a network that cannot be had is refused in
// the command line's words, naming match.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <complex>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_parse.h"
#include "cli/cli_run.h"
#include "serve/serve_cli_run.h"
#include "serve/serve_fixture.h"
#include "serve/serve_session.h"
#include "study/figures.h"

namespace yagi {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test::ReadFile;
using test::WithoutSurfaceSerials;

using test::CliRun;
using test::Sorvatik;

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

// The page's figures table through a network: /api/analyze?at=band gives
// the band's three points, the network designed at the centre; the command
// line gives the same when asked for the centre first (its network is
// designed at its first frequency) and then the edges. The centre is
// written to 9 significant digits, which a float reads back exactly.
TEST_F(ServeMatch, TheFiguresTableThroughANetworkIsTheCommandLines) {
  const YagiDesign d = session_->Design();
  char centre[32];
  std::snprintf(centre, sizeof centre, "%.9g", static_cast<double>(BandCentreMhz(d)));
  char low[32];
  char high[32];
  std::snprintf(low, sizeof low, "%.9g", static_cast<double>(d.FreqLow));
  std::snprintf(high, sizeof high, "%.9g", static_cast<double>(d.FreqHigh));
  const char* const networks[] = {"hairpin", "lnet:1", "qwave", "gamma:0.5,3"};
  for (const char* network : networks) {
    SCOPED_TRACE(network);
    const std::string kind(network);
    std::vector<std::string> args = {"analyze", path_, "-f",      centre,    "-f",       low,
                                     "-f",      high,  "--model", "classic", "--format", "json"};
    if (kind.starts_with("gamma:")) {
      args.insert(args.end(), {"--gamma", kind.substr(6)});
    } else {
      args.insert(args.end(), {"--match", kind});
    }
    const CliRun run = Sorvatik(args);
    ASSERT_EQ(run.Status, 0) << run.Err;
    auto r = Get("/api/analyze?at=band&model=classic&match=" + kind);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200) << r->body;
    json page = json::parse(r->body);
    json cli = json::parse(run.Out);
    ASSERT_EQ(page["points"].size(), 3U);
    ASSERT_EQ(cli["points"].size(), 3U);
    // Low, centre, high on the page; centre, low, high on the command line.
    EXPECT_EQ(page["points"][0], cli["points"][1]);
    EXPECT_EQ(page["points"][1], cli["points"][0]);
    EXPECT_EQ(page["points"][2], cli["points"][2]);
    // Matched at the centre: the SWR through the network is 1 there (the
    // networks are exact at their design frequency; 4 decimals printed).
    const std::string key = "swr_" + kind.substr(0, kind.find(':'));
    ASSERT_TRUE(page["points"][1].contains(key)) << page["points"][1].dump();
    EXPECT_NEAR(page["points"][1][key].get<double>(), 1.0, 1e-4);
    for (json* j : {&page, &cli}) {
      j->erase("file");
      j->erase("points");
    }
    EXPECT_EQ(page.dump(2), cli.dump(2)) << "the network's parts and where it was designed";
  }
  const char* const bad[] = {"/api/analyze?at=edges", "/api/analyze?at=band&f=14.1"};
  for (const char* query : bad) {
    SCOPED_TRACE(query);
    auto e = Get(query);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->status, 400);
    EXPECT_EQ(json::parse(e->body)["field"], "at");
  }
}

// The Download menu's sweep table and Touchstone file, through the match
// and bare: the command line's `sweep --format csv|s1p` output, byte for
// byte, and the Touchstone file's reflection read back equal to the one the
// CSV's impedance gives, (Z - Z0) / (Z + Z0).
TEST_F(ServeMatch, TheSweepTableAndTouchstoneDownloadsAreTheCommandLines) {
  struct Case {
    std::string Query;
    std::vector<std::string> Args;
  };
  const std::vector<Case> cases = {
      {"/api/download/sweep.s1p?points=7&model=classic&match=hairpin",
       {"sweep", path_, "--points", "7", "--model", "classic", "--match", "hairpin", "--format",
        "s1p"}},
      {"/api/download/sweep.s1p?points=7&model=classic&z0=75",
       {"sweep", path_, "--points", "7", "--model", "classic", "--z0", "75", "--format", "s1p"}},
      {"/api/download/sweep.csv?points=7&model=classic&match=series:75,50,0.66",
       {"sweep", path_, "--points", "7", "--model", "classic", "--match", "series:75,50,0.66",
        "--format", "csv"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Query);
    const CliRun run = Sorvatik(c.Args);
    ASSERT_EQ(run.Status, 0) << run.Err;
    auto r = Get(c.Query);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200) << r->body;
    EXPECT_EQ(r->body, run.Out);
    EXPECT_NE(r->get_header_value("Content-Disposition").find("3el-20m-sweep."), std::string::npos);
  }

  // The bare Touchstone file on 75 ohm against the bare CSV's R and X.
  auto s1p = Get("/api/download/sweep.s1p?points=7&model=classic&z0=75");
  auto csv = Get("/api/download/sweep.csv?points=7&model=classic&z0=75");
  ASSERT_TRUE(s1p && csv);
  std::istringstream touchstone(s1p->body);
  std::istringstream table(csv->body);
  std::string line;
  std::vector<std::vector<double>> reflections;  // MHz, re, im
  bool option = false;
  while (std::getline(touchstone, line)) {
    if (line.empty() || line[0] == '!') continue;
    if (line[0] == '#') {
      EXPECT_EQ(line, "# MHZ S RI R 75");
      option = true;
      continue;
    }
    std::istringstream in(line);
    std::vector<double> v(3);
    in >> v[0] >> v[1] >> v[2];
    ASSERT_FALSE(in.fail()) << line;
    reflections.push_back(v);
  }
  EXPECT_TRUE(option) << "no option line";
  std::getline(table, line);  // the head
  std::vector<std::string> head;
  {
    std::istringstream h(line);
    for (std::string cell; std::getline(h, cell, ',');) head.push_back(cell);
  }
  const auto column = [&](const std::string& name) {
    return static_cast<std::size_t>(std::find(head.begin(), head.end(), name) - head.begin());
  };
  const std::size_t fCol = column("freq_mhz");
  const std::size_t rCol = column("r_ohm");
  const std::size_t xCol = column("x_ohm");
  ASSERT_LT(std::max({fCol, rCol, xCol}), head.size()) << line;
  std::size_t n = 0;
  while (std::getline(table, line)) {
    std::vector<std::string> cells;
    std::istringstream in(line);
    for (std::string cell; std::getline(in, cell, ',');) cells.push_back(cell);
    ASSERT_LT(n, reflections.size());
    const std::complex<double> z(std::stod(cells[rCol]), std::stod(cells[xCol]));
    const std::complex<double> gamma = (z - 75.0) / (z + 75.0);
    // The CSV's impedance carries 4 decimals: |dGamma/dZ| = 2 Z0 / |Z + Z0|^2
    // is below 0.02 per ohm here, so 5e-5 ohm moves Gamma by under 1e-6; the
    // file's own figures are written to 6 digits. 1e-5 holds both.
    EXPECT_NEAR(reflections[n][0], std::stod(cells[fCol]), 1e-4) << line;
    EXPECT_NEAR(reflections[n][1], gamma.real(), 1e-5) << line;
    EXPECT_NEAR(reflections[n][2], gamma.imag(), 1e-5) << line;
    ++n;
  }
  EXPECT_EQ(n, reflections.size());
  EXPECT_EQ(n, 7U);
}

}  // namespace
}  // namespace yagi
