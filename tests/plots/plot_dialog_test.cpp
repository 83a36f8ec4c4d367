// The plot dialog run in-process over string streams: every path through
// the menus, the error path, end of input keeping the previous answers, and
// the files the finished picture leaves in the working directory.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "plots/braille.h"
#include "plots/graphics_screen.h"
#include "plots/plot_patterns.h"

namespace yagi {
namespace {

namespace fs = std::filesystem;
using PatternTable = std::array<float, 180>;

// Each test runs in a folder of its own, so that the plot files it leaves
// can be listed and nothing is left behind.
class PlotDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "plot_dialog.XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    previous_ = fs::current_path();
    fs::current_path(dir_);
    for (std::size_t k = 0; k < 180; ++k) {
      h_[k] = static_cast<float>(k) / 6.0F;
      e_[k] = static_cast<float>(k) / 4.0F;
    }
  }
  void TearDown() override {
    fs::current_path(previous_);
    fs::remove_all(dir_);
  }

  std::string Run(const std::string& input, PlotDialogState& state, bool terminal = false) {
    std::istringstream in(input);
    std::ostringstream out;
    ConsoleOptions options;
    options.OutputIsTerminal = terminal;
    Console console(in, out, options);
    PlotPatterns(console, PlotInputs{h_, e_, "3el20m.yag", 7.86F, 14.174F, 23.4F}, state);
    console.Finish();
    return out.str();
  }

  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  PatternTable h_{};
  PatternTable e_{};
  fs::path dir_;
  fs::path previous_;
};

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos;
       at = text.find(what, at + what.size())) {
    ++n;
  }
  return n;
}

struct DialogCase {
  const char* what;
  std::string input;
  const char* kind;  // the plot drawn
  std::size_t typeMenus, gminPrompts, planeMenus, beeps, errors;
  PlotDialogState after;
};

TEST_F(PlotDialogTest, EveryPathEndsInOnePlot) {
  const DialogCase cases[] = {
      {"0: rectangular", "0\n-30\n1\n\n", "rect-h", 1, 1, 1, 0, 0, {0, 1, -30}},
      {"1.5: rectangular", "1.5\n-30\n2\n\n", "rect-e", 1, 1, 1, 0, 0, {1.5F, 2, -30}},
      {"2.0: polar", "2.0\n\n", "polar", 1, 0, 0, 0, 0, {2, 0, 0}},
      {"2.5: beep, the menu again", "2.5\n2\n\n", "polar", 2, 0, 0, 1, 0, {2, 0, 0}},
      {"-1: beep, the menu again", "-1\n2\n\n", "polar", 2, 0, 0, 1, 0, {2, 0, 0}},
      {"x: the error path", "x\n2\n\n", "polar", 2, 0, 0, 1, 1, {2, 0, 0}},
      {"bad Gmin: back to the plot type", "1\nabc\n2\n\n", "polar", 2, 1, 0, 1, 1, {2, 0, 0}},
      {"Gmin 0: the error path", "1\n0\n2\n\n", "polar", 2, 1, 0, 1, 1, {2, 0, 0}},
      {"Gmin above 0: the error path", "1\n5\n2\n\n", "polar", 2, 1, 0, 1, 1, {2, 0, 5}},
      {"plane 3: beep, the plane menu again, Gmin kept",
       "1\n-20\n3\n1\n\n",
       "rect-h",
       1,
       1,
       2,
       1,
       0,
       {1, 1, -20}},
      {"plane -0.5: beep, the plane menu again",
       "1\n-20\n-0.5\n2\n\n",
       "rect-e",
       1,
       1,
       2,
       1,
       0,
       {1, 2, -20}},
      {"bad plane: back to the plot type", "1\n-30\nq\n2\n\n", "polar", 2, 1, 1, 1, 1, {2, 0, -30}},
      {"plane 0: H", "1\n-30\n0\n\n", "rect-h", 1, 1, 1, 0, 0, {1, 0, -30}},
      {"plane 1.9: H", "1\n-30\n1.9\n\n", "rect-h", 1, 1, 1, 0, 0, {1, 1.9F, -30}},
      {"end of input at the plot type: 0 stands",
       "\x1a\n-30\n2\n\n",
       "rect-e",
       1,
       1,
       1,
       0,
       0,
       {0, 2, -30}},
      {"end of input at Gmin: its 0 is refused",
       "1\n\x1a\n2\n\n",
       "polar",
       2,
       1,
       0,
       1,
       1,
       {2, 0, 0}},
      {"empty lines are no answer", "\n\n2\n\n", "polar", 1, 0, 0, 0, 0, {2, 0, 0}},
      {"what is typed at the picture is ignored",
       "2\nanything\n",
       "polar",
       1,
       0,
       0,
       0,
       0,
       {2, 0, 0}},
  };
  for (const DialogCase& c : cases) {
    SCOPED_TRACE(c.what);
    PlotDialogState state;
    const std::string out = Run(c.input, state);
    EXPECT_EQ(Count(out, "Type of Plot"), c.typeMenus);
    EXPECT_EQ(Count(out, "Enter Gmin {Try -30 dB}:  "), c.gminPrompts);
    EXPECT_EQ(Count(out, "Type of Rectangular Plot"), c.planeMenus);
    EXPECT_EQ(Count(out, "\a"), c.beeps);
    EXPECT_EQ(Count(out, "\n         Enter correct number, please!\a\n\f"), c.errors);
    const std::string stem = std::string("3el20m-") + c.kind + "-14.174MHz";
    EXPECT_EQ(Files(), (std::vector<std::string>{stem + ".png", stem + ".svg"}));
    // The announcement, then the text screen again as the last thing.
    EXPECT_NE(out.find("\fPlot saved in " + stem + ".png\nPlot saved in " + stem + ".svg"),
              std::string::npos);
    EXPECT_EQ(out.back(), '\f');
    EXPECT_EQ(state.PlotType, c.after.PlotType);
    EXPECT_EQ(state.Plane, c.after.Plane);
    EXPECT_EQ(state.Gmin, c.after.Gmin);
    for (const auto& f : Files()) fs::remove(dir_ / f);
  }
}

