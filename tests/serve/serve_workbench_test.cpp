// The workbench's interface of `sorvatik serve` over real HTTP: figures and
// pictures over ground, the pinned reference design, PNGs, downloads and
// imports. Every answer that stands for a command line is compared with
// that command line's own output on the same design, run in this process
// from the same arguments a person would type.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_parse.h"
#include "cli/cli_run.h"
#include "design/design_load.h"
#include "design/yagi_file.h"
#include "exchange/maa_file.h"
#include "serve/serve_cli_run.h"
#include "serve/serve_design.h"
#include "serve/serve_fixture.h"
#include "serve/serve_session.h"
#include "study/figures.h"

namespace yagi {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test::ReadFile;
using test::WithoutSurfaceSerials;

void WriteFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

using test::CliRun;
using test::Sorvatik;

// The output of a run that must succeed.
std::string SorvatikOut(const std::vector<std::string>& args) {
  const CliRun run = Sorvatik(args);
  EXPECT_EQ(run.Status, 0) << run.Err;
  return run.Out;
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";

class Workbench : public test::ServeFixture {
 protected:
  Workbench() : ServeFixture("workbench", {"3el-20m.yag"}) {}

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ServeFixture::SetUp());
    Serve((folder_ / "3el-20m.yag").string());
  }

  httplib::Result Get(const std::string& path) { return Client().Get(path, Auth()); }
  httplib::Result Put(const std::string& path, const std::string& body) {
    return Client().Put(path, Auth(), body, "application/json");
  }
  json Design() { return json::parse(Get("/api/design")->body); }

  // The design as the server holds it, saved to its file.
  void SaveDesign() {
    auto r = Client().Post("/api/save", Auth(), "", "application/json");
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200) << r->body;
  }

  // A design file beside the served one, holding `d`.
  std::string FileOf(const json& d, const std::string& name) {
    auto taken = DesignFromJson(d.dump());
    EXPECT_TRUE(std::holds_alternative<YagiDesign>(taken));
    std::ostringstream file;
    WriteDesign(file, std::get<YagiDesign>(taken));
    const fs::path p = folder_ / name;
    WriteFile(p, file.str());
    return p.string();
  }

  // The band's low edge, centre and high edge as -f arguments.
  std::vector<std::string> BandArgs() {
    const YagiDesign d = session_->Design();
    std::vector<std::string> args;
    for (const float f : {d.FreqLow, BandCentreMhz(d), d.FreqHigh}) {
      std::ostringstream text;
      text.precision(9);
      text << f;
      args.insert(args.end(), {"-f", text.str()});
    }
    return args;
  }
};

std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// ---- over ground ------------------------------------------------------------

