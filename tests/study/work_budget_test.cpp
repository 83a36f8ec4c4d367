// The work budget: what it admits, counted. A grant never takes the budget
// beyond its capacity, however many ask at once; a work area larger than
// the whole budget is refused, not run; the figures of a study do not
// depend on how many workers the budget let it have.
#include "study/work_budget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "design/design_load.h"
#include "fullwave/fullwave_model.h"
#include "study/figures.h"
#include "study/model_choice.h"

namespace yagi {
namespace {

YagiDesign Loaded(const std::string& path) {
  auto loaded = LoadDesign(path);
  EXPECT_TRUE(std::holds_alternative<YagiDesign>(loaded)) << path;
  return std::get<YagiDesign>(loaded);
}

const std::string kExamples = YAGI_EXAMPLES_DIR;
const std::string kFixtures = YAGI_FIXTURES_DIR;

TEST(WorkBudget, AdmitsWhatFits) {
  struct Case {
    std::size_t PerWorker;
    int Wanted;
    int Workers;  // admitted
    bool Over;
  };
  const Case cases[] = {
      {0, 5, 5, false},     // nothing of size: as many as asked
      {300, 5, 3, false},   // three of 300 in 1000
      {300, 2, 2, false},   // fewer asked than fit
      {1000, 2, 1, false},  // exactly the whole budget
      {1001, 1, 0, true},   // one alone is larger than the budget
      {250, 0, 1, false},   // at least one is asked for
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.PerWorker) + " x " + std::to_string(c.Wanted));
    WorkBudget budget(1000);
    {
      const WorkGrant g = budget.Admit(c.PerWorker, c.Wanted, {});
      EXPECT_EQ(g.Workers(), c.Workers);
      EXPECT_EQ(g.OverBudget(), c.Over);
      EXPECT_EQ(budget.AdmittedBytes(), c.PerWorker == 0 ? 0 : c.PerWorker * c.Workers);
    }
    EXPECT_EQ(budget.AdmittedBytes(), 0U);
    EXPECT_EQ(budget.Grants(), 0);
  }
}

TEST(WorkBudget, ConcurrentGrantsNeverExceedIt) {
  constexpr std::size_t kCapacity = 1000;
  WorkBudget budget(kCapacity);
  std::atomic<bool> exceeded{false};
  std::atomic<int> granted{0};
  std::vector<std::thread> askers;
  for (int t = 0; t < 16; ++t) {
    askers.emplace_back([&, t] {
      for (int round = 0; round < 200; ++round) {
        const std::size_t per = 100 + 50 * static_cast<std::size_t>((t + round) % 7);
        const WorkGrant g = budget.Admit(per, 1 + t % 4, {});
        granted.fetch_add(g.Workers());
        if (budget.AdmittedBytes() > kCapacity) exceeded.store(true);
        std::this_thread::yield();
      }
    });
  }
  for (std::thread& t : askers) t.join();
  EXPECT_FALSE(exceeded.load());
  EXPECT_LE(budget.PeakBytes(), kCapacity);
  EXPECT_GE(granted.load(), 16 * 200);  // every ask got at least one worker
  EXPECT_EQ(budget.AdmittedBytes(), 0U);
  EXPECT_EQ(budget.Grants(), 0);
}

TEST(WorkBudget, AStopEndsTheWait) {
  WorkBudget budget(1000);
  const WorkGrant held = budget.Admit(800, 1, {});
  ASSERT_EQ(held.Workers(), 1);
  std::stop_source stop;
  int workers = -1;
  std::thread waiter([&] { workers = budget.Admit(500, 1, stop.get_token()).Workers(); });
  stop.request_stop();
  waiter.join();
  EXPECT_EQ(workers, 0);
  EXPECT_EQ(budget.AdmittedBytes(), 800U);
}

TEST(WorkBudget, AReturnedGrantLetsTheWaiterIn) {
  WorkBudget budget(1000);
  std::optional<WorkGrant> held(budget.Admit(800, 1, {}));
  int workers = -1;
  std::thread waiter([&] { workers = budget.Admit(500, 2, {}).Workers(); });
  held.reset();
  waiter.join();
  EXPECT_EQ(workers, 2);
  EXPECT_EQ(budget.AdmittedBytes(), 0U);
}

// The estimate is the work area of the segmentation the model solves: the
// same count of unknowns the model reports after the analysis.
TEST(WorkBudget, EstimateIsTheModelsSegmentation) {
  for (const char* name : {"3el-20m.yag", "5el-10m.yag", "50el-70cm.yag"}) {
    SCOPED_TRACE(name);
    const YagiDesign d = Loaded(kExamples + "/" + name);
    FullWaveOptions o;
    FullWaveModel m;
    RadiationTables r;
    ASSERT_FALSE(m.Analyse(d, d.FreqHigh, o, r));
    EXPECT_EQ(FullWaveWorkBytes(d, d.FreqHigh, o), FullWaveWorkBytes(m.Unknowns(), 0, false));
    // 64 bytes for every entry of the n x n system, and a little per unknown.
    const auto n = static_cast<std::size_t>(m.Unknowns());
    EXPECT_GE(FullWaveWorkBytes(d, d.FreqHigh, o), 64 * n * n);
    EXPECT_LE(FullWaveWorkBytes(d, d.FreqHigh, o), 64 * n * n + 8192 * n);
  }
  // At the cap of unknowns: 1 GB, so that the default budget runs two.
  EXPECT_LE(FullWaveWorkBytes(kMaxFullWaveUnknowns, 100, true), kDefaultWorkBudgetBytes / 2);
}