TEST_F(PlotDialogTest, EndOfInputRepeatsThePreviousAnswers) {
  PlotDialogState state{2.0F, 0.0F, 0.0F};
  Run("\x1a\n\n", state);
  EXPECT_EQ(Files(),
            (std::vector<std::string>{"3el20m-polar-14.174MHz.png", "3el20m-polar-14.174MHz.svg"}));
  for (const auto& f : Files()) fs::remove(dir_ / f);

  state = PlotDialogState{1.0F, 2.0F, -20.0F};
  const std::string out = Run("\x1a\n\x1a\n\x1a\n\n", state);
  EXPECT_EQ(Files(), (std::vector<std::string>{"3el20m-rect-e-14.174MHz.png",
                                               "3el20m-rect-e-14.174MHz.svg"}));
  EXPECT_EQ(state.Gmin, -20.0F);
  EXPECT_EQ(Count(out, "^Z\n"), 3U);
}

TEST_F(PlotDialogTest, PolarPathReadsLikeTheScreen) {
  PlotDialogState state;
  const std::string out = Run("2\n\n", state);
  EXPECT_EQ(out,
            "\n"
            "                             Type of Plot\n"
            "    (1) Rectangular Plot\n"
            "    (2) Polar Plot \n"
            "\n"
            "    Choose:  2\n"
            "\f"
            "Plot saved in 3el20m-polar-14.174MHz.png\n"
            "Plot saved in 3el20m-polar-14.174MHz.svg\n"
            "\n"
            "\f");
}

TEST_F(PlotDialogTest, RectangularPathWithARejectedPlaneAndAnError) {
  PlotDialogState state;
  const std::string out = Run("1\nx\n1\n-30\n7\n2\n\n", state);
  const std::string typeMenu =
      "                             Type of Plot\n"
      "    (1) Rectangular Plot\n"
      "    (2) Polar Plot \n"
      "\n"
      "    Choose:  ";
  const std::string planeMenu =
      "                        Type of Rectangular Plot\n"
      "    (1) H-Plane (Vertical Elevation)\n"
      "    (2) for E-Plane (Azimuth)\n"
      "\n"
      "    Choose:  ";
  EXPECT_EQ(out, "\n" + typeMenu + "1\n\n    Enter Gmin {Try -30 dB}:  x\n\n" +
                     "         Enter correct number, please!\a\n\f\n" + typeMenu +
                     "1\n\n    Enter Gmin {Try -30 dB}:  -30\n\n" + planeMenu + "7\n\a\f\n" +
                     planeMenu + "2\n\f" + "Plot saved in 3el20m-rect-e-14.174MHz.png\n" +
                     "Plot saved in 3el20m-rect-e-14.174MHz.svg\n\n\f");
}

TEST_F(PlotDialogTest, ExhaustedInputEndsTheDialogAfterThePictureIsSaved) {
  PlotDialogState state;
  EXPECT_THROW(Run("1\n-30\n", state), InputExhausted);
  EXPECT_TRUE(Files().empty());
  EXPECT_THROW(Run("2\n", state), InputExhausted);
  EXPECT_EQ(Files().size(), 2U);
}

TEST_F(PlotDialogTest, AtATerminalThePictureIsDrawnInBrailleBeforeTheAnnouncement) {
  PlotDialogState state;
  const std::string out = Run("2\n\n", state, /*terminal=*/true);
  const std::string clear = "\x1b[H\x1b[2J";
  const std::size_t start = out.find(clear);
  ASSERT_NE(start, std::string::npos);
  const std::size_t saved = out.find("Plot saved in 3el20m-polar-14.174MHz.png");
  ASSERT_NE(saved, std::string::npos);
  const std::string picture = out.substr(start + clear.size(), saved - start - clear.size());
  // One line per terminal row left above the announcements: a console that
  // names no terminal descriptor is 80 x 24, whatever the test runs on.
  EXPECT_EQ(Count(picture, "\n"), static_cast<std::size_t>(24 - kRowsBelowPicture));
  // Braille dots (U+28xx begins with E2 A0..A3) and the labels as text.
  EXPECT_NE(picture.find("\xe2\xa0"), std::string::npos);
  EXPECT_NE(picture.find("E - PLANE"), std::string::npos);
  EXPECT_NE(picture.find("By Tovu"), std::string::npos);
  // The text screen comes back cleared at the end.
  EXPECT_EQ(out.substr(out.size() - clear.size()), clear);
}

TEST_F(PlotDialogTest, AnUnwritableFolderIsReported) {
  fs::create_directory(dir_ / "3el20m-polar-14.174MHz.png");  // a folder in the way
  PlotDialogState state;
  const std::string out = Run("2\n\n", state);
  EXPECT_NE(out.find("\fCould not write 3el20m-polar-14.174MHz.png: Is a directory\n"
                     "Plot saved in 3el20m-polar-14.174MHz.svg\n"),
            std::string::npos)
      << out;
  // The folder in the way and the picture that could be written: no
  // temporary file is left.
  EXPECT_EQ(Files(),
            (std::vector<std::string>{"3el20m-polar-14.174MHz.png", "3el20m-polar-14.174MHz.svg"}));
}

}  // namespace
}  // namespace yagi