TEST_F(Workbench, FiguresOverGroundAreTheCommandLines) {
  struct Case {
    std::string Query;
    std::vector<std::string> Args;
  };
  const Case cases[] = {
      {"/api/analyze?f=14.1&height=12m", {"analyze", path_, "-f", "14.1", "--height", "12m"}},
      {"/api/analyze?f=14.1&height=40ft&ground=poor",
       {"analyze", path_, "-f", "14.1", "--height", "40ft", "--ground", "poor"}},
      {"/api/analyze?height=0.75wl&ground=13,0.005&z0=35",
       {"analyze", path_, "--height", "0.75wl", "--ground", "13,0.005", "--z0", "35"}},
      {"/api/sweep?points=5&height=480&ground=perfect",
       {"sweep", path_, "--points", "5", "--height", "480", "--ground", "perfect"}},
      // An empty height is free space, whatever ground is chosen.
      {"/api/analyze?f=14.1&height=&ground=sea", {"analyze", path_, "-f", "14.1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Query);
    auto r = Get(c.Query);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200) << r->body;
    EXPECT_EQ(r->body, SorvatikOut(Joined(c.Args, {"--format", "json"})));
  }
  // The figures over ground are there: the ground and each take-off angle.
  const json over = json::parse(Get("/api/analyze?f=14.1&height=12m")->body);
  EXPECT_EQ(over["ground"]["name"], "average");
  EXPECT_TRUE(over["points"][0]["take_off_deg"].is_number());

  // PUT answers with the figures over ground at the band's points.
  const json d = Design();
  auto put = Put("/api/design?height=12m&ground=poor", d.dump());
  ASSERT_TRUE(put);
  ASSERT_EQ(put->status, 200) << put->body;
  json reply = json::parse(put->body);
  EXPECT_TRUE(reply["reference"].is_null());
  reply.erase("reference");
  EXPECT_EQ(reply, json::parse(SorvatikOut(Joined({"analyze", path_, "--height", "12m", "--ground",
                                                   "poor", "--format", "json"},
                                                  BandArgs()))));
}

// A bad height or ground is refused naming it, in the words the command line
// uses for its option.
TEST_F(Workbench, ABadHeightOrGroundIsRefusedInTheCommandLinesWords) {
  struct Case {
    const char* Query;
    const char* Field;
    std::vector<std::string> Args;
  };
  const Case cases[] = {
      {"height=abc", "height", {"--height", "abc"}},
      {"height=12parsecs", "height", {"--height", "12parsecs"}},
      {"height=12m&ground=mud", "ground", {"--height", "12m", "--ground", "mud"}},
      {"height=12m&ground=13", "ground", {"--height", "12m", "--ground", "13"}},
      {"height=12m&model=classic", "height", {"--height", "12m", "--model", "classic"}},
  };
  const std::string before = Design().dump();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Query);
    const CliRun cli = Sorvatik(Joined({"analyze", path_}, c.Args));
    ASSERT_NE(cli.Status, 0);
    for (const std::string path :
         {"/api/analyze?", "/api/sweep?", "/api/plot/sweep.svg?", "/api/plot/pattern.png?",
          "/api/plot/elevation.svg?", "/api/download/sweep.csv?", "/api/download/design.nec?"}) {
      auto r = Get(path + c.Query);
      ASSERT_TRUE(r) << path;
      EXPECT_EQ(r->status, 400) << path;
      const json e = json::parse(r->body);
      EXPECT_EQ(e["field"], c.Field) << path;
      // The command line says "--height: ..." where the query says "height: ...".
      EXPECT_NE(cli.Err.find("--" + e["error"].get<std::string>()), std::string::npos)
          << path << ": " << e["error"] << " against " << cli.Err;
    }
    auto put = Put(std::string("/api/design?") + c.Query, before);
    ASSERT_TRUE(put);
    EXPECT_EQ(put->status, 400);
    EXPECT_EQ(json::parse(put->body)["field"], c.Field);
  }
  EXPECT_EQ(Design().dump(), before);
}

// ---- changes the page can make ------------------------------------------------

TEST_F(Workbench, ElementsAndTubesAddedAndRemovedGiveTheFiguresOfTheSavedFile) {
  const json start = Design();
  json added = start;
  // A second director: the first one again, 80 inches beyond it.
  added["elements"].back()["spacing_in"] = 80.0;
  added["elements"].push_back(start["elements"].back());
  json oneFewer = start;
  oneFewer["elements"].erase(oneFewer["elements"].end() - 1);
  oneFewer["elements"].back().erase("spacing_in");
  json sevenTubes = start;
  json& tubes = sevenTubes["elements"][1]["tubes"];
  while (tubes.size() < 7) {
    json tip = tubes.back();
    tip["len_in"] = 6.0;
    tip["dia_in"] = tip["dia_in"].get<double>() * 0.8;
    tubes.push_back(tip);
  }
  json oneTube = start;
  for (json& e : oneTube["elements"]) {
    double half = 0.0;
    for (const json& t : e["tubes"]) half += t["len_in"].get<double>();
    e["tubes"] = json::array({{{"dia_in", 1.0}, {"len_in", half}}});
  }
  json relabelled = start;
  relabelled["label"] = "RELABELLED, FED AT THE REFLECTOR";
  relabelled["driven"] = 1;
  relabelled["band"] = {{"low_mhz", 14.05}, {"high_mhz", 14.25}};
  json single = start;
  single["elements"] = json::array({start["elements"][1]});
  single["elements"][0].erase("spacing_in");
  single["driven"] = 1;
  struct Case {
    const char* Name;
    json Body;
  };
  const Case cases[] = {{"an element added", added},      {"an element removed", oneFewer},
                        {"seven tubes", sevenTubes},      {"one tube each", oneTube},
                        {"label, fed, band", relabelled}, {"a single element", single}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    for (const char* model : {"full", "classic"}) {
      auto put = Put(std::string("/api/design?model=") + model, c.Body.dump());
      ASSERT_TRUE(put);
      ASSERT_EQ(put->status, 200) << put->body;
      SaveDesign();
      json reply = json::parse(put->body);
      reply.erase("reference");
      EXPECT_EQ(reply, json::parse(SorvatikOut(Joined(
                           {"analyze", path_, "--model", model, "--format", "json"}, BandArgs()))))
          << model;
      EXPECT_EQ(Design()["elements"].size(), c.Body["elements"].size());
    }
  }
}

