// The picture in the terminal: braille dots where the lines are, texts as
// plain characters in their cells, at any terminal size.
#include "plots/braille.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "plots/pattern_plots.h"
#include "plots/plot_kit.h"

namespace yagi {
namespace {

// The UTF-8 bytes of braille character U+2800 + bits.
std::string Braille(unsigned bits) {
  const unsigned code = 0x2800U + bits;
  std::string s;
  s.push_back(static_cast<char>(0xE0U | (code >> 12U)));
  s.push_back(static_cast<char>(0x80U | ((code >> 6U) & 0x3FU)));
  s.push_back(static_cast<char>(0x80U | (code & 0x3FU)));
  return s;
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

Stroke Line(PixelPoint a, PixelPoint b) {
  Stroke s;
  s.Points = {a, b};
  return s;
}

TextItem Text(std::string text, double x, double y, TextDirection d = TextDirection::Rightward) {
  TextItem t;
  t.Text = std::move(text);
  t.At = {x, y};
  t.Direction = d;
  return t;
}

TEST(BrailleTest, EmptyPictureGivesOneEmptyLinePerRow) {
  const auto lines = RenderBraille(Picture{}, 80, 24);
  ASSERT_EQ(lines.size(), 24U);
  for (const std::string& l : lines) EXPECT_EQ(l, "");
}

TEST(BrailleTest, EdgeLinesFillTheOuterDotsOfTheEdgeCells) {
  // Bottom row and left column of the screen at 80 x 24: 160 x 96 dots.
  Picture p;
  p.Strokes.push_back(Line({0, 0}, {719, 0}));
  p.Strokes.push_back(Line({0, 0}, {0, 347}));
  const auto lines = RenderBraille(p, 80, 24);
  ASSERT_EQ(lines.size(), 24U);
  // left dot column of a cell: dots 1, 2, 3, 7; bottom dot row: 7, 8
  for (int r = 0; r < 23; ++r) EXPECT_EQ(lines[static_cast<std::size_t>(r)], Braille(0x47)) << r;
  EXPECT_EQ(lines[23], Braille(0x47 | 0xC0) + Repeat(Braille(0xC0), 79));
}

TEST(BrailleTest, PointsOnTheTopEdgeLandOnTheTopRow) {
  // The 0 dB forward point of a plot lies on pixel row 348, one past the last.
  Picture p;
  Stroke s;
  s.Points = {{360, 348}};
  s.Connected = false;
  p.Strokes.push_back(s);
  const auto lines = RenderBraille(p, 80, 24);
  // column 360 is dot 80: the left dot of cell 40; the top dot row.
  EXPECT_EQ(lines[0], std::string(40, ' ') + Braille(0x01));
}

TEST(BrailleTest, DiagonalHasNoGapsAtAnySize) {
  Picture p;
  p.Strokes.push_back(Line({0, 0}, {719, 347}));
  for (const auto& [cols, rows] : {std::pair{80, 24}, std::pair{132, 43}, std::pair{40, 10}}) {
    const auto lines = RenderBraille(p, cols, rows);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(rows));
    // Every row holds some dots of the diagonal.
    for (const std::string& l : lines) EXPECT_FALSE(l.empty()) << cols << "x" << rows;
  }
}

TEST(BrailleTest, TextsShowAsCharactersInTheirCellsOverTheDots) {
  Picture p;
  p.Strokes.push_back(Line({0, 77}, {719, 77}));  // through the text's row
  // cell column 10, row 5 of the screen: pixel (90, 70)
  p.Texts.push_back(Text("AB C", 90, 70));
  // downward from pixel (0, 340): rows 0, 1, 2 of an 80 x 24 terminal
  p.Texts.push_back(Text("xyz", 0, 334, TextDirection::Downward));
  // bytes that would move the cursor or break a character apart
  p.Texts.push_back(Text("\x1b\xc3", 702, 0));
  const auto lines = RenderBraille(p, 80, 24);
  // The text row: dots everywhere except where characters stand; the blank
  // of "AB C" leaves the dots.
  const std::string& row = lines[18];
  const std::string dot = lines[18].substr(0, 3);
  EXPECT_EQ(row, Repeat(dot, 10) + "AB" + dot + "C" + Repeat(dot, 66));
  EXPECT_EQ(lines[0], "x");
  EXPECT_EQ(lines[1], "y");
  EXPECT_EQ(lines[2], "z");
  EXPECT_EQ(lines[23], std::string(78, ' ') + "??");
}

TEST(BrailleTest, LabelsThatShareATerminalRowMoveOnUntilClear) {
  // The rectangular plot's label block, 16 pixels apart, on 21 rows (16.6
  // pixels each): without care the file name and the title share a row.
  Picture p;
  p.Texts.push_back(Text("3el20m.yag  ", 400, 324));
  p.Texts.push_back(Text("E - PLANE", 400, 308));
  p.Texts.push_back(Text(" 14.174 MHz ", 400, 292));
  // downward text moves a column instead
  p.Texts.push_back(Text("ab", 90, 200, TextDirection::Downward));
  p.Texts.push_back(Text("cd", 90, 200, TextDirection::Downward));
  const auto lines = RenderBraille(p, 80, 21);
  const std::string pad(44, ' ');
  EXPECT_EQ(lines[1], pad + "3el20m.yag");
  EXPECT_EQ(lines[2], pad + "E - PLANE");
  EXPECT_EQ(lines[3], pad + " 14.174 MHz");
  // with rows to spare every label stays where it falls
  const auto roomy = RenderBraille(p, 80, 48);
  EXPECT_EQ(roomy[2], pad + "3el20m.yag");
  EXPECT_EQ(roomy[4], pad + "E - PLANE");
  // "ab" at column 10 and "cd" beside it, rows 8 and 9 of 21
  EXPECT_EQ(lines[8], std::string(10, ' ') + "ac");
  EXPECT_EQ(lines[9], std::string(10, ' ') + "bd");
}

TEST(BrailleTest, LabelsStayWholeWordsAtAnyWidth) {
  // On a wide terminal a 9-pixel cell is more than one character: the
  // label's characters still stand side by side from its first cell.
  Picture p;
  p.Texts.push_back(Text("H - PLANE", 18, 308));
  p.Texts.push_back(Text("Gain dB", 30, 250, TextDirection::Downward));
  const auto wide = RenderBraille(p, 160, 24);
  // first glyph centre x 22.5 -> column 5; y 315 -> row 2
  EXPECT_EQ(wide[2], std::string(5, ' ') + "H - PLANE");
  // downward: one row per character from row 6 (centre y 257)
  for (std::size_t i = 0; i < 7; ++i) {
    if (i == 4) continue;  // the blank
    EXPECT_EQ(wide[6 + i], std::string(7, ' ') + "Gain dB"[i]) << i;
  }
  const auto narrow = RenderBraille(p, 40, 24);
  EXPECT_EQ(narrow[2], std::string(1, ' ') + "H - PLANE");
}

TEST(BrailleTest, TheScreenStretchesOverTheTerminal) {
  // A vertical line at the screen's middle column lands in the middle
  // terminal column whatever the size.
  Picture p;
  p.Strokes.push_back(Line({360, 0}, {360, 347}));
  for (int cols : {40, 80, 200}) {
    const auto lines = RenderBraille(p, cols, 12);
    ASSERT_EQ(lines.size(), 12U);
    EXPECT_EQ(lines[5], std::string(static_cast<std::size_t>(cols / 2), ' ') + Braille(0x47))
        << cols;
  }
}

TEST(BrailleTest, TheAreaKeepsTheScreensAspect) {
  // Cells twice as tall as wide: 720 columns of square pixels by 348 rows
  // 1.5 times as tall take 2.76 columns per row.
  struct Case {
    int Columns, Rows;
    int WantColumns, WantRows;
  };
  const Case cases[] = {
      {80, 21, 58, 21},    // a standard terminal: the rows limit
      {200, 50, 138, 50},  // a large one
      {50, 30, 50, 18},    // a narrow one: the columns limit
      {58, 21, 58, 21},    // exactly the shape
      {1, 1, 1, 1},        // never less than one cell
  };
  for (const Case& c : cases) {
    const BrailleArea a = FitBrailleArea(c.Columns, c.Rows);
    EXPECT_EQ(a.Columns, c.WantColumns) << c.Columns << "x" << c.Rows;
    EXPECT_EQ(a.Rows, c.WantRows) << c.Columns << "x" << c.Rows;
  }
}

// The dots of rendered lines as a grid, (dot column, dot row) set or not;
// text characters hold no dots.
std::vector<std::vector<bool>> Dots(const std::vector<std::string>& lines, int columns) {
  std::vector<std::vector<bool>> grid(lines.size() * 4,
                                      std::vector<bool>(static_cast<std::size_t>(2 * columns)));
  const unsigned bitOf[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};
  for (std::size_t r = 0; r < lines.size(); ++r) {
    const std::string& l = lines[r];
    std::size_t cell = 0;
    for (std::size_t i = 0; i < l.size(); ++cell) {
      const auto lead = static_cast<unsigned char>(l[i]);
      if (lead != 0xE2) {
        ++i;
        continue;
      }
      const unsigned bits = ((static_cast<unsigned char>(l[i + 1]) & 0x03U) << 6U) |
                            (static_cast<unsigned char>(l[i + 2]) & 0x3FU);
      for (int dr = 0; dr < 4; ++dr) {
        for (int dc = 0; dc < 2; ++dc) {
          if ((bits & bitOf[dr][dc]) != 0 && cell < static_cast<std::size_t>(columns)) {
            grid[r * 4 + static_cast<std::size_t>(dr)][cell * 2 + static_cast<std::size_t>(dc)] =
                true;
          }
        }
      }
      i += 3;
    }
  }
  return grid;
}

TEST(BrailleTest, PolarRingsComeOutRoundOnTheFittedArea) {
  // Every direction 60 dB down: only the rings, the axes and the labels.
  std::array<float, 180> deep{};
  deep.fill(60.0F);
  PlotKit kit([](std::string_view) {});
  kit.StartPicture();
  const PlotInputs in{deep, deep, "3el-20m.yag", 7.6F, 14.174F, 32.7F};
  DrawPolarPlot(kit, in, BuildPlotLabels(in.PresentFreq, in.ForwardGain, in.FrontBack));
  for (const auto& [cols, rows] : {std::pair{80, 21}, std::pair{200, 50}, std::pair{60, 40}}) {
    const BrailleArea area = FitBrailleArea(cols, rows);
    const auto lines = RenderBraille(kit.picture(), area.Columns, area.Rows, cols);
    const auto grid = Dots(lines, area.Columns);
    // The outer ring is the widest and tallest thing drawn in dots (the
    // axes end on it): its width in dots equals its height.
    int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
    for (std::size_t v = 0; v < grid.size(); ++v) {
      for (std::size_t u = 0; u < grid[v].size(); ++u) {
        if (!grid[v][u]) continue;
        left = std::min(left, static_cast<int>(u));
        right = std::max(right, static_cast<int>(u));
        top = std::min(top, static_cast<int>(v));
        bottom = std::max(bottom, static_cast<int>(v));
      }
    }
    EXPECT_NEAR(right - left, bottom - top, 2) << cols << "x" << rows;
    EXPECT_GT(bottom - top, 3 * area.Rows);  // nearly the whole height
  }
}

TEST(BrailleTest, AxisNumbersStayCentredWhereTheyStoodAndClearOfTheAxis) {
  // The rectangular plot's y axis at column 100 and its number "-12.0"
  // right-aligned 9 pixels left of it (x 46..91); "100" centred under a tick
  // at x 433 of an x axis. On 58 columns a cell is 12.4 pixels: the axis
  // falls in column 8.
  Picture p;
  p.Strokes.push_back(Line({100, 0}, {100, 347}));
  TextItem y = Text("-12.0", 46, 160);
  y.AxisNumber = true;
  TextItem x = Text("100", 433 - 13.5, 30);
  x.AxisNumber = true;
  p.Texts.push_back(y);
  p.Texts.push_back(x);
  const auto lines = RenderBraille(p, 58, 21);
  // centre x 68.5 -> 5.5 cells: "-12.0" in columns 3..7 of row 10, the axis
  // dots in column 8
  EXPECT_EQ(lines[10].substr(0, 8), "   -12.0");
  EXPECT_EQ(lines[10].substr(8, 3), lines[0].substr(8, 3));
  // centre x 433 -> 34.9 cells: "100" in columns 33..35 (first-glyph
  // anchoring would start it at column 35)
  EXPECT_EQ(lines[18].substr(8 + 3 + 24, 3), "100");
}

TEST(BrailleTest, LabelsRunOnRightOfThePictureAndStopAtTheLineEnd) {
  // A label starting at the right edge: beside a narrower picture it runs
  // on into the free columns; with no room it ends in the last column.
  Picture p;
  p.Texts.push_back(Text("Gain =  7.6 dBi", 567, 56));
  // first glyph centre (571.5, 285) of 720 x 348 -> column 46, row 17 of 58 x 21
  const auto roomy = RenderBraille(p, 58, 21, 80);
  EXPECT_EQ(roomy[17], std::string(46, ' ') + "Gain =  7.6 dBi");
  const auto tight = RenderBraille(p, 58, 21);
  EXPECT_EQ(tight[17], std::string(58 - 15, ' ') + "Gain =  7.6 dBi");
}

}  // namespace
}  // namespace yagi
