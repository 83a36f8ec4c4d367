// The page's Tune with its settings and its cancel, and the page's NEC-2
// check: on the session directly and over real HTTP (a server in this
// process on a free loopback port). Every answer that stands for a command
// line is compared with that command line: zandril tune's run in this
// process, the sorvatik binary for the NEC-2 check.
#include <gtest/gtest.h>
#include <httplib.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <future>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "design/design_load.h"
#include "nec_engine/nec_run.h"
#include "options/match_options.h"
#include "serve/serve_design.h"
#include "serve/serve_fixture.h"
#include "serve/serve_session.h"
#include "study/figures.h"
#include "tune_command/tune_command.h"

extern char** environ;

namespace yagi {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test::ReadFile;

ServeQuery QueryOf(const std::string& text) {
  ServeQuery q;
  std::istringstream in(text);
  std::string pair;
  while (std::getline(in, pair, '&')) {
    if (pair.empty()) continue;
    const std::size_t eq = pair.find('=');
    q.emplace(pair.substr(0, eq), eq == std::string::npos ? "" : pair.substr(eq + 1));
  }
  return q;
}

struct ProgramRun {
  std::string Out, Err;
  int Status = -1;
};

// The sorvatik binary with `args`, its output caught in files of `scratch`;
// `path`, when given, is its PATH. Started with posix_spawn: this process
// runs server threads, and a forked child of a threaded process may call
// nothing but what is safe after fork.
ProgramRun Sorvatik(const std::vector<std::string>& args, const fs::path& scratch,
                    const char* path = nullptr) {
  const fs::path outFile = scratch / ".stdout";
  const fs::path errFile = scratch / ".stderr";
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&files, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<std::string> argv = {YAGI_SORVATIK};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargv;
  for (std::string& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    if (path == nullptr || std::strncmp(*e, "PATH=", 5) != 0) env.emplace_back(*e);
  }
  if (path != nullptr) env.push_back(std::string("PATH=") + path);
  std::vector<char*> cenv;
  for (std::string& e : env) cenv.push_back(e.data());
  cenv.push_back(nullptr);
  pid_t pid = -1;
  ProgramRun r;
  if (posix_spawn(&pid, cargv[0], &files, nullptr, cargv.data(), cenv.data()) == 0) {
    int status = 0;
    if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) r.Status = WEXITSTATUS(status);
  }
  posix_spawn_file_actions_destroy(&files);
  r.Out = ReadFile(outFile);
  r.Err = ReadFile(errFile);
  fs::remove(outFile);
  fs::remove(errFile);
  return r;
}

// Two JSON values alike key by key, in the same order, numbers within `tol`
// (both sides print the same 4-decimal figures: any difference beyond
// rounding noise is a different computation).
void ExpectSameJson(const json& a, const json& b, double tol, const std::string& at = "") {
  if (a.is_number() && b.is_number()) {
    EXPECT_LE(std::abs(a.get<double>() - b.get<double>()), tol) << at;
    return;
  }
  ASSERT_EQ(a.type(), b.type()) << at;
  if (a.is_object()) {
    std::vector<std::string> keysA;
    std::vector<std::string> keysB;
    for (auto it = a.begin(); it != a.end(); ++it) keysA.push_back(it.key());
    for (auto it = b.begin(); it != b.end(); ++it) keysB.push_back(it.key());
    ASSERT_EQ(keysA, keysB) << at;
    for (const std::string& k : keysA) ExpectSameJson(a[k], b[k], tol, at + "." + k);
  } else if (a.is_array()) {
    ASSERT_EQ(a.size(), b.size()) << at;
    for (std::size_t i = 0; i < a.size(); ++i) {
      ExpectSameJson(a[i], b[i], tol, at + "[" + std::to_string(i) + "]");
    }
  } else {
    EXPECT_EQ(a, b) << at;
  }
}

class ServeTuneNec : public test::ServeFixture {
 protected:
  // The NEC-2 check and tuning runs over HTTP take longer than a figure:
  // the client waits up to five minutes.
  ServeTuneNec() : ServeFixture("serve_tune", {"3el-20m.yag", "8el-2m.yag"}, 300) {}