TEST_F(Workbench, EveryFaultyChangeNamesItsField) {
  const json start = Design();
  const auto with = [&](auto change) {
    json d = start;
    change(d);
    return d;
  };
  // Four elements of seven tubes, the last tube's length beyond the file.
  json four = start;
  four["elements"].back()["spacing_in"] = 80.0;
  four["elements"].push_back(start["elements"].back());
  for (json& e : four["elements"]) {
    while (e["tubes"].size() < 7) e["tubes"].push_back({{"dia_in", 0.25}, {"len_in", 2.0}});
  }
  four["elements"][3]["tubes"][6]["len_in"] = 100000.0;
  json many = start;
  many["elements"] = json::array();
  for (int k = 0; k < 51; ++k) {
    json e = start["elements"][0];
    if (k == 50) e.erase("spacing_in");
    many["elements"].push_back(e);
  }
  struct Case {
    const char* Name;
    json Body;
    const char* Field;
  };
  const Case cases[] = {
      {"a tube beyond the file", four, "elements[3].tubes[6].len_in"},
      {"no tubes", with([](json& d) { d["elements"][1]["tubes"] = json::array(); }),
       "elements[1].tubes"},
      {"eight tubes", with([](json& d) {
         json& t = d["elements"][0]["tubes"];
         while (t.size() < 8) t.push_back({{"dia_in", 0.25}, {"len_in", 2.0}});
       }),
       "elements[0].tubes"},
      {"no elements", with([](json& d) { d["elements"] = json::array(); }), "elements"},
      {"51 elements", many, "elements"},
      {"fed element 0", with([](json& d) { d["driven"] = 0; }), "driven"},
      {"fed element beyond", with([](json& d) { d["driven"] = 4; }), "driven"},
      {"a label of 51 bytes", with([](json& d) { d["label"] = std::string(51, 'A'); }), "label"},
      {"a label with a line feed", with([](json& d) { d["label"] = "A\nB"; }), "label"},
      {"a negative band edge", with([](json& d) { d["band"]["low_mhz"] = -1.0; }), "band.low_mhz"},
      {"a band edge beyond the file", with([](json& d) { d["band"]["high_mhz"] = 1e6; }),
       "band.high_mhz"},
  };
  const std::string before = start.dump();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    for (const char* path : {"/api/design", "/api/reference"}) {
      auto r = Put(path, c.Body.dump());
      ASSERT_TRUE(r);
      EXPECT_EQ(r->status, 422) << path << ": " << r->body;
      const json e = json::parse(r->body);
      EXPECT_EQ(e["field"], c.Field) << path;
      EXPECT_FALSE(e["error"].get<std::string>().empty()) << path;
    }
  }
  EXPECT_EQ(Design().dump(), before);
  EXPECT_TRUE(json::parse(Get("/api/reference")->body)["reference"].is_null());
}

// ---- the reference ----------------------------------------------------------

// A reference: the served beam with its director 2 inches longer at the tip.
json LongerDirector(json d) {
  json& tip = d["elements"][2]["tubes"].back();
  tip["len_in"] = tip["len_in"].get<double>() + 2.0;
  d["label"] = "LONGER DIRECTOR";
  d["file"] = "longer.yag";
  return d;
}

