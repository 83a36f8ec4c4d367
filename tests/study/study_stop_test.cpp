// Stops: a study ends at its stop between frequencies and within a block of
// the full-wave model's matrix, in its fill and in its factorisation; a
// tuning run ends as its Cancel ends it. A stop that is never requested
// changes nothing.
#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <atomic>
#include <chrono>
#include <stop_token>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "design/design_load.h"
#include "fullwave/fullwave_model.h"
#include "fullwave/symmetric_solve.h"
#include "study/figures.h"
#include "study/tune_study.h"

namespace yagi {
namespace {

using Clock = std::chrono::steady_clock;

YagiDesign Loaded(const std::string& path) {
  auto loaded = LoadDesign(path);
  EXPECT_TRUE(std::holds_alternative<YagiDesign>(loaded)) << path;
  return std::get<YagiDesign>(loaded);
}

const std::string kExamples = YAGI_EXAMPLES_DIR;
const std::string kFixtures = YAGI_FIXTURES_DIR;

TEST(FullWaveStop, RequestedBeforeTheAnalysis) {
  const YagiDesign d = Loaded(kExamples + "/50el-70cm.yag");
  std::stop_source stop;
  stop.request_stop();
  FullWaveOptions o;
  o.Stop = stop.get_token();
  FullWaveModel m;
  RadiationTables r;
  const auto refused = m.Analyse(d, d.FreqHigh, o, r);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->Kind, RefusalKind::Stopped);
  // The same model analyses again once the stop is gone.
  o.Stop = {};
  EXPECT_FALSE(m.Analyse(d, d.FreqHigh, o, r));
}

// The thin 50-element design at 100 segments per half wavelength fills a
// matrix of some 3000 unknowns (seconds, tens of seconds with the
// sanitizers): a stop in the fill ends it well within a second.
TEST(FullWaveStop, InTheFillWithinASecond) {
  const YagiDesign d = Loaded(kFixtures + "/thin50x7.yag");
  std::stop_source stop;
  FullWaveOptions o;
  o.SegmentsPerHalfWave = 100;
  o.Stop = stop.get_token();
  FullWaveModel m;
  RadiationTables r;
  std::optional<Refusal> refused;
  Clock::time_point ended;
  std::thread analysis([&] {
    refused = m.Analyse(d, d.FreqHigh, o, r);
    ended = Clock::now();
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const Clock::time_point asked = Clock::now();
  stop.request_stop();
  analysis.join();
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->Kind, RefusalKind::Stopped);
  EXPECT_LT(ended - asked, std::chrono::seconds(1));
}

TEST(FullWaveStop, InTheFactorisation) {
  constexpr int n = 300;
  Eigen::MatrixXcd z = Eigen::MatrixXcd::Random(n, n);
  z = (z + z.transpose()).eval();
  z.diagonal().array() += std::complex<double>(4.0 * n, 1.0);
  const Eigen::VectorXcd b = Eigen::VectorXcd::Ones(n);
  Eigen::VectorXcd x;
  SymmetricSolver solver;
  std::stop_source stop;
  ASSERT_TRUE(solver.Solve(z, b, x, stop.get_token()));
  EXPECT_FALSE(solver.Stopped());
  stop.request_stop();
  EXPECT_FALSE(solver.Solve(z, b, x, stop.get_token()));
  EXPECT_TRUE(solver.Stopped());
  EXPECT_FALSE(solver.UsedPivoting());  // a stop is not a failed factorisation
}

TEST(StudyStop, PointsNotDoneAreStopped) {
  const YagiDesign d = Loaded(kExamples + "/50el-70cm.yag");
  struct Case {
    const char* Name;
    int StopAfter;  // points done when the stop is requested; 0: before
  };
  for (const Case c : {Case{"before", 0}, Case{"part way", 4}}) {
    SCOPED_TRACE(c.Name);
    std::stop_source stop;
    if (c.StopAfter == 0) stop.request_stop();
    std::atomic<int> done{0};
    FiguresRequest request;
    request.FreqsMhz = SweepFrequencies(d.FreqLow, d.FreqHigh, std::nullopt, 5000);
    request.Jobs = 2;
    request.Done = &done;
    request.Stop = stop.get_token();
    std::jthread stopper([&](const std::stop_token& finished) {
      while (!finished.stop_requested() && done.load() < c.StopAfter) std::this_thread::yield();
      stop.request_stop();
    });
    const std::vector<PointOutcome> out = AnalysePoints(d, request);
    stopper.request_stop();
    int stopped = 0;
    int solved = 0;
    for (const PointOutcome& o : out) {
      if (o.Refused) {
        EXPECT_EQ(o.Refused->Kind, RefusalKind::Stopped);
        ++stopped;
      } else {
        ++solved;
      }
    }
    EXPECT_EQ(stopped + solved, 5000);
    EXPECT_GT(stopped, 4000);  // 5000 points take seconds; the stop comes after 4
    if (c.StopAfter == 0) {
      EXPECT_EQ(solved, 0);
    }
    EXPECT_EQ(done.load(), 5000);
  }
}

TuneStudyRequest SmallTune(const YagiDesign& d) {
  TuneStudyRequest request;
  request.Settings.BandLowMhz = d.FreqLow;
  request.Settings.BandHighMhz = d.FreqHigh;
  request.Settings.MaxEvals = 20;
  request.Jobs = 4;
  return request;
}

TEST(TuneStop, AStopCancelsTheRun) {
  const YagiDesign d = Loaded(kExamples + "/5el-10m.yag");
  std::stop_source stop;
  TuneProgress progress;
  progress.OnEvaluation = [&](const TuneProgress& p) {
    if (p.Evaluations.load() >= 5) stop.request_stop();
  };
  TuneStudyRequest request = SmallTune(d);
  request.Progress = &progress;
  request.Stop = stop.get_token();
  const auto outcome = RunTuneStudy(d, request);
  ASSERT_TRUE(std::holds_alternative<TuneResult>(outcome));
  const TuneResult& result = std::get<TuneResult>(outcome);
  EXPECT_TRUE(result.Cancelled);
  EXPECT_LT(result.Evaluations, 8L * request.Settings.MaxEvals);
}

// A budget that admits one start at a time gives the run that four at once
// give: the same evaluations, the same tuned values.
TEST(TuneStop, BudgetOfOneStartSameResult) {
  const YagiDesign d = Loaded(kExamples + "/5el-10m.yag");
  TuneStudyRequest request = SmallTune(d);
  WorkBudget ample;
  request.Budget = &ample;
  const auto wide = RunTuneStudy(d, request);
  // Four starts were lent at once: one start's share is a quarter of that.
  ASSERT_EQ(ample.PeakBytes() % 4, 0U);
  WorkBudget narrow(ample.PeakBytes() / 4);
  request.Budget = &narrow;
  const auto single = RunTuneStudy(d, request);
  ASSERT_TRUE(std::holds_alternative<TuneResult>(wide));
  ASSERT_TRUE(std::holds_alternative<TuneResult>(single));
  const TuneResult& a = std::get<TuneResult>(wide);
  const TuneResult& b = std::get<TuneResult>(single);
  EXPECT_FALSE(a.Cancelled);
  EXPECT_EQ(a.Evaluations, b.Evaluations);
  EXPECT_EQ(a.Values, b.Values);
  EXPECT_EQ(a.FromStart, b.FromStart);
  EXPECT_GT(narrow.PeakBytes(), 0U);
  EXPECT_EQ(narrow.PeakBytes(), narrow.Capacity());  // one start's share, alone
}

}  // namespace
}  // namespace yagi