  // The session only; a test that speaks HTTP calls Serve().
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ServeFixture::SetUp());
    Open((folder_ / "3el-20m.yag").string());
  }

  // The tuning run's state once it is no longer running.
  json TuneToItsEnd() {
    json state;
    for (int i = 0; i < 6000; ++i) {
      state = json::parse(session_->TuneState().Body);
      if (state["state"] != "running") break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return state;
  }

  void PutDesignFile(const std::string& name) {
    auto loaded = LoadDesign((folder_ / name).string());
    ASSERT_TRUE(std::holds_alternative<YagiDesign>(loaded));
    ASSERT_EQ(session_->PutDesign({}, DesignToJson(std::get<YagiDesign>(loaded), "").dump()).Status,
              200);
  }
};

// The new requests ask for the token as every request of the interface
// does, and answer nothing of the design without it.
TEST_F(ServeTuneNec, CancelAndTheNecCheckAskForTheToken) {
  Serve();
  auto cancel = Client().Delete("/api/tune");
  auto nec = Client().Get("/api/nec");
  ASSERT_TRUE(cancel && nec);
  EXPECT_EQ(cancel->status, 403);
  EXPECT_EQ(nec->status, 403);
  EXPECT_EQ(nec->body.find("freq_mhz"), std::string::npos);
}

// ---- Tune's settings ---------------------------------------------------------

// Each setting reaches the run as zandril tune's option of the same name:
// the report and the tuned design are those of the command line given the
// same options on the file as the server holds it. The classic model keeps
// the runs short; the model switch itself is tested beside the defaults.
TEST_F(ServeTuneNec, TuneSettingsReachTheRunAsTheCommandLinesOptions) {
  struct Case {
    const char* Query;
    void (*Options)(TuneRequest&);
  };
  const Case cases[] = {
      {"model=classic&vary=spacings&keep_boom=1",
       [](TuneRequest& r) {
         r.Vary = TuneVary::Spacings;
         r.KeepBoom = true;
       }},
      {"model=classic&min_fb=15&max_swr=none&points=5&z0=75",
       [](TuneRequest& r) {
         r.MinFrontBack = 15.0F;
         r.CapSwr = false;
         r.Points = 5;
         r.Z0Ohm = 75.0F;
       }},
      {"model=classic&vary=both&max_swr=1.8&keep_boom=0",
       [](TuneRequest& r) {
         r.Vary = TuneVary::Both;
         r.MaxSwr = 1.8F;
       }},
      // The match field: the SWR through the network, as --match gives it.
      {"model=classic&match=hairpin",
       [](TuneRequest& r) { r.Match = ParseMatchOption("--match", "hairpin"); }},
      {"model=classic&match=gamma:0.5,3&max_swr=1.5",
       [](TuneRequest& r) {
         r.Gamma = ParseMatchOption("--match", "gamma:0.5,3").Gamma;
         r.MaxSwr = 1.5F;
       }},
      {"model=full&height=0.5wl&ground=poor",
       [](TuneRequest& r) {
         r.Model.Kind = ModelKind::Full;
         r.Height = HeightText{0.5, true};
         r.Ground = *GroundNamed("poor");
       }},
  };
  const json start = json::parse(session_->GetDesign().Body);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Query);
    const ServeReply started = session_->StartTune(QueryOf(c.Query));
    ASSERT_EQ(started.Status, 202) << started.Body;
    const json state = TuneToItsEnd();
    ASSERT_TRUE(state["state"] == "done") << state.dump();
    EXPECT_EQ(state["started_from"], start);

    TuneRequest request;
    request.DesignPath = path_;
    request.OutPath = (folder_ / "tuned.yag").string();
    request.Force = true;
    request.Format = ReportFormat::Json;
    request.Model.Kind = ModelKind::Classic;
    c.Options(request);
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunTune(request, out, err, false);
    EXPECT_EQ(state["status"], status) << err.str();
    json report = json::parse(out.str());
    report["output"] = nullptr;
    EXPECT_EQ(state["report"], report);
    auto tuned = LoadDesign(request.OutPath);
    ASSERT_TRUE(std::holds_alternative<YagiDesign>(tuned));
    json expected = DesignToJson(std::get<YagiDesign>(tuned), path_);
    expected["driven"] = start["driven"];
    EXPECT_EQ(state["design"], expected);
  }
  EXPECT_EQ(json::parse(session_->GetDesign().Body), start) << "nothing is applied";
}