TEST_F(Workbench, AReferenceIsFiguredAsTheCommandLineFiguresItAtTheDesignsPoints) {
  const json start = Design();
  const json reference = LongerDirector(start);
  const std::string refFile = FileOf(reference, "longer.yag");
  EXPECT_TRUE(json::parse(Get("/api/reference")->body)["reference"].is_null());

  for (const std::string query : {"", "?height=12m&ground=poor", "?model=classic&z0=35"}) {
    SCOPED_TRACE(query);
    std::vector<std::string> options = {"--format", "json"};
    if (query.find("height") != std::string::npos)
      options.insert(options.end(), {"--height", "12m", "--ground", "poor"});
    if (query.find("classic") != std::string::npos)
      options.insert(options.end(), {"--model", "classic", "--z0", "35"});
    // The reference's figures at the served design's band points.
    const json expected =
        json::parse(SorvatikOut(Joined(Joined({"analyze", refFile}, options), BandArgs())));
    auto pinned = Put("/api/reference" + query, reference.dump());
    ASSERT_TRUE(pinned);
    ASSERT_EQ(pinned->status, 200) << pinned->body;
    const json p = json::parse(pinned->body);
    EXPECT_EQ(p["points"], expected["points"]);
    EXPECT_EQ(p["reference"]["elements"], reference["elements"]);
    EXPECT_EQ(p["reference"]["label"], "LONGER DIRECTOR");
    EXPECT_EQ(json::parse(Get("/api/reference")->body)["reference"], p["reference"]);

    // Each change of the design brings the reference's figures beside its own.
    auto put = Put("/api/design" + query, start.dump());
    ASSERT_TRUE(put);
    ASSERT_EQ(put->status, 200) << put->body;
    const json reply = json::parse(put->body);
    EXPECT_EQ(reply["reference"]["label"], "LONGER DIRECTOR");
    EXPECT_EQ(reply["reference"]["points"], expected["points"]);
    // And they are the figures the reference has when it is the design.
    auto asDesign = Put("/api/design" + query, reference.dump());
    ASSERT_TRUE(asDesign);
    ASSERT_EQ(asDesign->status, 200);
    EXPECT_EQ(json::parse(asDesign->body)["points"], expected["points"]);
    ASSERT_EQ(Put("/api/design", start.dump())->status, 200);
  }

  auto unpinned = Client().Delete("/api/reference", Auth());
  ASSERT_TRUE(unpinned);
  EXPECT_EQ(unpinned->status, 200);
  EXPECT_TRUE(json::parse(unpinned->body)["reference"].is_null());
  EXPECT_TRUE(json::parse(Get("/api/reference")->body)["reference"].is_null());
  EXPECT_TRUE(json::parse(Put("/api/design", start.dump())->body)["reference"].is_null());

  // A change from another page cannot pin or unpin one.
  for (const char* method : {"PUT", "DELETE"}) {
    httplib::Headers evil = {{"X-Token", token_}, {"Origin", "http://evil.example"}};
    auto r = std::string(method) == "PUT"
                 ? Client().Put("/api/reference", evil, reference.dump(), "application/json")
                 : Client().Delete("/api/reference", evil);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 403) << method;
  }
  EXPECT_TRUE(json::parse(Get("/api/reference")->body)["reference"].is_null());
}

// The sweep chart draws the reference's three curves dashed, in the colours
// of the design's own, and names it in the legend; gone once unpinned.
TEST_F(Workbench, ThePinnedReferenceIsDrawnDashedOverTheSweep) {
  const auto dashed = [](const std::string& svg) { return Count(svg, "stroke-dasharray"); };
  auto plain = Get("/api/plot/sweep.svg");
  ASSERT_TRUE(plain);
  ASSERT_EQ(plain->status, 200);
  const json reference = LongerDirector(Design());
  ASSERT_EQ(Put("/api/reference", reference.dump())->status, 200);
  auto over = Get("/api/plot/sweep.svg");
  ASSERT_TRUE(over);
  ASSERT_EQ(over->status, 200);
  // Gain, F/B and SWR dashed, and the legend's dashed line: four more
  // dashed strokes than the band edges' alone.
  EXPECT_EQ(dashed(over->body), dashed(plain->body) + 4) << over->body.substr(0, 4000);
  EXPECT_GT(over->body.size(), plain->body.size());

  // The dashed curves are another beam's: the longer director moves every
  // figure of the sweep.
  const std::string refFile = FileOf(reference, "longer.yag");
  const json mine = json::parse(SorvatikOut({"sweep", path_, "--format", "json"}));
  const json theirs = json::parse(SorvatikOut({"sweep", refFile, "--format", "json"}));
  ASSERT_EQ(mine["points"].size(), theirs["points"].size());
  EXPECT_NE(mine["points"], theirs["points"]) << "the director moved the figures";

  auto png = Get("/api/plot/sweep.png");
  ASSERT_TRUE(png);
  EXPECT_EQ(png->status, 200);
  EXPECT_EQ(png->body.substr(0, kPngSignature.size()), kPngSignature);

  ASSERT_EQ(Client().Delete("/api/reference", Auth())->status, 200);
  auto after = Get("/api/plot/sweep.svg");
  ASSERT_TRUE(after);
  EXPECT_EQ(WithoutSurfaceSerials(after->body), WithoutSurfaceSerials(plain->body));
}

// ---- pictures -----------------------------------------------------------------

