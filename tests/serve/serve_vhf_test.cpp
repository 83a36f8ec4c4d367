// The page's VHF and UHF interface over real HTTP: the whole sphere is the
// command line's `pattern --sphere --format json` on the same design and
// settings, byte for byte; the classic model and a step that does not divide
// the right angle are refused naming their field.
#include <gtest/gtest.h>
#include <httplib.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_parse.h"
#include "cli/cli_run.h"
#include "serve/serve_fixture.h"

namespace yagi {
namespace {

using nlohmann::json;

std::string SorvatikOut(const std::vector<std::string>& args) {
  const CliParse parsed = ParseSorvatikArgs(args);
  EXPECT_EQ(parsed.What, CliParse::Outcome::Run) << parsed.Text;
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(RunCliRequest(parsed.Request, out, err, false), 0) << err.str();
  return out.str();
}

class ServeVhf : public test::ServeFixture {
 protected:
  ServeVhf() : ServeFixture("serve_vhf", {"8el-2m.yag"}) {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ServeFixture::SetUp());
    Serve((folder_ / "8el-2m.yag").string());
  }
  httplib::Result Get(const std::string& path) { return Client().Get(path, Auth()); }
};

TEST_F(ServeVhf, TheSphereIsTheCommandLines) {
  struct Case {
    std::string Query;
    std::vector<std::string> Args;
  };
  const Case cases[] = {
      {"/api/sphere?step=5", {"--step", "5"}},
      {"/api/sphere?f=145.5&step=3", {"-f", "145.5", "--step", "3"}},
      {"/api/sphere?step=5&height=4m&ground=poor",
       {"--step", "5", "--height", "4m", "--ground", "poor"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Query);
    auto r = Get(c.Query);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200) << r->body;
    std::vector<std::string> args = {"pattern", path_, "--sphere", "--format", "json"};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    EXPECT_EQ(r->body, SorvatikOut(args));
  }
  const json free = json::parse(Get("/api/sphere?step=5")->body);
  EXPECT_TRUE(free["average_checks"].get<bool>());
  EXPECT_EQ(free["gain_dbi_grid"].size(), 37U);  // theta 0 to 180 in 5 degrees
  EXPECT_EQ(free["gain_dbi_grid"][0].size(), 72U);
  const json over = json::parse(Get("/api/sphere?step=5&height=4m&ground=poor")->body);
  EXPECT_TRUE(over["upper_half"].get<bool>());
  EXPECT_EQ(over["gain_dbi_grid"].size(), 19U);  // the upper half
  EXPECT_FALSE(over["lossless"].get<bool>());
}

TEST_F(ServeVhf, TheTemperatureIsTheCommandLines) {
  struct Case {
    std::string Query;
    std::vector<std::string> Args;
  };
  const Case cases[] = {
      {"/api/temperature", {}},
      {"/api/temperature?elevation=30&sky=20&ground_temp=250&conductivity=aluminium",
       {"--elevation", "30", "--sky", "20", "--ground-temp", "250", "--conductivity", "aluminium"}},
      // Over ground the temperature is still the free-space pattern's.
      {"/api/temperature?elevation=10&height=4m&conductivity=1e7",
       {"--elevation", "10", "--conductivity", "1e7"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Query);
    auto r = Get(c.Query);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200) << r->body;
    std::vector<std::string> args = {"temperature", path_, "--format", "json"};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    // The command line's -f: the band points, as the page asks for them.
    EXPECT_EQ(r->body, SorvatikOut(args));
  }
}

TEST_F(ServeVhf, WhatTheSphereRefusesNamesItsField) {
  struct Case {
    std::string Query;
    int Status;
    std::string Field;
  };
  const Case cases[] = {
      {"/api/sphere?model=classic", 422, "model"},
      {"/api/sphere?step=7", 400, "step"},
      {"/api/sphere?step=x", 400, "step"},
      {"/api/sphere?conductivity=brass", 400, "conductivity"},
      {"/api/temperature?elevation=91", 400, "elevation"},
      {"/api/temperature?sky=-4", 400, "sky"},
      {"/api/temperature?model=classic", 422, "model"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Query);
    auto r = Get(c.Query);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, c.Status) << r->body;
    EXPECT_EQ(json::parse(r->body)["field"], c.Field);
  }
}

// The settings row's conductivity reaches the figures as --conductivity
// reaches analyze and sweep: the same JSON byte for byte; with a metal the
// efficiency is a figure and the gain falls by it (10 log10 eff within
// 0.01 dB: the loss also moves the currents a little, which changes the
// directivity by thousandths of a dB on this beam); none is the lossless
// table, without an efficiency; the classic model has no tubes' loss and
// is refused naming the field.
TEST_F(ServeVhf, TheFiguresTakeTheTubesConductivity) {
  struct Case {
    std::string Query;
    std::vector<std::string> Args;
  };
  const Case cases[] = {
      {"/api/analyze?f=145&conductivity=steel",
       {"analyze", "-f", "145", "--conductivity", "steel"}},
      {"/api/analyze?f=145&conductivity=none", {"analyze", "-f", "145"}},
      {"/api/sweep?points=3&conductivity=aluminium",
       {"sweep", "--points", "3", "--conductivity", "aluminium"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Query);
    auto r = Get(c.Query);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200) << r->body;
    std::vector<std::string> args = c.Args;
    args.insert(args.begin() + 1, path_);
    args.insert(args.end(), {"--format", "json"});
    EXPECT_EQ(r->body, SorvatikOut(args));
  }
  const json lossless = json::parse(Get("/api/analyze?f=145")->body)["points"][0];
  const json steel = json::parse(Get("/api/analyze?f=145&conductivity=steel")->body)["points"][0];
  EXPECT_FALSE(lossless.contains("efficiency"));
  ASSERT_TRUE(steel.contains("efficiency"));
  const double eff = steel["efficiency"].get<double>();
  EXPECT_LT(eff, 1.0);
  EXPECT_GT(eff, 0.8);
  EXPECT_NEAR(steel["gain_dbi"].get<double>() - lossless["gain_dbi"].get<double>(),
              10.0 * std::log10(eff), 0.01);
  auto classic = Get("/api/analyze?model=classic&conductivity=copper");
  ASSERT_TRUE(classic);
  EXPECT_EQ(classic->status, 400) << classic->body;
  EXPECT_EQ(json::parse(classic->body)["field"], "conductivity");
}

}  // namespace
}  // namespace yagi