// Tune through the match field's network: the state names the network
// and gives its parts before and after in the page's unit, each the parts
// of zandril tune's text report of the same run; a text that is no network
// is refused naming match, and a feed the network cannot match is the
// command line's refusal.
TEST_F(ServeTuneNec, TuneThroughANetworkGivesItsPartsAsTheCommandLine) {
  const char* const networks[] = {"lnet:2", "gamma:0.5,3"};
  for (const char* network : networks) {
    SCOPED_TRACE(network);
    const std::string text(network);
    ASSERT_EQ(session_->StartTune(QueryOf("model=classic&units=mm&match=" + text)).Status, 202);
    const json state = TuneToItsEnd();
    ASSERT_TRUE(state["state"] == "done") << state.dump();
    const json& m = state["match"];
    ASSERT_TRUE(m.is_object()) << state.dump();
    EXPECT_EQ(m["words"], text.starts_with("gamma") ? "gamma match" : "L network");
    ASSERT_TRUE(m["before"].is_string() && m["after"].is_string()) << m.dump();

    TuneRequest request;
    request.DesignPath = path_;
    request.OutPath = (folder_ / "tuned.yag").string();
    request.Force = true;
    request.Format = ReportFormat::Text;
    request.Units = LengthUnit::Millimetres;
    request.Model.Kind = ModelKind::Classic;
    const MatchChoice c = ParseMatchOption("--match", text);
    if (c.Kind == MatchKind::Gamma) {
      request.Gamma = c.Gamma;
    } else {
      request.Match = c;
    }
    std::ostringstream out;
    std::ostringstream err;
    RunTune(request, out, err, false);
    // The report's "Before, SWR on a ... MHz: PARTS" and "After, ..." lines.
    // Its gamma line names the rod before the colon; the page's, as its
    // match field's note, among the parts.
    std::istringstream report(out.str());
    int seen = 0;
    for (std::string line; std::getline(report, line);) {
      for (const char* title : {"Before", "After"}) {
        if (!line.starts_with(std::string(title) + ", SWR on a ")) continue;
        ++seen;
        const std::string parts = line.substr(line.find(" MHz: ") + 6);
        const std::string page = m[title == std::string("Before") ? "before" : "after"];
        if (c.Kind == MatchKind::Gamma) {
          EXPECT_TRUE(page.ends_with(", " + parts)) << page << "\n" << line;
          EXPECT_TRUE(page.starts_with("rod 12.70 mm at 76.20 mm")) << page;
        } else {
          EXPECT_EQ(page, parts);
        }
      }
    }
    EXPECT_EQ(seen, 2) << out.str();
  }
  // Bare: no network in the state.
  ASSERT_EQ(session_->StartTune(QueryOf("model=classic&match=none")).Status, 202);
  EXPECT_TRUE(TuneToItsEnd()["match"].is_null());

  const ServeReply bad = session_->StartTune(QueryOf("model=classic&match=stub"));
  EXPECT_EQ(bad.Status, 400);
  EXPECT_EQ(json::parse(bad.Body)["field"], "match");
}