TEST_F(Workbench, PicturesOverGroundAndAsPngAreTheCommandLinesFiles) {
  struct Case {
    std::string Query;
    std::vector<std::string> Args;  // without --plot
    const char* Extension;
  };
  const std::vector<std::string> ground = {"--height", "12m", "--ground", "poor"};
  const Case cases[] = {
      {"/api/plot/elevation.svg?f=14.1&height=12m&ground=poor",
       Joined({"pattern", path_, "-f", "14.1"}, ground), ".svg"},
      {"/api/plot/elevation.png?f=14.1&height=12m&ground=poor",
       Joined({"pattern", path_, "-f", "14.1"}, ground), ".png"},
      // The pattern over ground is the ground chart: a true picture of it.
      {"/api/plot/pattern.svg?f=14.1&height=12m&ground=poor",
       Joined({"pattern", path_, "-f", "14.1"}, ground), ".svg"},
      {"/api/plot/pattern.png?height=0.5wl", {"pattern", path_, "--height", "0.5wl"}, ".png"},
      {"/api/plot/pattern.png?f=14.2&view=rect-h",
       {"pattern", path_, "-f", "14.2", "--view", "rect-h"},
       ".png"},
      {"/api/plot/sweep.png?points=9", {"sweep", path_, "--points", "9"}, ".png"},
      {"/api/plot/sweep.svg?points=9&height=12m",
       {"sweep", path_, "--points", "9", "--height", "12m"},
       ".svg"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Query);
    const fs::path file = folder_ / ("picture" + std::to_string(n++) + c.Extension);
    SorvatikOut(Joined(c.Args, {"--plot", file.string()}));
    auto r = Get(c.Query);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200) << r->body;
    const bool png = std::string(c.Extension) == ".png";
    EXPECT_EQ(r->get_header_value("Content-Type"),
              png ? "image/png" : "image/svg+xml; charset=utf-8");
    if (png) {
      EXPECT_EQ(r->body.substr(0, kPngSignature.size()), kPngSignature);
      EXPECT_TRUE(r->body == ReadFile(file)) << "the PNG differs from the file";
    } else {
      EXPECT_EQ(WithoutSurfaceSerials(r->body), WithoutSurfaceSerials(ReadFile(file)));
    }
  }
  for (const char* path : {"/api/plot/elevation.svg", "/api/plot/elevation.png?f=14.1",
                           "/api/plot/elevation.svg?height="}) {
    auto r = Get(path);
    ASSERT_TRUE(r) << path;
    EXPECT_EQ(r->status, 400) << path;
    EXPECT_EQ(json::parse(r->body)["field"], "height") << path;
  }
}

// ---- downloads ----------------------------------------------------------------