TEST(WorkBudget, ModelRefusesAWorkAreaBeyondItsShare) {
  const YagiDesign d = Loaded(kExamples + "/5el-10m.yag");
  FullWaveOptions o;
  const std::size_t bytes = FullWaveWorkBytes(d, d.FreqHigh, o);
  ASSERT_GT(bytes, 0U);
  FullWaveModel m;
  RadiationTables r;
  o.MaxWorkBytes = bytes;
  EXPECT_FALSE(m.Analyse(d, d.FreqHigh, o, r));
  o.MaxWorkBytes = bytes - 1;
  const auto refused = m.Analyse(d, d.FreqHigh, o, r);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->Kind, RefusalKind::FullWaveOverBudget);
}

FiguresRequest SweepOf(const YagiDesign& d, int points) {
  FiguresRequest request;
  request.Model = kFullModel;
  request.FreqsMhz = SweepFrequencies(d.FreqLow, d.FreqHigh, std::nullopt, points);
  request.Jobs = 8;
  return request;
}

// A budget of one and a half work areas lets a study of 8 jobs have one
// worker; its figures are those of the study with a budget for all eight.
TEST(WorkBudget, StudyWorkersLimitedByMemorySameFigures) {
  const YagiDesign d = Loaded(kExamples + "/50el-70cm.yag");
  const std::size_t one = ModelWorkBytes(d, d.FreqHigh, kFullModel);
  ASSERT_GT(one, 0U);
  FiguresRequest request = SweepOf(d, 9);
  const std::vector<PointOutcome> wide = AnalysePoints(d, request);
  WorkBudget narrow(one + one / 2);
  request.Budget = &narrow;
  const std::vector<PointOutcome> single = AnalysePoints(d, request);
  EXPECT_EQ(narrow.PeakBytes(), one);
  EXPECT_EQ(narrow.AdmittedBytes(), 0U);
  ASSERT_EQ(single.size(), wide.size());
  for (std::size_t i = 0; i < wide.size(); ++i) {
    EXPECT_FALSE(single[i].Refused);
    EXPECT_EQ(single[i].Figures.ForwardGain, wide[i].Figures.ForwardGain);
    EXPECT_EQ(single[i].Figures.FeedR, wide[i].Figures.FeedR);
    EXPECT_EQ(single[i].Figures.FeedX, wide[i].Figures.FeedX);
  }
}

// Studies at once on one budget: what is lent together never passes it.
TEST(WorkBudget, ConcurrentStudiesShareOneBudget) {
  const YagiDesign d = Loaded(kExamples + "/50el-70cm.yag");
  const std::size_t one = ModelWorkBytes(d, d.FreqHigh, kFullModel);
  WorkBudget shared(3 * one);
  std::vector<std::thread> studies;
  std::atomic<int> refused{0};
  for (int s = 0; s < 6; ++s) {
    studies.emplace_back([&] {
      FiguresRequest request = SweepOf(d, 6);
      request.Budget = &shared;
      for (const PointOutcome& o : AnalysePoints(d, request)) refused.fetch_add(o.Refused ? 1 : 0);
    });
  }
  for (std::thread& t : studies) t.join();
  EXPECT_EQ(refused.load(), 0);
  EXPECT_LE(shared.PeakBytes(), 3 * one);
  EXPECT_GE(shared.PeakBytes(), one);
  EXPECT_EQ(shared.AdmittedBytes(), 0U);
}

// A single analysis whose work area is larger than the whole budget is
// refused with the sizes, before any model is made; so is a tuning run.
TEST(WorkBudget, LargerThanTheBudgetIsRefused) {
  const YagiDesign d = Loaded(kExamples + "/50el-70cm.yag");
  const std::size_t one = ModelWorkBytes(d, d.FreqHigh, kFullModel);
  WorkBudget small(one / 2);
  FiguresRequest request = SweepOf(d, 3);
  request.Budget = &small;
  for (const PointOutcome& o : AnalysePoints(d, request)) {
    ASSERT_TRUE(o.Refused);
    EXPECT_EQ(o.Refused->Kind, RefusalKind::FullWaveOverBudget);
    EXPECT_EQ(o.Refused->Limit, static_cast<int>(small.Capacity() >> 20));
    EXPECT_EQ(o.Refused->Other, static_cast<int>((one + (1 << 20) - 1) >> 20));
  }
  const auto pattern = AnalysePattern(d, d.FreqHigh, 50.0F, kFullModel, {{}, &small});
  ASSERT_TRUE(std::holds_alternative<Refusal>(pattern));
  EXPECT_EQ(std::get<Refusal>(pattern).Kind, RefusalKind::FullWaveOverBudget);
  EXPECT_EQ(small.PeakBytes(), 0U);
}

}  // namespace
}  // namespace yagi