// What each setting does, seen in the tuned design and the report rather
// than only as the command line's likeness.
TEST_F(ServeTuneNec, TuneSettingsShowInTheTunedDesignAndTheReport) {
  const YagiDesign d = session_->Design();
  ASSERT_EQ(session_->StartTune(QueryOf("model=classic&vary=spacings&keep_boom=1")).Status, 202);
  json state = TuneToItsEnd();
  ASSERT_EQ(state["state"], "done") << state.dump();
  const json& before = state["started_from"]["elements"];
  const json& after = state["design"]["elements"];
  ASSERT_EQ(after.size(), before.size());
  double boomBefore = 0.0;
  double boomAfter = 0.0;
  bool spacingMoved = false;
  for (std::size_t k = 0; k < after.size(); ++k) {
    EXPECT_EQ(after[k]["tubes"], before[k]["tubes"]) << "element " << k + 1 << ": no tube moves";
    if (!after[k].contains("spacing_in")) continue;
    boomBefore += before[k]["spacing_in"].get<double>();
    boomAfter += after[k]["spacing_in"].get<double>();
    spacingMoved = spacingMoved || after[k]["spacing_in"] != before[k]["spacing_in"];
  }
  EXPECT_TRUE(spacingMoved);
  // Both sums of 3-decimal spacings: equal to the last thousandth.
  EXPECT_EQ(std::llround(boomBefore * 1000.0), std::llround(boomAfter * 1000.0));

  ASSERT_EQ(session_->StartTune(QueryOf("model=classic&min_fb=17.5&points=4")).Status, 202);
  state = TuneToItsEnd();
  ASSERT_EQ(state["state"], "done") << state.dump();
  EXPECT_EQ(state["report"]["goal"]["min_fb_db"], 17.5);
  EXPECT_EQ(state["report"]["before"]["points"].size(), 4U);
  // Without max_swr the run sets its own ceiling: the start's worst SWR.
  EXPECT_TRUE(state["report"]["goal"]["max_swr"].is_number()) << state["report"]["goal"].dump();

  ASSERT_EQ(session_->StartTune(QueryOf("model=classic&max_swr=none")).Status, 202);
  state = TuneToItsEnd();
  ASSERT_EQ(state["state"], "done") << state.dump();
  EXPECT_TRUE(state["report"]["goal"]["max_swr"].is_null()) << "none lifts the ceiling";
  EXPECT_EQ(state["max_evaluations"], kTuneStarts * 2000);
  EXPECT_LE(state["evaluations"].get<long>(), state["max_evaluations"].get<long>());
  // A run that converged before its ceiling has still ended: its bar is full.
  EXPECT_LT(state["evaluations"].get<long>(), state["max_evaluations"].get<long>());
  EXPECT_EQ(state["progress"], 1.0) << state.dump();
  EXPECT_EQ(DesignToJson(session_->Design(), path_), DesignToJson(d, path_));
}

// A setting the command line refuses is refused in its words, the
// parameter's name in place of the option's, naming the parameter; no run
// is started.
TEST_F(ServeTuneNec, ABadTuneSettingIs400NamingItInTheCommandLinesWords) {
  struct Case {
    const char* Query;
    const char* Field;
    std::vector<std::string> Args;  // the command line's equivalent, or none
  };
  const std::vector<Case> cases = {
      {"min_fb=abc", "min_fb", {"--min-fb", "abc"}},
      {"max_swr=0.5", "max_swr", {"--max-swr", "0.5"}},
      {"max_swr=low", "max_swr", {"--max-swr", "low"}},
      {"vary=tip", "vary", {"--vary", "tip"}},
      {"points=0", "points", {"--points", "0"}},
      {"points=51", "points", {"--points", "51"}},
      {"z0=0", "z0", {"--z0", "0"}},
      {"z0=fifty", "z0", {"--z0", "fifty"}},
      {"height=12q", "height", {"--height", "12q"}},
      {"height=10m&ground=mud", "ground", {"--height", "10m", "--ground", "mud"}},
      // A ground without a height is not refused: every request of the page
      // takes it so, that the page may keep its ground while the height is
      // cleared; a ground that is no ground still is.
      {"ground=mud", "ground", {"--height", "10m", "--ground", "mud"}},
      {"model=classic&height=10m", "height", {"--model", "classic", "--height", "10m"}},
      {"model=exact", "model", {}},
      {"keep_boom=yes", "keep_boom", {}},
  };
  const std::pair<const char*, const char*> names[] = {
      {"--min-fb", "min_fb"}, {"--max-swr", "max_swr"}, {"--vary", "vary"},
      {"--points", "points"}, {"--z0", "z0"},           {"--height", "height"},
      {"--ground", "ground"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Query);
    const ServeReply r = session_->StartTune(QueryOf(c.Query));
    EXPECT_EQ(r.Status, 400);
    const json body = json::parse(r.Body);
    EXPECT_EQ(body["field"], c.Field);
    if (c.Args.empty()) continue;
    std::vector<std::string> args = {"3el-20m.yag", "-o", "t.yag"};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    const TuneParse p = ParseTuneArgs(args);
    ASSERT_EQ(p.What, TuneParse::Outcome::Usage);
    std::string words = p.Text;
    const std::string head = "zandril tune: ";
    const std::string tail = "; try --help";
    ASSERT_TRUE(words.starts_with(head) && words.ends_with(tail)) << words;
    words = words.substr(head.size(), words.size() - head.size() - tail.size());
    for (const auto& [option, parameter] : names) {
      for (std::size_t at = words.find(option); at != std::string::npos; at = words.find(option)) {
        words.replace(at, std::strlen(option), parameter);
      }
    }
    EXPECT_EQ(body["error"], words);
  }
  EXPECT_EQ(json::parse(session_->TuneState().Body)["state"], "idle");
}