TEST_F(Workbench, DownloadsAreWhatTheCommandLinesWrite) {
  // A change first, so that the download is of the design as it is now.
  json d = Design();
  d["elements"][0]["tubes"][3]["len_in"] = 71.5;
  ASSERT_EQ(Put("/api/design", d.dump())->status, 200);
  std::ostringstream saved;
  WriteDesign(saved, session_->Design());
  SaveDesign();
  ASSERT_EQ(ReadFile(path_), saved.str());

  struct Case {
    std::string Query;
    std::vector<std::string> Args;
    const char* Type;
    const char* Name;
  };
  const std::vector<std::string> ground = {"--height", "12m", "--ground", "poor"};
  const char* csv = "text/csv; charset=utf-8";
  const char* text = "text/plain; charset=utf-8";
  const Case cases[] = {
      {"/api/download/sweep.csv", {"sweep", path_, "--format", "csv"}, csv, "3el-20m-sweep.csv"},
      {"/api/download/sweep.csv?units=mm&points=7&z0=35&model=classic",
       {"sweep", path_, "--format", "csv", "--units", "mm", "--points", "7", "--z0", "35",
        "--model", "classic"},
       csv,
       "3el-20m-sweep.csv"},
      {"/api/download/sweep.csv?step=0.05&height=12m&ground=poor",
       Joined({"sweep", path_, "--format", "csv", "--step", "0.05"}, ground), csv,
       "3el-20m-sweep.csv"},
      {"/api/download/pattern.csv?f=14.1",
       {"pattern", path_, "--format", "csv", "-f", "14.1"},
       csv,
       "3el-20m-pattern.csv"},
      {"/api/download/pattern.csv?f=14.1&height=12m&ground=poor",
       Joined({"pattern", path_, "--format", "csv", "-f", "14.1"}, ground), csv,
       "3el-20m-pattern.csv"},
      {"/api/download/build.txt", {"build", path_}, text, "3el-20m-build.txt"},
      {"/api/download/build.csv?units=mm&overlap=50mm",
       {"build", path_, "--format", "csv", "--units", "mm", "--overlap", "50mm"},
       csv,
       "3el-20m-build.csv"},
      {"/api/download/build.svg?overlap=2.5",
       {"build", path_, "--format", "svg", "--overlap", "2.5"},
       "image/svg+xml; charset=utf-8",
       "3el-20m-build.svg"},
      {"/api/download/design.nec", {"nec", path_}, text, "3el-20m.nec"},
      {"/api/download/design.nec?f=14.2&height=12m&ground=poor",
       Joined({"nec", path_, "-f", "14.2"}, ground), text, "3el-20m.nec"},
      // Every format the format table writes, as `sorvatik export` writes it.
      {"/api/download/design.csv", {"export", path_, "--format", "csv"}, csv, "3el-20m.csv"},
      {"/api/download/design.csv?units=mm",
       {"export", path_, "--format", "csv", "--units", "mm"},
       csv,
       "3el-20m.csv"},
      {"/api/download/design.maa", {"export", path_, "--format", "maa"}, text, "3el-20m.maa"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Query);
    auto r = Get(c.Query);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200) << r->body;
    EXPECT_EQ(r->body, SorvatikOut(c.Args));
    EXPECT_EQ(r->get_header_value("Content-Type"), c.Type);
    EXPECT_EQ(r->get_header_value("Content-Disposition"),
              std::string("attachment; filename=\"") + c.Name + "\"");
  }
  auto yag = Get("/api/download/design.yag");
  ASSERT_TRUE(yag);
  EXPECT_EQ(yag->status, 200);
  EXPECT_TRUE(yag->body == saved.str()) << "the data file's bytes, as Save writes them";
  EXPECT_EQ(yag->get_header_value("Content-Disposition"), "attachment; filename=\"3el-20m.yag\"");

  struct Bad {
    const char* Query;
    int Status;
    const char* Field;
  };
  const Bad bad[] = {
      {"/api/download/sweep.csv?units=ft", 400, "units"},
      {"/api/download/build.txt?units=yards", 400, "units"},
      {"/api/download/build.svg?overlap=-1", 400, "overlap"},
      {"/api/download/build.csv?overlap=abc", 400, "overlap"},
      {"/api/download/design.nec?f=14.0&f=14.2", 400, "f"},
      // A segment count no GW card holds: the command line's refusal.
      {"/api/download/design.nec?f=1e6", 422, ""},
      {"/api/download/design.nec?f=1e30", 422, ""},
      {"/api/download/pattern.csv?f=abc", 400, "f"},
      {"/api/download/sweep.csv?points=1", 400, "points"},
      {"/api/download/design.maa?units=mm", 400, "units"},  // metres, whatever is asked
      {"/api/download/design.csv?units=yards", 400, "units"},
  };
  for (const Bad& b : bad) {
    auto r = Get(b.Query);
    ASSERT_TRUE(r) << b.Query;
    EXPECT_EQ(r->status, b.Status) << b.Query;
    EXPECT_EQ(json::parse(r->body)["field"], b.Field) << b.Query;
    EXPECT_EQ(r->get_header_value("Content-Disposition"), "") << b.Query;
  }
  auto none = Get("/api/download/design.exe");
  ASSERT_TRUE(none);
  EXPECT_EQ(none->status, 404);

  // Each format the page offers, read back, is the design (to 0.001 in).
  auto formats = Get("/api/formats");
  ASSERT_TRUE(formats && formats->status == 200);
  int offered = 0;
  const json table = json::parse(formats->body);
  for (const json& f : table["formats"]) {
    if (f["download"].is_null()) continue;
    ++offered;
    const std::string name = f["download"];
    SCOPED_TRACE(name);
    auto file = Get("/api/download/" + name + (f["unit"].is_null() ? "?units=cm" : ""));
    ASSERT_TRUE(file && file->status == 200) << (file ? file->body : "no answer");
    auto back = Client().Post("/api/import?name=" + name + (f["unit"].is_null() ? "&units=cm" : ""),
                              Auth(), file->body, "text/plain");
    ASSERT_TRUE(back && back->status == 200) << (back ? back->body : "no answer");
    const json got = json::parse(back->body)["elements"], want = Design()["elements"];
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t e = 0; e < want.size(); ++e) {
      ASSERT_EQ(got[e]["tubes"].size(), want[e]["tubes"].size());
      for (std::size_t t = 0; t < want[e]["tubes"].size(); ++t)
        for (const char* key : {"dia_in", "len_in"})
          EXPECT_NEAR(got[e]["tubes"][t][key], want[e]["tubes"][t][key], 0.0011) << e << key;
    }
  }
  EXPECT_EQ(offered, 2) << "the CSV table and the MMANA-GAL file";
}

