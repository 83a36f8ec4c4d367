// The optimizer run end to end on a design fed at element 1: the table shows
// the figures of element 1 fed, the fed element's length is not offered, and
// the saved file keeps Driven = 1.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "design/yagi_file.h"
#include "induced_emf/optimizer_test_designs.h"
#include "induced_emf/plain_trial_evaluation.h"
#include "induced_emf/trial_pattern.h"
#include "optimizer/optimizer_dialog.h"

namespace yagi {
namespace {

namespace fs = std::filesystem;
using testing::PlainTrialEvaluation;
using testing::UniformDesign;

// The dialog's file names hold 25 characters, so the run works in a fresh
// folder of its own, as a user in the folder of the designs would.
class FedElementDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    before_ = fs::current_path();
    std::string tmpl = (fs::temp_directory_path() / "zandril-fed-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    fs::current_path(dir_);
  }
  void TearDown() override {
    fs::current_path(before_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path before_;
  fs::path dir_;
};

// The numbers of a table row after its word (GAIN or FB), units dropped.
std::vector<double> RowFigures(const std::string& row, const std::string& word) {
  std::string rest = row.substr(row.find(word) + word.size());
  for (const char* unit : {"dBi", "dB"}) {
    for (std::size_t at = rest.find(unit); at != std::string::npos; at = rest.find(unit)) {
      // Erase and insert rather than replace: GCC 12 warns, wrongly, of
      // an overlapping copy in a replace by a shorter literal.
      rest.erase(at, std::char_traits<char>::length(unit));
      rest.insert(at, 1, ' ');
    }
  }
  std::istringstream in(rest);
  std::vector<double> out;
  for (double v = 0.0; in >> v;) out.push_back(v);
  return out;
}

TEST_F(FedElementDialog, FiguresAndSaveAreThoseOfElementOneFed) {
  OptimizerDesign design = UniformDesign({214, 204, 194}, {96, 96});
  design.Driven = 1;
  {
    std::ofstream file("fedfirst.yag", std::ios::binary);
    WriteDesign(file, design);
  }
  // Element 1's length is refused as the fed element's; element 3's is
  // varied and its present value (step 5) adopted and saved.
  std::istringstream in("fedfirst.yag\n14\n14.35\nL\n1\nL\n3\n5\nD\nout.yag\nq\n");
  std::ostringstream out;
  ASSERT_EQ(RunOptimizer(in, out, {}), 0);
  const std::string screen = out.str();
  EXPECT_NE(screen.find("\nVarying length of driven element will not change gain or f/b ratio!\n"),
            std::string::npos);
  EXPECT_NE(screen.find("\nSaved to out.yag\n"), std::string::npos);

  const std::size_t gainAt = screen.find("\n5  194.000   GAIN");
  ASSERT_NE(gainAt, std::string::npos) << screen;
  std::istringstream rows(screen.substr(gainAt + 1));
  std::string gainRow;
  std::string fbRow;
  std::getline(rows, gainRow);
  std::getline(rows, fbRow);
  const std::vector<double> gains = RowFigures(gainRow, "GAIN");
  const std::vector<double> fbs = RowFigures(fbRow, "FB");
  ASSERT_EQ(gains.size(), 3U) << gainRow;
  ASSERT_EQ(fbs.size(), 3U) << fbRow;

  PatternTables tables;
  SetupPatternTables(tables);
  const float freqs[] = {14.0F, std::sqrt(14.0F * 14.35F), 14.35F};
  for (int f = 0; f < 3; ++f) {
    SCOPED_TRACE(freqs[f]);
    const auto want = PlainTrialEvaluation(design, 1, freqs[f], tables);
    // Printed to two decimals, and single against double precision.
    EXPECT_NEAR(gains[f], want.ForwardGain, 0.005 + 0.01);
    EXPECT_NEAR(fbs[f], want.FrontBack, 0.005 + 0.01);
  }

  std::ifstream saved("out.yag", std::ios::binary);
  ASSERT_TRUE(saved);
  OptimizerDesign back;
  ASSERT_FALSE(ReadDesign(saved, back, /*checkDriven=*/true));
  EXPECT_EQ(back.Driven, 1);
  EXPECT_EQ(back.FreqLow, 14.0F);
  EXPECT_EQ(back.FreqHigh, 14.35F);
  EXPECT_EQ(back.Seg(3, 1).SegLen, 194.0F);
}

}  // namespace
}  // namespace yagi