// ---- Tune's cancel -----------------------------------------------------------

// DELETE ends a long run (the 8-element beam, tips and spacings, on the
// full-wave model: 8 starts of up to 2000 evaluations, tens of seconds
// uncut) and answers once it has stopped: far fewer evaluations than the run
// could make, none after the answer, no design, no report, and the design
// served as it was. A new run starts at once after it.
TEST_F(ServeTuneNec, CancelEndsARunAndANewOneStartsAfterIt) {
  Serve();
  PutDesignFile("8el-2m.yag");
  const json start = json::parse(session_->GetDesign().Body);
  auto idle = Client().Delete("/api/tune", Auth());
  ASSERT_TRUE(idle);
  EXPECT_EQ(idle->status, 200);
  EXPECT_EQ(json::parse(idle->body)["state"], "idle") << "nothing runs yet";

  auto started = Client().Post("/api/tune?vary=both", Auth(), "", "application/json");
  ASSERT_TRUE(started);
  ASSERT_EQ(started->status, 202);
  json state;
  for (int i = 0; i < 2000; ++i) {
    state = json::parse(Client().Get("/api/tune", Auth())->body);
    if (state["state"] != "running" || state["evaluations"].get<long>() > 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(state["state"], "running") << state.dump();
  EXPECT_EQ(state["max_evaluations"], kTuneStarts * 2000);
  EXPECT_EQ(state["started_from"], start);

  auto cancelled = Client().Delete("/api/tune", Auth());
  ASSERT_TRUE(cancelled);
  EXPECT_EQ(cancelled->status, 200);
  EXPECT_EQ(json::parse(cancelled->body)["state"], "cancelled");
  state = json::parse(Client().Get("/api/tune", Auth())->body);
  EXPECT_EQ(state["state"], "cancelled");
  EXPECT_TRUE(state["design"].is_null());
  EXPECT_TRUE(state["report"].is_null());
  EXPECT_TRUE(state["error"].is_null());
  EXPECT_EQ(state["started_from"], start);
  const long evaluations = state["evaluations"].get<long>();
  // Stopped early, not run to its end: a run of the whole budget would have
  // made up to max_evaluations (and converged starts make hundreds each).
  EXPECT_LT(evaluations, state["max_evaluations"].get<long>() / 4) << state.dump();
  // A cancelled run's bar stays where it stopped: its share of the ceiling
  // (exact: both sides divide the same two integers).
  EXPECT_DOUBLE_EQ(state["progress"].get<double>(),
                   static_cast<double>(evaluations) / state["max_evaluations"].get<double>());
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  state = json::parse(Client().Get("/api/tune", Auth())->body);
  EXPECT_EQ(state["evaluations"], evaluations) << "the run had stopped when the answer came";
  EXPECT_EQ(json::parse(session_->GetDesign().Body), start);

  auto again = Client().Delete("/api/tune", Auth());
  ASSERT_TRUE(again);
  EXPECT_EQ(json::parse(again->body)["state"], "idle");
  EXPECT_EQ(json::parse(Client().Get("/api/tune", Auth())->body)["state"], "cancelled");

  // A cancel from another page is refused like any change.
  auto evil =
      Client().Delete("/api/tune", {{"X-Token", token_}, {"Origin", "http://evil.example"}});
  ASSERT_TRUE(evil);
  EXPECT_EQ(evil->status, 403);

  auto next = Client().Post("/api/tune?model=classic", Auth(), "", "application/json");
  ASSERT_TRUE(next);
  ASSERT_EQ(next->status, 202);
  state = TuneToItsEnd();
  EXPECT_EQ(state["state"], "done") << state.dump();
  EXPECT_FALSE(state["design"].is_null());
}

// A cancel and a new run racing each other: each new run is either refused
// (409, the old one still under way) or started, and the session ends with
// no thread left behind (the sanitizer build would see one used after it
// was freed).
TEST_F(ServeTuneNec, CancelsAndNewRunsRacingLeaveOneRunAtMost) {
  PutDesignFile("8el-2m.yag");
  for (int round = 0; round < 5; ++round) {
    ASSERT_EQ(session_->StartTune(QueryOf("vary=both")).Status, 202);
    std::thread canceller([this] { session_->CancelTune(); });
    const int status = session_->StartTune(QueryOf("model=classic")).Status;
    canceller.join();
    EXPECT_TRUE(status == 202 || status == 409) << status;
    session_->CancelTune();
    const json state = json::parse(session_->TuneState().Body);
    EXPECT_NE(state["state"], "running") << state.dump();
  }
}

// ---- the NEC-2 check ---------------------------------------------------------

// The band's low edge, centre and high edge are one sweep of `sorvatik nec`
// only where the geometric centre the programs take is, as a float, the
// arithmetic middle a sweep steps to: a band 4 kHz wide at 14 MHz (the two
// centres part by 3e-10 MHz, under a float's step there). On such a band the
// check's JSON is the binary's, key by key; on the sample's own band its
// last row is the binary's at the high edge, where both decks are segmented.
TEST_F(ServeTuneNec, TheNecCheckIsTheCommandLinesComparison) {
  Serve();
  json narrow = json::parse(session_->GetDesign().Body);
  narrow["band"]["low_mhz"] = 14.0;
  narrow["band"]["high_mhz"] = 14.004;
  ASSERT_EQ(session_->PutDesign({}, narrow.dump()).Status, 200);
  ASSERT_EQ(session_->Save("").Status, 200);
  const YagiDesign d = session_->Design();
  const std::vector<float> sweep = SweepFrequencies(d.FreqLow, d.FreqHigh, 0.002F, 0);
  ASSERT_EQ(sweep, (std::vector<float>{d.FreqLow, BandCentreMhz(d), d.FreqHigh}));

  struct Case {
    const char* Query;
    std::vector<std::string> Args;
  };
  const Case cases[] = {
      {"", {}},
      // The comparison shows no SWR: z0 is taken, and checked, for the
      // page's sake, and changes nothing.
      {"model=classic&z0=75&segments_per_wavelength=31",
       {"--model", "classic", "--segments-per-wavelength", "31"}},
      {"height=0.5wl&ground=poor", {"--height", "0.5wl", "--ground", "poor"}},
      {"height=12m", {"--height", "12m"}},
      // The segmentations the page offers, in free space and over ground
      // (where the take-off angles are compared too).
      {"segments_per_wavelength=21", {"--segments-per-wavelength", "21"}},
      {"segments_per_wavelength=41", {"--segments-per-wavelength", "41"}},
      {"segments_per_wavelength=81", {"--segments-per-wavelength", "81"}},
      {"height=12m&segments_per_wavelength=81",
       {"--height", "12m", "--segments-per-wavelength", "81"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Query);
    auto served = Client().Get(std::string("/api/nec?") + c.Query, Auth());
    ASSERT_TRUE(served);
    ASSERT_EQ(served->status, 200) << served->body;
    std::vector<std::string> args = {"nec", path_,  "--compare", "--format", "json", "--from",
                                     "14",  "--to", "14.004",    "--step",   "0.002"};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    const ProgramRun cli = Sorvatik(args, folder_);
    ASSERT_EQ(cli.Status, 0) << cli.Err;
    ExpectSameJson(json::parse(served->body), json::parse(cli.Out), 1e-9);
    // The 20 m sample's tubes step: the check says what NEC-2 is worth
    // there and shows it at twice its segments too.
    const json answer = json::parse(served->body);
    EXPECT_TRUE(answer["stepped"].get<bool>());
    EXPECT_TRUE(answer["stepped_note"].is_string());
    ASSERT_TRUE(answer["nec_fine"].is_object());
    EXPECT_EQ(answer["nec_fine"]["segments_per_wavelength"].get<int>(),
              2 * answer["segments_per_wavelength"].get<int>());
    EXPECT_TRUE(answer["points"][0].contains("nec_fine_x_ohm"));
  }

  // The sample's own band.
  PutDesignFile("8el-2m.yag");
  ASSERT_EQ(session_->Save("").Status, 200);
  const YagiDesign wide = session_->Design();
  auto served = Client().Get("/api/nec", Auth());
  ASSERT_TRUE(served);
  ASSERT_EQ(served->status, 200) << served->body;
  json page = json::parse(served->body);
  // Uniform rods: no note, NEC-2 once.
  EXPECT_FALSE(page["stepped"].get<bool>());
  EXPECT_TRUE(page["stepped_note"].is_null());
  EXPECT_TRUE(page["nec_fine"].is_null());
  std::ostringstream high;
  high << wide.FreqHigh;
  const ProgramRun cli =
      Sorvatik({"nec", path_, "--compare", "--format", "json", "-f", high.str()}, folder_);
  ASSERT_EQ(cli.Status, 0) << cli.Err;
  json line = json::parse(cli.Out);
  ASSERT_EQ(page["points"].size(), 3U);
  ASSERT_EQ(line["points"].size(), 1U);
  ExpectSameJson(page["points"][2], line["points"][0], 1e-9);
  const std::vector<float> edges = {wide.FreqLow, BandCentreMhz(wide), wide.FreqHigh};
  for (std::size_t i = 0; i < 3; ++i) {
    // The JSON's 4 decimals.
    EXPECT_NEAR(page["points"][i]["freq_mhz"].get<double>(), edges[i], 5e-5) << i;
  }
  page.erase("points");
  line.erase("points");
  ExpectSameJson(page, line, 1e-9);
}

// nec2c missing: 503 in the command line's words (the binary's own line with
// an empty PATH); an engine that fails: 503 with its reason; a design the
// model refuses: 422 in the words the binary prints at that frequency.
TEST_F(ServeTuneNec, NoEngineIs503AndARefusedDesignIs422) {
  const fs::path empty = folder_ / "no-programs";
  fs::create_directory(empty);
  const ProgramRun none = Sorvatik({"nec", path_, "--compare"}, folder_, empty.c_str());
  ASSERT_EQ(none.Status, 5);
  session_->UseNecEngine([](const std::string&, std::stop_token) {
    NecRunOutcome o;
    o.What = NecRunOutcome::Status::Missing;
    return o;
  });
  ServeReply r = session_->NecCheck({});
  EXPECT_EQ(r.Status, 503);
  EXPECT_EQ("sorvatik nec: " + json::parse(r.Body)["error"].get<std::string>() + "\n", none.Err);

  session_->UseNecEngine([](const std::string&, std::stop_token) {
    NecRunOutcome o;
    o.What = NecRunOutcome::Status::Failed;
    o.Reason = "nec2c ended with status 3";
    return o;
  });
  r = session_->NecCheck({});
  EXPECT_EQ(r.Status, 503);
  EXPECT_EQ(json::parse(r.Body)["error"], "nec2c ended with status 3");

  // Tubes that cross: the deck is made, the model refuses.
  auto crossing = LoadDesign(std::string(YAGI_FIXTURES_DIR) + "/crossing.yag");
  ASSERT_TRUE(std::holds_alternative<YagiDesign>(crossing));
  const YagiDesign& x = std::get<YagiDesign>(crossing);
  ServeSession refused(x, (folder_ / "crossing.yag").string());
  fs::copy_file(std::string(YAGI_FIXTURES_DIR) + "/crossing.yag", folder_ / "crossing.yag");
  r = refused.NecCheck({});
  EXPECT_EQ(r.Status, 422) << r.Body;
  std::ostringstream low;
  low << x.FreqLow;
  const ProgramRun cli =
      Sorvatik({"nec", (folder_ / "crossing.yag").string(), "--compare", "-f", low.str()}, folder_);
  EXPECT_EQ(cli.Status, 4);
  EXPECT_NE(cli.Err.find(json::parse(r.Body)["error"].get<std::string>()), std::string::npos)
      << cli.Err << r.Body;
}

TEST_F(ServeTuneNec, ABadNecOptionIs400NamingIt) {
  struct Case {
    const char* Query;
    const char* Field;
  };
  const Case cases[] = {
      {"segments_per_wavelength=0", "segments_per_wavelength"},
      {"segments_per_wavelength=1001", "segments_per_wavelength"},
      {"segments_per_wavelength=21.5", "segments_per_wavelength"},
      {"z0=0", "z0"},
      {"model=exact", "model"},
      {"height=tall", "height"},
      {"ground=mud", "ground"},
      {"model=classic&height=12m", "height"},
  };
  bool ran = false;
  session_->UseNecEngine([&ran](const std::string& deck, std::stop_token) {
    ran = true;
    return RunNecEngine(deck);
  });
  for (const Case& c : cases) {
    const ServeReply r = session_->NecCheck(QueryOf(c.Query));
    EXPECT_EQ(r.Status, 400) << c.Query;
    EXPECT_EQ(json::parse(r.Body)["field"], c.Field) << c.Query;
  }
  EXPECT_FALSE(ran) << "nothing is run for a bad option";
}

// A NEC-2 check held up in its engine holds up no other request: an
// analysis is answered meanwhile, and a second check is told that one runs.
// The engine waits for the test, not for the clock, so that this holds on
// any machine.
TEST_F(ServeTuneNec, ASlowNecCheckHoldsUpNothingElse) {
  Serve();
  std::mutex m;
  std::condition_variable cv;
  bool entered = false;
  bool released = false;
  session_->UseNecEngine([&](const std::string& deck, std::stop_token) {
    {
      std::unique_lock lock(m);
      entered = true;
      cv.notify_all();
      cv.wait_for(lock, std::chrono::seconds(60), [&] { return released; });
    }
    return RunNecEngine(deck);
  });
  auto check = std::async(std::launch::async, [this] { return Client().Get("/api/nec", Auth()); });
  {
    std::unique_lock lock(m);
    ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(60), [&] { return entered; }));
  }
  auto analysed = Client().Get("/api/analyze", Auth());
  auto second = Client().Get("/api/nec", Auth());
  const bool stillWaiting = check.wait_for(std::chrono::seconds(0)) == std::future_status::timeout;
  {
    const std::lock_guard lock(m);
    released = true;
  }
  cv.notify_all();
  ASSERT_TRUE(analysed);
  EXPECT_EQ(analysed->status, 200);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->status, 409);
  EXPECT_TRUE(stillWaiting) << "the check was still held in its engine";
  auto done = check.get();
  ASSERT_TRUE(done);
  EXPECT_EQ(done->status, 200) << done->body;
}

