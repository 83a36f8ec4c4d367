// The plotting kit's recorded picture: the window mapping, the equal-bounds
// refusal, axes with their ticks and numbers, curves and texts.
#include "plots/plot_kit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace yagi {
namespace {

// Pixel positions are sums of a few products of small numbers; a double
// carries them to far better than this, a pixel is 1.
constexpr double kPixelTol = 1e-9;

// A kit under test together with the messages it reports. The vector is declared before the kit,
// so it is built first and destroyed last and the callback has somewhere to write for the kit's
// whole life. The callback holds this Kit's address, so a copied or moved Kit would still report
// into the old one. The picture is started here, so a test can set its window straight away.
struct Kit {
  Kit() : kit([this](std::string_view r) { messages.emplace_back(r); }) { kit.StartPicture(); }
  std::vector<std::string> messages;
  PlotKit kit;
};

// Picks the strokes of one kind and keeps their recorded order, which the tests rely on when they
// index ticks by position. The pointers lead into the picture itself, so it must outlive them and
// must not be drawn on while they are in use.
std::vector<const Stroke*> StrokesOf(const Picture& p, StrokeKind kind) {
  std::vector<const Stroke*> out;
  for (const Stroke& s : p.Strokes) {
    if (s.Kind == kind) out.push_back(&s);
  }
  return out;
}

// Goes by the AxisNumber flag, not by the text, so captions drawn by DrawTextAt or DrawTextCell
// are left out. The same lifetime rule holds as for StrokesOf.
std::vector<const TextItem*> Numbers(const Picture& p) {
  std::vector<const TextItem*> out;
  for (const TextItem& t : p.Texts) {
    if (t.AxisNumber) out.push_back(&t);
  }
  return out;
}

// ---- QPLOT: linear mapping of both windows the plots use ------------------

struct MapCase {
  const char* what;
  // The pixel bounds pair with the plot bounds below in order: xmin lands on icol1, xmax on icol2,
  // ymin on irow1 and ymax on irow2.
  int icol1, icol2, irow1, irow2;
  float xmin, xmax, ymin, ymax;
  float x, y;
  double px, py;
};

// Rows count upward, so ymin lands on the lower row. For the rectangular middle, x = 90 gives 100
// + 600 * 90 / 180 = 400 and y = -15 gives 50 + 298 * 15 / 30 = 199. With y reversed from 1 to -1,
// the value 0.5 is a quarter of the way along and lands on row 25.
TEST(PlotKitTest, WindowMapsCornersAndMiddleLinearly) {
  const MapCase cases[] = {
      // rectangular window: 0..180 onto 100..700, -30..0 onto 50..348
      {"rect bottom-left", 100, 700, 50, 348, 0, 180, -30, 0, 0, -30, 100, 50},
      {"rect top-right", 100, 700, 50, 348, 0, 180, -30, 0, 180, 0, 700, 348},
      {"rect top-left", 100, 700, 50, 348, 0, 180, -30, 0, 0, 0, 100, 348},
      {"rect bottom-right", 100, 700, 50, 348, 0, 180, -30, 0, 180, -30, 700, 50},
      {"rect middle", 100, 700, 50, 348, 0, 180, -30, 0, 90, -15, 400, 199},
      // polar window: -30..30 onto 99..621 and 0..348
      {"polar bottom-left", 99, 621, 0, 348, -30, 30, -30, 30, -30, -30, 99, 0},
      {"polar top-right", 99, 621, 0, 348, -30, 30, -30, 30, 30, 30, 621, 348},
      {"polar centre", 99, 621, 0, 348, -30, 30, -30, 30, 0, 0, 360, 174},
      {"polar forward", 99, 621, 0, 348, -30, 30, -30, 30, 0, 30, 360, 348},
      {"polar quarter", 99, 621, 0, 348, -30, 30, -30, 30, 15, -15, 490.5, 87},
      // a reversed range maps just as linearly
      {"reversed y", 0, 100, 0, 100, 0, 1, 1, -1, 0.5F, 0.5F, 50, 25},
  };
  for (const MapCase& c : cases) {
    // A new kit for each case keeps a window or message of one case from passing for the result of
    // the next.
    Kit k;
    int iopt = 0;
    // The last pair of floats is the point where the axes cross. It is put at the window's corner
    // here, and the expected pixels do not depend on it.
    k.kit.QPLOT(c.icol1, c.icol2, c.irow1, c.irow2, c.xmin, c.xmax, c.ymin, c.ymax, c.xmin, c.ymin,
                iopt, 1, 1);
    PixelPoint p;
    // A failed Map ends the test here, since the pixel comparisons below mean something only when
    // p has been filled in.
    ASSERT_TRUE(k.kit.Map(c.x, c.y, p)) << c.what;
    EXPECT_NEAR(p.X, c.px, kPixelTol) << c.what;
    EXPECT_NEAR(p.Y, c.py, kPixelTol) << c.what;
    EXPECT_EQ(iopt, 0) << c.what;
    EXPECT_TRUE(k.messages.empty()) << c.what;
  }
}

// The two ranges are checked independently: when both are empty, both messages come, x before y. A
// refusal is also told to the caller through iopt, and Map answers false from then on.
TEST(PlotKitTest, EqualBoundsAreReportedAndLeaveNoWindow) {
  struct Case {
    float xmin, xmax, ymin, ymax;
    std::vector<std::string> messages;
  } cases[] = {
      {0, 0, -30, 0, {" QPLOT: xmin and xmax are equal; no plot window is set"}},
      {0, 180, 0, 0, {" QPLOT: ymin and ymax are equal; no plot window is set"}},
      {5,
       5,
       7,
       7,
       {" QPLOT: xmin and xmax are equal; no plot window is set",
        " QPLOT: ymin and ymax are equal; no plot window is set"}},
  };
  for (const Case& c : cases) {
    Kit k;
    int iopt = 0;
    k.kit.QPLOT(100, 700, 50, 348, c.xmin, c.xmax, c.ymin, c.ymax, 0, 0, iopt, 1, 1);
    EXPECT_EQ(iopt, kWindowRejected);
    EXPECT_EQ(k.messages, c.messages);
    PixelPoint p;
    EXPECT_FALSE(k.kit.Map(1, 1, p));
    // Nothing in plot units can be drawn; pixel text still can.
    const float xs[] = {0, 1};
    k.kit.XAxis(0, 1, 1, 1, -1, 0);
    k.kit.YAxis(0, 1, 1, 1, -1, 0);
    k.kit.PlotCurve(1, 2, xs, xs);
    k.kit.DrawTextAt(2, "ok", 1, 10, 10, 0);
    EXPECT_TRUE(k.kit.picture().Strokes.empty());
    // Both axes were asked for numbers, so a count of one also shows that the refused axes left no
    // numbers behind; the single text is the "ok" drawn in pixels.
    EXPECT_EQ(k.kit.picture().Texts.size(), 1U);
  }
}

TEST(PlotKitTest, AGoodWindowAfterARefusedOneIsUsed) {
  Kit k;
  int iopt = 0;
  k.kit.QPLOT(0, 10, 0, 10, 1, 1, 0, 1, 0, 0, iopt, 1, 1);
  ASSERT_EQ(iopt, kWindowRejected);
  // Put back by hand so that the last check looks at the second call alone and does not depend on
  // whether QPLOT clears an earlier refusal.
  iopt = 0;
  k.kit.QPLOT(0, 10, 0, 10, 0, 1, 0, 1, 0, 0, iopt, 1, 1);
  PixelPoint p;
  ASSERT_TRUE(k.kit.Map(0.5F, 0.5F, p));
  EXPECT_NEAR(p.X, 5, kPixelTol);
  EXPECT_EQ(iopt, 0);
}

TEST(PlotKitTest, StartPictureClearsPictureAndWindow) {
  Kit k;
  int iopt = 0;
  k.kit.QPLOT(0, 10, 0, 10, 0, 1, 0, 1, 0, 0, iopt, 1, 1);
  // An axis and a text are recorded first, otherwise the checks for an empty picture would pass
  // without StartPicture doing anything.
  k.kit.XAxis(0, 1, 1, 0, 0, 0);
  k.kit.DrawTextCell(1, "a", 1, 0, 0);
  k.kit.StartPicture();
  EXPECT_TRUE(k.kit.picture().Strokes.empty());
  EXPECT_TRUE(k.kit.picture().Texts.empty());
  PixelPoint p;
  // The point (0, 0) lay inside the window set above, so a false answer can only come from the
  // window having been dropped.
  EXPECT_FALSE(k.kit.Map(0, 0, p));
}

// ---- axes -----------------------------------------------------------------

// The rectangular plot's y axis: from 0 down to Gmin, a tick every -Gmin/10,
// one minor tick between, numbered with one decimal, through x = 0.
struct YAxisCase {
  float gmin;
  std::vector<std::string> labels;
};

TEST(PlotKitTest, YAxisTicksAndNumbersForTheRectangularScale) {
  const YAxisCase cases[] = {
      {-30.0F,
       {"0.0", "-3.0", "-6.0", "-9.0", "-12.0", "-15.0", "-18.0", "-21.0", "-24.0", "-27.0",
        "-30.0"}},
      {-20.0F,
       {"0.0", "-2.0", "-4.0", "-6.0", "-8.0", "-10.0", "-12.0", "-14.0", "-16.0", "-18.0",
        "-20.0"}},
      {-25.0F,
       {"0.0", "-2.5", "-5.0", "-7.5", "-10.0", "-12.5", "-15.0", "-17.5", "-20.0", "-22.5",
        "-25.0"}},
  };
  for (const YAxisCase& c : cases) {
    Kit k;
    int iopt = 0;
    k.kit.QPLOT(100, 700, 50, 348, 0, 180, c.gmin, 0, 0, c.gmin, iopt, 1, 1);
    // The step is positive although the axis runs downward from 0 to gmin: for -30 it is 3, and
    // the ticks still go 0, -3, -6. The arguments after it ask for one minor tick per interval,
    // numbers, and one decimal.
    k.kit.YAxis(0, c.gmin, -c.gmin / 10, 1, -1, 1);
    const Picture& p = k.kit.picture();

    const auto axis = StrokesOf(p, StrokeKind::AxisLine);
    ASSERT_EQ(axis.size(), 1U);
    ASSERT_EQ(axis[0]->Points.size(), 2U);
    EXPECT_NEAR(axis[0]->Points[0].X, 100, kPixelTol);
    EXPECT_NEAR(axis[0]->Points[0].Y, 348, kPixelTol);
    EXPECT_NEAR(axis[0]->Points[1].X, 100, kPixelTol);
    EXPECT_NEAR(axis[0]->Points[1].Y, 50, kPixelTol);

    // Eleven major ticks evenly from the top row 348 down to row 50, each
    // a short horizontal line across x = 100.
    const auto major = StrokesOf(p, StrokeKind::MajorTick);
    ASSERT_EQ(major.size(), 11U) << c.gmin;
    for (std::size_t i = 0; i < major.size(); ++i) {
      // The window is 298 rows high and has ten intervals, so ticks lie 29.8 rows apart: tick 0 is
      // on row 348, tick 1 on 318.2 and tick 10 on 50.
      const double row = 348.0 - 29.8 * static_cast<double>(i);
      EXPECT_NEAR(major[i]->Points[0].Y, row, 1e-4) << c.gmin << " tick " << i;
      EXPECT_NEAR(major[i]->Points[1].Y, row, 1e-4);
      EXPECT_NEAR(major[i]->Points[0].X, 100 - PlotKit::kMajorTickHalf, kPixelTol);
      EXPECT_NEAR(major[i]->Points[1].X, 100 + PlotKit::kMajorTickHalf, kPixelTol);
    }
    // One minor tick halfway inside each of the ten intervals.
    const auto minor = StrokesOf(p, StrokeKind::MinorTick);
    ASSERT_EQ(minor.size(), 10U);
    for (std::size_t i = 0; i < minor.size(); ++i) {
      // Halfway between two major ticks, so the first one is at 348 - 14.9 = 333.1.
      EXPECT_NEAR(minor[i]->Points[0].Y, 348.0 - 29.8 * (static_cast<double>(i) + 0.5), 1e-4);
    }

    // Numbers left of the axis, right-aligned, centred on their tick's
    // height (the top one kept on the screen).
    const auto numbers = Numbers(p);
    // The loop uses one index for both lists, so it may run only when their sizes agree.
    ASSERT_EQ(numbers.size(), c.labels.size());
    for (std::size_t i = 0; i < numbers.size(); ++i) {
      const TextItem& t = *numbers[i];
      EXPECT_EQ(t.Text, c.labels[i]) << c.gmin;
      // At is the text's lower left corner, so the right edge is found by adding one cell width
      // per character. The two checks below put that edge left of the tick's end, by less than one
      // cell, whatever the length of the number.
      const double right = t.At.X + kCellWidth * static_cast<double>(t.Text.size());
      EXPECT_LT(right, 100 - PlotKit::kMajorTickHalf) << t.Text;
      EXPECT_GT(right, 100 - PlotKit::kMajorTickHalf - kCellWidth) << t.Text;
      const double row = 348.0 - 29.8 * static_cast<double>(i);
      // Centring puts the lower edge half a cell below the tick. For the top tick that would push
      // the upper edge past the screen, so that number is lowered until its upper edge meets the
      // top of the screen.
      const double expectY = i == 0 ? kScreenHeight - kCellHeight : row - kCellHeight / 2.0;
      EXPECT_NEAR(t.At.Y, expectY, 1e-4) << t.Text;
    }
  }
}

TEST(PlotKitTest, XAxisTicksAndNumbersOfTheAngleScale) {
  Kit k;
  int iopt = 0;
  k.kit.QPLOT(100, 700, 50, 348, 0, 180, -30, 0, 0, -30, iopt, 1, 1);
  // From 0 to 180 in steps of 20 makes nine intervals, hence ten major ticks and numbers and nine
  // minor ticks. The final 0 asks for no decimals, which gives "20" and not "20.0".
  k.kit.XAxis(0, 180, 20, 1, -1, 0);
  const Picture& p = k.kit.picture();
  const auto major = StrokesOf(p, StrokeKind::MajorTick);
  const auto minor = StrokesOf(p, StrokeKind::MinorTick);
  const auto numbers = Numbers(p);
  ASSERT_EQ(major.size(), 10U);
  ASSERT_EQ(minor.size(), 9U);
  ASSERT_EQ(numbers.size(), 10U);
  for (std::size_t i = 0; i < 10; ++i) {
    // Nine intervals share 600 columns, about 66.67 each, so the number 20 belongs at column
    // 166.67.
    const double col = 100.0 + 600.0 / 9.0 * static_cast<double>(i);
    EXPECT_NEAR(major[i]->Points[0].X, col, 1e-9);
    EXPECT_NEAR(major[i]->Points[0].Y, 50 - PlotKit::kMajorTickHalf, kPixelTol);
    EXPECT_NEAR(major[i]->Points[1].Y, 50 + PlotKit::kMajorTickHalf, kPixelTol);
    const std::string label = std::to_string(20 * i);
    EXPECT_EQ(numbers[i]->Text, label);
    // Centred below the tick, wholly below the axis and its ticks.
    const double centre = numbers[i]->At.X + kCellWidth * static_cast<double>(label.size()) / 2;
    EXPECT_NEAR(centre, col, 1e-9);
    EXPECT_LE(numbers[i]->At.Y + kCellHeight, 50 - PlotKit::kMajorTickHalf);
  }
  for (std::size_t i = 0; i < 9; ++i) {
    EXPECT_NEAR(minor[i]->Points[0].X, 100.0 + 600.0 / 9.0 * (static_cast<double>(i) + 0.5), 1e-9);
  }
}

struct TickCountCase {
  const char* what;
  float from, to, step;
  int minor;
  // In these cases 0 leaves the numbers out and -1 writes one at each major tick.
  int numberSwitch;
  std::size_t major, minorCount, numbers;
};

// Major ticks start at `from` and stop at the last whole step, with the minor ticks only between
// two major ones. From 0 to 12 by 5 gives ticks at 0, 5 and 10 and minor ticks at 2.5 and 7.5,
// with nothing in the remaining piece. The axis line is drawn in each case, even when the step
// allows no ticks.
TEST(PlotKitTest, TickCountsFollowStepMinorTicksAndNumberSwitch) {
  const TickCountCase cases[] = {
      {"polar axis, no numbers", -30, 30, 5, 1, 0, 13, 12, 0},
      {"two minor ticks", 0, 10, 5, 2, -1, 3, 4, 3},
      {"no minor ticks", 0, 10, 5, 0, -1, 3, 0, 3},
      {"step with the wrong sign runs towards `to`", 0, 10, -5, 1, -1, 3, 2, 3},
      {"span not a whole number of steps", 0, 12, 5, 1, -1, 3, 2, 3},
      {"zero step: the line alone", 0, 10, 0, 1, -1, 0, 0, 0},
      {"step too fine to see: the line alone", 0, 10, 1e-5F, 1, -1, 0, 0, 0},
  };
  for (const TickCountCase& c : cases) {
    Kit k;
    int iopt = 0;
    // Ten columns per unit: the step of 1e-5 would be a ten-thousandth of a pixel and would make a
    // million ticks over the axis, which is why the kit is expected to drop them.
    k.kit.QPLOT(0, 600, 0, 300, -30, 30, -30, 30, 0, 0, iopt, 1, 1);
    k.kit.XAxis(c.from, c.to, c.step, c.minor, c.numberSwitch, 0);
    const Picture& p = k.kit.picture();
    EXPECT_EQ(StrokesOf(p, StrokeKind::AxisLine).size(), 1U) << c.what;
    EXPECT_EQ(StrokesOf(p, StrokeKind::MajorTick).size(), c.major) << c.what;
    EXPECT_EQ(StrokesOf(p, StrokeKind::MinorTick).size(), c.minorCount) << c.what;
    EXPECT_EQ(Numbers(p).size(), c.numbers) << c.what;
  }
}

TEST(PlotKitTest, AxesPassThroughTheCrossingPoint) {
  Kit k;
  int iopt = 0;
  // The axes cross at (10, -15), away from the window's centre and corners, so an axis drawn
  // through either of those would be noticed. Column 447 is 99 + 522 * 40 / 60 and row 87 is 348 *
  // 15 / 60.
  k.kit.QPLOT(99, 621, 0, 348, -30, 30, -30, 30, 10, -15, iopt, 1, 1);
  k.kit.XAxis(-30, 30, 5, 1, 0, 0);
  k.kit.YAxis(-30, 30, 5, 1, 0, 0);
  // Strokes keep the order of the calls, so the x axis is at index 0 and the y axis at index 1.
  const auto axes = StrokesOf(k.kit.picture(), StrokeKind::AxisLine);
  ASSERT_EQ(axes.size(), 2U);
  // horizontal at y = -15 (row 87) from column 99 to 621
  EXPECT_NEAR(axes[0]->Points[0].Y, 87, kPixelTol);
  EXPECT_NEAR(axes[0]->Points[1].Y, 87, kPixelTol);
  EXPECT_NEAR(axes[0]->Points[0].X, 99, kPixelTol);
  EXPECT_NEAR(axes[0]->Points[1].X, 621, kPixelTol);
  // vertical at x = 10 (column 447) from row 0 to 348
  EXPECT_NEAR(axes[1]->Points[0].X, 447, kPixelTol);
  EXPECT_NEAR(axes[1]->Points[1].X, 447, kPixelTol);
  EXPECT_NEAR(axes[1]->Points[0].Y, 0, kPixelTol);
  EXPECT_NEAR(axes[1]->Points[1].Y, 348, kPixelTol);
}

// ---- curves and style -----------------------------------------------------

TEST(PlotKitTest, CurveIsAPolylineThroughTheFirstNPointsInOrder) {
  Kit k;
  int iopt = 0;
  k.kit.QPLOT(0, 100, 0, 200, 0, 10, 0, 10, 0, 0, iopt, 1, 1);
  // Set before the curves, because each stroke carries its own style, which is read back from the
  // first curve below.
  k.kit.PlotStyle(0, 3, -2, 3);
  const float x[] = {0, 5, 10, 7};
  const float y[] = {10, 0, 5, 7};
  // The count of 3 leaves out the fourth point (7, 7). The first argument chooses between joined
  // points (1) and separate ones (0), and the second curve takes all four.
  k.kit.PlotCurve(1, 3, x, y);
  k.kit.PlotCurve(0, 4, x, y);
  const auto curves = k.kit.picture().Curves();
  ASSERT_EQ(curves.size(), 2U);
  // One unit is 10 columns in x and 20 rows in y, so (0, 10) becomes (0, 200) and (10, 5) becomes
  // (100, 100).
  const std::vector<std::pair<double, double>> want = {{0, 200}, {50, 0}, {100, 100}};
  ASSERT_EQ(curves[0]->Points.size(), 3U);
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(curves[0]->Points[i].X, want[i].first, kPixelTol);
    EXPECT_NEAR(curves[0]->Points[i].Y, want[i].second, kPixelTol);
  }
  EXPECT_TRUE(curves[0]->Connected);
  EXPECT_EQ(curves[0]->SizeCode, 3);
  EXPECT_EQ(curves[0]->LineType, 0);
  EXPECT_EQ(curves[0]->Marker, -2);
  EXPECT_FALSE(curves[1]->Connected);
  EXPECT_EQ(curves[1]->Points.size(), 4U);
}