// The name offered is the design file's, with nothing a header or a folder
// would read otherwise.
TEST_F(Workbench, ADownloadsNameIsSafe) {
  struct Case {
    std::string File;
    const char* Offered;
  };
  const Case cases[] = {
      {"we\"ird;name.yag", "we_ird_name-build.txt"},
      {"bell\a\x1b[2J.yag", "bell__[2J-build.txt"},
      {"back\\slash.yag", "back_slash-build.txt"},
      {"D\xC3\xBCsseldorf.yag", "D__sseldorf-build.txt"},
      {".yag", "design-build.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.File);
    const fs::path file = folder_ / c.File;
    fs::copy_file(fs::path(YAGI_EXAMPLES_DIR) / "3el-20m.yag", file,
                  fs::copy_options::overwrite_existing);
    Serve(file.string());
    auto r = Get("/api/download/build.txt");
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200);
    EXPECT_EQ(r->get_header_value("Content-Disposition"),
              std::string("attachment; filename=\"") + c.Offered + "\"");
  }
}

// ---- imports --------------------------------------------------------------------

TEST_F(Workbench, ImportsAreWhatTheImportCommandMakesAndApplyNothing) {
  // An MMANA-GAL file of the 8-element beam, as the export command writes it.
  auto eight = LoadDesign(std::string(YAGI_EXAMPLES_DIR) + "/8el-2m.yag");
  ASSERT_TRUE(std::holds_alternative<YagiDesign>(eight));
  const MaaExport maa = ExportMaa(std::get<YagiDesign>(eight));
  ASSERT_FALSE(maa.Refused);
  const fs::path maaFile = folder_ / "eight.maa";
  WriteFile(maaFile, maa.Text);
  // A deck as `sorvatik nec` writes one, and the NEC engine's test deck.
  const fs::path deck = folder_ / "deck.nec";
  WriteFile(deck, SorvatikOut({"nec", path_}));
  const std::string nec =
      std::string(YAGI_EXAMPLES_DIR) + "/../tests/nec/golden/two-element-test.nec";
  const std::string table = std::string(YAGI_EXAMPLES_DIR) + "/7el-2m-dk7zb.csv";

  struct Case {
    std::string Query;
    std::string Source;
    std::vector<std::string> Options;
  };
  const Case cases[] = {
      {"?name=two-element-test.nec", nec, {}},
      {"?name=deck.nec", deck.string(), {}},
      {"?format=nec&name=deck.txt", deck.string(), {"--format", "nec"}},
      {"?name=deck.NEC&band_low=13.9&band_high=14.4", deck.string(), {"--band", "13.9", "14.4"}},
      {"?name=7el-2m-dk7zb.csv", table, {}},
      {"?name=7el-2m-dk7zb.csv&band_low=144.5&band_high=145.5&units=mm",
       table,
       {"--band", "144.5", "145.5", "--units", "mm"}},
      {"?name=eight.maa", maaFile.string(), {}},
      {"?name=eight.maa&band_low=144&band_high=148", maaFile.string(), {"--band", "144", "148"}},
  };
  const std::string before = Design().dump();
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Query);
    const std::string out = (folder_ / ("imported" + std::to_string(n++) + ".yag")).string();
    SorvatikOut(Joined({"import", c.Source, "-o", out}, c.Options));
    auto loaded = LoadDesign(out);
    ASSERT_TRUE(std::holds_alternative<YagiDesign>(loaded));
    const std::string name =
        c.Query.substr(c.Query.find("name=") + 5,
                       c.Query.find('&', c.Query.find("name=")) - (c.Query.find("name=") + 5));
    auto r = Client().Post("/api/import" + c.Query, Auth(), ReadFile(c.Source),
                           "application/octet-stream");
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200) << r->body;
    EXPECT_EQ(json::parse(r->body), DesignToJson(std::get<YagiDesign>(loaded), name));
    // What comes back is taken by PUT as it stands.
    auto put = Put("/api/design", r->body);
    ASSERT_TRUE(put);
    EXPECT_EQ(put->status, 200) << put->body;
    ASSERT_EQ(Put("/api/design", before)->status, 200);
  }

  // A data file's bytes, and a name with a folder part, which is dropped.
  auto yag = Client().Post("/api/import?name=some/where/8el-2m.yag", Auth(),
                           ReadFile(fs::path(YAGI_EXAMPLES_DIR) / "8el-2m.yag"),
                           "application/octet-stream");
  ASSERT_TRUE(yag);
  ASSERT_EQ(yag->status, 200) << yag->body;
  EXPECT_EQ(json::parse(yag->body), DesignToJson(std::get<YagiDesign>(eight), "8el-2m.yag"));
  EXPECT_EQ(Design().dump(), before) << "an import is not applied";

  // A band typed high edge first is taken in order, and the reply says so.
  auto reversed = Client().Post("/api/import?name=r.csv", Auth(),
                                "# band_mhz: 29, 28\n# driven: 1\nelement,pos_in,dia1_in,len1_in\n"
                                "1,0,1,100\n",
                                "text/plain");
  ASSERT_TRUE(reversed);
  ASSERT_EQ(reversed->status, 200) << reversed->body;
  EXPECT_EQ(json::parse(reversed->body)["notes"],
            json::array({"line 1: the band is given high edge first; taken as 28 to 29 MHz"}));
}

