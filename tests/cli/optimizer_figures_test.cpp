// The optimizer's table on the full-wave model (`zandril --model full`)
// against the study layer's figures, which the command line prints: every
// step of a length variation of the 3-element 20 m beam, gain and F/B at the
// low edge, the middle and the high edge, row for row through the table's own
// formatting (so equal to the digits shown). On the trial model the same
// table differs: the rows are the model's, not the screen's.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "design/design_load.h"
#include "induced_emf/variation.h"
#include "optimizer/optimizer_dialog.h"
#include "optimizer/optimizer_screens.h"
#include "study/figures.h"
#include "study/model_choice.h"

namespace yagi {
namespace {

namespace fs = std::filesystem;

// The dialog's rows that hold `head`, as records: with the control blank
// the screen does not show.
std::vector<std::string> RowsWith(const std::string& text, const std::string& head) {
  std::vector<std::string> rows;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.find(head) != std::string::npos) rows.push_back(" " + line);
  }
  return rows;
}

struct VariationCase {
  const char* Name;
  bool FullModel;  // the dialog on the full-wave model, else on its own
  bool RowsEqualTheStudy;
};

class OptimizerOnModel : public testing::TestWithParam<VariationCase> {};

INSTANTIATE_TEST_SUITE_P(OptimizerFigures, OptimizerOnModel,
                         testing::Values(VariationCase{"full", true, true},
                                         VariationCase{"trial", false, false}),
                         [](const testing::TestParamInfo<VariationCase>& c) {
                           return std::string(c.param.Name);
                         });

TEST_P(OptimizerOnModel, LengthStepsAgainstTheStudysFigures) {
  const fs::path before = fs::current_path();
  const fs::path dir =
      fs::temp_directory_path() / ("optimizer_figures." + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::copy_file(std::string(YAGI_EXAMPLES_DIR) + "/3el-20m.yag", dir / "3el-20m.yag",
                fs::copy_options::overwrite_existing);
  fs::current_path(dir);

  // Load, take the file's band, vary element 3's length, keep step 5, quit.
  std::istringstream script("3el-20m.yag\n14.0\n14.35\nL\n3\n5\nq\n");
  std::ostringstream screen;
  int status = 0;
  if (GetParam().FullModel) {
    const std::unique_ptr<BeamModel> model = ModelMaker(kFullModel)();
    status = RunOptimizerOn(script, screen, ConsoleOptions{}, model.get());
  } else {
    status = RunOptimizer(script, screen, ConsoleOptions{});
  }
  const auto loaded = LoadDesign("3el-20m.yag");
  fs::current_path(before);
  fs::remove_all(dir);
  ASSERT_EQ(status, 0);
  ASSERT_TRUE(std::holds_alternative<YagiDesign>(loaded));
  YagiDesign d = std::get<YagiDesign>(loaded);

  const std::vector<std::string> gains = RowsWith(screen.str(), "GAIN");
  const std::vector<std::string> ratios = RowsWith(screen.str(), "FB ");
  ASSERT_EQ(gains.size(), static_cast<std::size_t>(kTrialSteps));
  ASSERT_EQ(ratios.size(), static_cast<std::size_t>(kTrialSteps));

  // The dialog's three frequencies: the edges typed, the geometric middle.
  const float low = 14.0F;
  const float high = 14.35F;
  FiguresRequest request;
  request.Model = kFullModel;
  request.FreqsMhz = {low, std::sqrt(low * high), high};
  float& end = d.Seg(3, d.MaxSeg(3)).SegLen;
  const std::array<float, kTrialSteps> trials = TrialValues(VariedQuantity::Length, end);
  int equalRows = 0;
  for (int n = 1; n <= kTrialSteps; ++n) {
    SCOPED_TRACE(n);
    end = trials[static_cast<std::size_t>(n - 1)];
    const std::vector<PointOutcome> points = AnalysePoints(d, request);
    ASSERT_EQ(points.size(), 3U);
    std::array<TrialFigures, kTableFrequencies> figures{};
    for (std::size_t i = 0; i < 3; ++i) {
      ASSERT_FALSE(points[i].Refused.has_value());
      figures[i] = TrialFigures{points[i].Figures.ForwardGain, points[i].Figures.FrontBack};
    }
    const bool equal = GainRow(n, end, figures) == gains[static_cast<std::size_t>(n - 1)] &&
                       FrontBackRow(figures) == ratios[static_cast<std::size_t>(n - 1)];
    if (GetParam().RowsEqualTheStudy) {
      EXPECT_EQ(GainRow(n, end, figures), gains[static_cast<std::size_t>(n - 1)]);
      EXPECT_EQ(FrontBackRow(figures), ratios[static_cast<std::size_t>(n - 1)]);
    }
    equalRows += equal ? 1 : 0;
  }
  // The trial model's figures are its own (23.9 dB F/B at 14.35 MHz where
  // the full-wave model has 16.0): none of its rows is the full-wave one.
  EXPECT_EQ(equalRows, GetParam().RowsEqualTheStudy ? kTrialSteps : 0);
}

}  // namespace
}  // namespace yagi
