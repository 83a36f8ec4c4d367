// nec2c's run bounded, against stub engines on the search path: shell
// scripts written by the test that never end, that write a listing or
// messages without end, that leave a listing past the bound, or that leave a
// child of their own behind. Each run ends within its bound with the outcome
// that says why, the engine's whole process group killed (the script's child
// too) and its private folder removed; a stop asked from another thread ends
// the engine within 100 ms. And the comparison: a deck past the segment
// bound is refused before the engine is called, a stop reaches the engine,
// and each way a run ends becomes its typed failure and its one line.
#include "nec_engine/nec_run.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <thread>
#include <variant>

#include "design/design_load.h"
#include "reports/refusal_words.h"
#include "study/nec_compare.h"

namespace yagi {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

const std::string kExamples = YAGI_EXAMPLES_DIR;

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Whether `pid` has ended: no such process, or one that is only waiting to
// be reaped (a zombie, whose parent may be slow to reap it).
bool Ended(pid_t pid) {
  if (::kill(pid, 0) != 0) return true;
  const std::string stat = Slurp("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t paren = stat.rfind(')');
  return paren == std::string::npos || stat.substr(paren + 2, 1) == "Z";
}

// Waits up to 2 s for `pid` to end: SIGKILL is sent, its delivery is not
// instant.
bool EndsSoon(pid_t pid) {
  for (int i = 0; i < 200; ++i) {
    if (Ended(pid)) return true;
    std::this_thread::sleep_for(milliseconds(10));
  }
  return false;
}

class NecRun : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "nec_run.XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    fs::create_directory(dir_ / "bin");
    fs::create_directory(dir_ / "tmp");
    for (const char* name : {"PATH", "TMPDIR"}) {
      const char* value = std::getenv(name);
      saved_.emplace_back(name,
                          value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    }
    ::setenv("PATH", ((dir_ / "bin").string() + ":/usr/bin:/bin").c_str(), 1);
    ::setenv("TMPDIR", (dir_ / "tmp").c_str(), 1);
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
    // A child a failed case left alive is ended here, not left to run.
    if (const pid_t child = Pid("child.pid"); child > 0) ::kill(child, SIGKILL);
    fs::remove_all(dir_);
  }

  // A stub nec2c: `body` after lines that set $out to the listing's name
  // and $here to the test's folder, and start a child (a sleep) whose pid
  // goes to child.pid, so that the test sees whether the group was ended.
  void Stub(const std::string& body) {
    const fs::path stub = dir_ / "bin" / "nec2c";
    std::ofstream(stub) << "#!/bin/sh\n"
                        << "here='" << dir_.string() << "'\n"
                        << "for a; do case \"$a\" in -o*) out=\"${a#-o}\";; esac; done\n"
                        << "sleep 1000 &\n"
                        << "echo $! > \"$here/child.pid\"\n"
                        << body << '\n';
    fs::permissions(stub, fs::perms::owner_all);
  }

  pid_t Pid(const char* file) const {
    std::ifstream in(dir_ / file);
    pid_t pid = 0;
    in >> pid;
    return pid;
  }

  fs::path dir_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

constexpr const char* kDeck = "CM stub\nCE\nGW  1    1  0.0 -1.0  0.0  0.0  1.0  0.0  0.001\nEN\n";

TEST_F(NecRun, EachBoundEndsTheEngineAndItsGroup) {
  using Status = NecRunOutcome::Status;
  const NecRunLimits limits{.WallClock = milliseconds(400), .MostListingBytes = 1 << 20};
  struct Case {
    const char* What;
    const char* Body;
    Status Want;
    milliseconds AtLeast;
    milliseconds AtMost;
  };
  const Case cases[] = {
      {"never ends", "wait", Status::TimedOut, milliseconds(400), milliseconds(900)},
      // Ended by the size watch long before the clock.
      {"writes its listing without end", "yes 'a listing line' > \"$out\"", Status::ListingTooLarge,
       milliseconds(0), milliseconds(350)},
      {"prints without end", "yes 'nec2c talks'", Status::ListingTooLarge, milliseconds(0),
       milliseconds(350)},
      // Ended before the watch sees it: the listing is refused, not read.
      {"leaves a listing past the bound",
       "head -c 2000000 /dev/zero | tr '\\0' x > \"$out\"; exit 0", Status::ListingTooLarge,
       milliseconds(0), milliseconds(350)},
      // Done, and the child it left is ended before the folder goes.
      {"ends at once", "printf done > \"$out\"; exit 0", Status::Done, milliseconds(0),
       milliseconds(350)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    fs::remove(dir_ / "child.pid");
    Stub(c.Body);
    const auto start = Clock::now();
    const NecRunOutcome run = RunNecEngineWithin(kDeck, limits);
    const auto took = std::chrono::duration_cast<milliseconds>(Clock::now() - start);
    EXPECT_EQ(run.What, c.Want) << run.Reason;
    EXPECT_GE(took, c.AtLeast);
    EXPECT_LE(took, c.AtMost);
    if (c.Want == Status::Done) {
      EXPECT_EQ(run.Listing, "done");
    } else {
      EXPECT_EQ(run.Listing, "");
      EXPECT_EQ(run.Bound, c.Want == Status::TimedOut ? 400U : 1U << 20);
    }
    const pid_t child = Pid("child.pid");
    ASSERT_GT(child, 0) << "the stub did not run";
    EXPECT_TRUE(EndsSoon(child)) << "the engine's child runs on";
    EXPECT_TRUE(fs::is_empty(dir_ / "tmp")) << "the private folder is left behind";
  }
}

// A stop asked from another thread ends a run that would wait a minute,
// within 100 ms of the asking; one asked before the run starts nothing.
TEST_F(NecRun, AStopEndsTheEngineWithin100Ms) {
  Stub("echo started > \"$here/started\"; wait");
  const NecRunLimits limits{.WallClock = std::chrono::minutes(1)};
  std::stop_source source;
  Clock::time_point asked;
  std::thread stopper([&] {
    for (int i = 0; i < 500 && !fs::exists(dir_ / "started"); ++i) {
      std::this_thread::sleep_for(milliseconds(10));
    }
    asked = Clock::now();
    source.request_stop();
  });
  const NecRunOutcome run = RunNecEngineWithin(kDeck, limits, source.get_token());
  const auto ended = Clock::now();
  stopper.join();
  EXPECT_EQ(run.What, NecRunOutcome::Status::Stopped) << run.Reason;
  EXPECT_TRUE(fs::exists(dir_ / "started"));
  EXPECT_LE(std::chrono::duration_cast<milliseconds>(ended - asked).count(), 100);
  EXPECT_TRUE(EndsSoon(Pid("child.pid")));
  EXPECT_TRUE(fs::is_empty(dir_ / "tmp"));

  fs::remove(dir_ / "started");
  fs::remove(dir_ / "child.pid");
  const NecRunOutcome before = RunNecEngineWithin(kDeck, limits, source.get_token());
  EXPECT_EQ(before.What, NecRunOutcome::Status::Stopped);
  EXPECT_FALSE(fs::exists(dir_ / "child.pid")) << "the engine was started";
}

YagiDesign Example(const std::string& name) {
  auto loaded = LoadDesign(kExamples + "/" + name);
  EXPECT_TRUE(std::holds_alternative<YagiDesign>(loaded)) << name;
  return std::holds_alternative<YagiDesign>(loaded) ? std::get<YagiDesign>(loaded) : YagiDesign{};
}

// An engine that says it failed, counting its calls.
NecEngine Counting(int& calls) {
  return [&calls](const std::string&, std::stop_token) {
    ++calls;
    NecRunOutcome o;
    o.Reason = "the stub engine";
    return o;
  };
}

// The 50-element example segmented at its band's high edge: 21, 100 and 190
// segments per wavelength are within kMostNecSegments, 200 and 1000 (some
// 20,500 segments) past it: the comparison refuses, naming the count, and
// the engine is never called.
TEST(NecCompareBounds, ADeckPastTheSegmentBoundIsNotRun) {
  const YagiDesign d = Example("50el-70cm.yag");
  for (const int perWavelength : {21, 100, 190, 200, 1000}) {
    SCOPED_TRACE(perWavelength);
    NecCompareRequest request;
    request.FreqsMhz = {d.FreqLow, d.FreqHigh};
    request.SegmentsPerWavelength = perWavelength;
    auto deck = MakeNecDeck(d, "50el-70cm.yag", request.FreqsMhz, perWavelength);
    ASSERT_TRUE(std::holds_alternative<NecDeck>(deck));
    const int segments = std::get<NecDeck>(deck).Segments;
    int calls = 0;
    auto compared = CompareWithNec(d, request, Counting(calls));
    ASSERT_TRUE(std::holds_alternative<NecCompareFailure>(compared));
    const NecCompareFailure& f = std::get<NecCompareFailure>(compared);
    if (segments <= kMostNecSegments) {
      EXPECT_EQ(calls, 1) << segments;
      EXPECT_EQ(f.What, NecCompareFailure::Kind::EngineFailed);
      continue;
    }
    EXPECT_EQ(calls, 0) << segments;
    ASSERT_EQ(f.What, NecCompareFailure::Kind::NoDeck);
    EXPECT_EQ(f.Deck.What, NecGeometryRefusal::Kind::TooManySegments);
    EXPECT_EQ(f.Deck.Count, segments);
    if (perWavelength == 1000) {
      // 16 bytes a matrix element: 20520^2 * 16 = 6.74e9.
      EXPECT_EQ(NecCompareFailureText(f),
                "the deck has " + std::to_string(segments) +
                    " segments, more than the 4000 nec2c is run on (its matrix alone would take "
                    "6.7 GB): ask for fewer segments per wavelength");
    }
  }
}

// Each way the engine's run ends is its typed failure and its one line; the
// comparison hands its stop to the engine, and one asked before the engine
// starts calls none.
TEST(NecCompareBounds, EachEndOfTheRunIsItsFailure) {
  using Status = NecRunOutcome::Status;
  using Kind = NecCompareFailure::Kind;
  const YagiDesign d = Example("3el-20m.yag");
  NecCompareRequest request;
  request.FreqsMhz = {14.1F};
  struct Case {
    Status Run;
    std::uintmax_t Bound;
    Kind Want;
    const char* Words;
  };
  const Case cases[] = {
      {Status::TimedOut, 300000, Kind::EngineTimedOut,
       "nec2c ran past its limit of 300 s and was ended: ask for fewer frequencies or segments "
       "per wavelength"},
      {Status::TimedOut, 400, Kind::EngineTimedOut,
       "nec2c ran past its limit of 0.4 s and was ended: ask for fewer frequencies or segments "
       "per wavelength"},
      {Status::ListingTooLarge, kMostNecListingBytes, Kind::ListingTooLarge,
       "nec2c's output passed 134217728 bytes, more than is read, and was not read: ask for "
       "fewer frequencies"},
      {Status::Stopped, 0, Kind::Stopped, "the NEC-2 check was stopped"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Words);
    bool handedAStop = false;
    const NecEngine engine = [&](const std::string&, std::stop_token stop) {
      handedAStop = stop.stop_possible();
      NecRunOutcome o;
      o.What = c.Run;
      o.Bound = c.Bound;
      return o;
    };
    std::stop_source source;
    auto compared = CompareWithNec(d, request, engine, source.get_token());
    ASSERT_TRUE(std::holds_alternative<NecCompareFailure>(compared));
    const NecCompareFailure& f = std::get<NecCompareFailure>(compared);
    EXPECT_EQ(f.What, c.Want);
    EXPECT_EQ(f.Bound, c.Bound);
    EXPECT_EQ(NecCompareFailureText(f), c.Words);
    EXPECT_TRUE(handedAStop);
  }
  std::stop_source stopped;
  stopped.request_stop();
  int calls = 0;
  auto compared = CompareWithNec(d, request, Counting(calls), stopped.get_token());
  ASSERT_TRUE(std::holds_alternative<NecCompareFailure>(compared));
  EXPECT_EQ(std::get<NecCompareFailure>(compared).What, Kind::Stopped);
  EXPECT_EQ(calls, 0);
}

// A ground whose constants no 10-column field shows makes no deck.
TEST(NecCompareBounds, AGroundNoCardHoldsMakesNoDeck) {
  const YagiDesign d = Example("3el-20m.yag");
  for (const double bad : {std::numeric_limits<double>::infinity(), -1e300, std::nan("")}) {
    SCOPED_TRACE(bad);
    GroundPlane g;
    g.Kind = GroundKind::Real;
    g.Permittivity = 13.0;
    g.ConductivitySm = bad;
    g.HeightM = 12.0;
    auto deck = MakeNecDeck(d, "3el-20m.yag", {14.1F}, kDefaultSegmentsPerWavelength, &g);
    ASSERT_TRUE(std::holds_alternative<NecGeometryRefusal>(deck));
    EXPECT_EQ(std::get<NecGeometryRefusal>(deck).What, NecGeometryRefusal::Kind::GroundOffTheCard);
    std::swap(g.Permittivity, g.ConductivitySm);
    deck = MakeNecDeck(d, "3el-20m.yag", {14.1F}, kDefaultSegmentsPerWavelength, &g);
    ASSERT_TRUE(std::holds_alternative<NecGeometryRefusal>(deck));
  }
}

}  // namespace
}  // namespace yagi