TEST_F(Workbench, AnImportThatCannotBeTakenIsToldWhy) {
  const std::string nec = SorvatikOut({"nec", path_});
  const std::string sloping = std::string(YAGI_FIXTURES_DIR) + "/../exchange/sloping.nec";
  const std::string loaded = std::string(YAGI_FIXTURES_DIR) + "/../exchange/loaded.nec";
  const fs::path garbage = folder_ / "garbage.csv";
  WriteFile(garbage, "this,is\nnot,a table\n");
  // A source on wire 0 of no wires once made the importer index before its
  // table and took the server down with the page's unsaved edits.
  const fs::path noWire = folder_ / "nowire.maa";
  WriteFile(noWire,
            "T\r\n*\r\n14.1\r\n***Wires***\r\n0\r\n***Source***\r\n1, 1\r\n0, "
            "1\r\n***Load***\r\n0, 1\r\n");
  // Refused by the importer: the reason the import command gives.
  struct Refused {
    std::string Query;
    std::string Source;
  };
  const Refused refused[] = {{"?name=sloping.nec", sloping},
                             {"?name=loaded.nec", loaded},
                             {"?name=garbage.csv", garbage.string()},
                             {"?name=nowire.maa", noWire.string()}};
  for (const Refused& c : refused) {
    SCOPED_TRACE(c.Query);
    const CliRun cli = Sorvatik({"import", c.Source, "-o", (folder_ / "x.yag").string()});
    ASSERT_NE(cli.Status, 0);
    auto r = Client().Post("/api/import" + c.Query, Auth(), ReadFile(c.Source), "text/plain");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 422) << r->body;
    const std::string why = json::parse(r->body)["error"];
    EXPECT_FALSE(why.empty());
    EXPECT_NE(cli.Err.find(": " + why), std::string::npos) << why << " against " << cli.Err;
  }
  EXPECT_TRUE(Get("/api/design")) << "the server outlives every refused import";
  auto badYag = Client().Post("/api/import?name=bad.yag", Auth(),
                              ReadFile(std::string(YAGI_FIXTURES_DIR) + "/bad.yag"), "text/plain");
  ASSERT_TRUE(badYag);
  EXPECT_EQ(badYag->status, 422) << badYag->body;

  struct Bad {
    const char* Query;
    const char* Field;
  };
  const Bad bad[] = {
      {"?name=deck.doc", "format"},
      {"", "format"},
      {"?format=docx&name=x.nec", "format"},
      {"?name=deck.nec&units=mm", "units"},
      {"?name=x.csv&units=ft", "units"},
      {"?name=deck.nec&band_low=144", "band_high"},
      {"?name=deck.nec&band_high=146", "band_low"},
      {"?name=deck.nec&band_low=146&band_high=144", "band_high"},
      {"?name=deck.nec&band_low=-1&band_high=144", "band_low"},
      {"?name=deck.nec&band_low=144&band_high=-1", "band_high"},
  };
  for (const Bad& b : bad) {
    auto r = Client().Post(std::string("/api/import") + b.Query, Auth(), nec, "text/plain");
    ASSERT_TRUE(r) << b.Query;
    EXPECT_EQ(r->status, 400) << b.Query << ": " << r->body;
    EXPECT_EQ(json::parse(r->body)["field"], b.Field) << b.Query;
  }
  auto huge = Client().Post("/api/import?name=x.nec", Auth(), std::string(kServeBodyLimit + 1, ' '),
                            "text/plain");
  ASSERT_TRUE(huge);
  EXPECT_EQ(huge->status, 413);
  auto evil =
      Client().Post("/api/import?name=deck.nec",
                    {{"X-Token", token_}, {"Origin", "http://evil.example"}}, nec, "text/plain");
  ASSERT_TRUE(evil);
  EXPECT_EQ(evil->status, 403);
}

}  // namespace
}  // namespace yagi