// ---- texts ----------------------------------------------------------------

struct TextCase {
  const char* what;
  bool cell;
  int count;
  const char* text;
  // Cells are 9 pixels wide and 14 high, counted from the lower left, so column 65, row 22 is the
  // pixel (585, 308).
  int a, b;  // x, y pixels or column, row
  int direction;
  std::string drawn;
  double x, y;
  TextDirection dir;
};

// The count alone decides the length of the drawn text: a longer text is cut, a shorter one is
// filled up with blanks, and blanks inside the count are kept.
TEST(PlotKitTest, TextsDrawExactlyTheirCountAtTheirPosition) {
  const TextCase cases[] = {
      {"pixel, rightward", false, 13, "Angle Degrees       ", 250, 10, 0, "Angle Degrees", 250, 10,
       TextDirection::Rightward},
      {"pixel, downward", false, 7, "Gain dB             ", 30, 250, -1, "Gain dB", 30, 250,
       TextDirection::Downward},
      {"count keeps trailing blanks", false, 3, "-5                  ", 367, 315, 0, "-5 ", 367,
       315, TextDirection::Rightward},
      {"count cuts a longer text", false, 12, "a-long-file-name.yag", 400, 324, 0, "a-long-file-",
       400, 324, TextDirection::Rightward},
      {"a short text is padded with blanks", false, 5, "ab", 0, 0, 0, "ab   ", 0, 0,
       TextDirection::Rightward},
      {"cell: column 65, row 22", true, 9, "E - PLANE           ", 65, 22, 0, "E - PLANE", 585, 308,
       TextDirection::Rightward},
      {"cell: column 2, row 0", true, 13, "In Free Space       ", 2, 0, 0, "In Free Space", 18, 0,
       TextDirection::Rightward},
  };
  for (const TextCase& c : cases) {
    Kit k;
    if (c.cell) {
      // DrawTextCell takes no direction, so the direction of a cell case is not used and the text
      // is expected to run rightward.
      k.kit.DrawTextCell(c.count, c.text, 1, c.a, c.b);
    } else {
      k.kit.DrawTextAt(c.count, c.text, 3, c.a, c.b, c.direction);
    }
    ASSERT_EQ(k.kit.picture().Texts.size(), 1U) << c.what;
    const TextItem& t = k.kit.picture().Texts[0];
    EXPECT_EQ(t.Text, c.drawn) << c.what;
    // Exact comparison is fine here, since the positions are whole pixels, which a double holds
    // without rounding.
    EXPECT_EQ(t.At.X, c.x) << c.what;
    EXPECT_EQ(t.At.Y, c.y) << c.what;
    EXPECT_EQ(t.Direction, c.dir) << c.what;
    // Keeps captions out of what Numbers returns, and so out of the counts in the axis tests.
    EXPECT_FALSE(t.AxisNumber);
  }
}