// A NEC-2 check ends when the program stops and when its client leaves:
// the engine is handed a stop that fires then (the real engine kills nec2c
// on it). The stand-in engine waits for that stop alone, up to a minute.
TEST_F(ServeTuneNec, ANecCheckStopsWithTheProgramAndWithItsClient) {
  Serve();
  std::atomic<int> stopped{0};
  std::atomic<int> entered{0};
  session_->UseNecEngine([&](const std::string&, std::stop_token stop) {
    ++entered;
    std::mutex m;
    std::condition_variable_any cv;
    std::unique_lock lock(m);
    cv.wait_for(lock, stop, std::chrono::seconds(60), [] { return false; });
    NecRunOutcome outcome;
    if (stop.stop_requested()) {
      ++stopped;
      outcome.What = NecRunOutcome::Status::Stopped;
    }
    return outcome;
  });
  // The client gives up after 0.3 s.
  {
    auto leaving = Client();
    leaving.set_read_timeout(std::chrono::milliseconds(300));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(leaving.Get("/api/nec", Auth()));
    for (int i = 0; i < 100 && stopped.load() == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(stopped.load(), 1) << "the engine ran on after its client left";
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  }
  // The program stops while a check waits in its engine: answered at once.
  auto check = std::async(std::launch::async, [this] { return Client().Get("/api/nec", Auth()); });
  for (int i = 0; i < 500 && entered.load() < 2; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(entered.load(), 2);
  const auto start = std::chrono::steady_clock::now();
  session_->Stop();
  ASSERT_EQ(check.wait_for(std::chrono::seconds(2)), std::future_status::ready)
      << "the check still waits after the stop";
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  EXPECT_EQ(stopped.load(), 2);
  auto answer = check.get();
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 503) << answer->body;
}

}  // namespace
}  // namespace yagi