TEST(PlotKitTest, DownwardTextStepsOneCellPerCharacter) {
  Kit k;
  k.kit.DrawTextAt(7, "Gain dB", 3, 30, 250, -1);
  const TextItem& t = k.kit.picture().Texts.at(0);
  for (std::size_t i = 0; i < t.Text.size(); ++i) {
    EXPECT_EQ(t.CellOf(i).X, 30);
    // Rows grow upward, so going down the text subtracts: the seventh letter sits at 250 - 14 * 6
    // = 166.
    EXPECT_EQ(t.CellOf(i).Y, 250 - 14 * static_cast<double>(i));
  }
  Kit r;
  r.kit.DrawTextAt(3, "abc", 3, 30, 250, 0);
  // Rightward text moves by the cell width instead: 30 + 2 * 9 = 48, with the row unchanged.
  EXPECT_EQ(r.kit.picture().Texts.at(0).CellOf(2).X, 48);
  EXPECT_EQ(r.kit.picture().Texts.at(0).CellOf(2).Y, 250);
}

// Both ways of placing text are covered, one with zero and the other with a negative count. Not
// even an empty text item may be recorded.
TEST(PlotKitTest, ZeroOrNegativeCountDrawsNothing) {
  Kit k;
  k.kit.DrawTextAt(0, "abc", 3, 0, 0, 0);
  k.kit.DrawTextCell(-1, "abc", 3, 0, 0);
  EXPECT_TRUE(k.kit.picture().Texts.empty());
}

}  // namespace
}  // namespace yagi
