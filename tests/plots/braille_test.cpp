// The picture in the terminal: braille dots where the lines are, texts as
// plain characters in their cells, at any terminal size.
#include "plots/braille.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// The label block of a plot starts at pixel column 400: on a narrow
// terminal it runs past the right edge. Such a label is left out whole, not
// cut short or piled into the last column, where "F/B =  32.7 dB" read as
// "F/B =  3B".
TEST(BrailleTest, LabelsPastTheRightEdgeAreLeftOut) {
  Picture p;
  p.Texts.push_back(Text("F/B =  32.7 dB  ", 400, 260));
  p.Texts.push_back(Text("H - PLANE", 18, 308));
  // 20 columns: the F/B label would start in column 11 and needs 14.
  const auto narrow = RenderBraille(p, 20, 10);
  ASSERT_EQ(narrow.size(), 10U);
  EXPECT_EQ(narrow[0], "H - PLANE");
  for (std::size_t r = 1; r < narrow.size(); ++r) EXPECT_EQ(narrow[r], "") << r;
  // 40 columns: it starts in column 22 and fits, trailing blanks aside.
  const auto wide = RenderBraille(p, 40, 10);
  EXPECT_EQ(wide[0], " H - PLANE");
  EXPECT_EQ(wide[2], std::string(22, ' ') + "F/B =  32.7 dB");
}

// A downward label longer than the terminal is high is left out too; it
// moves sideways only, so no shift brings it inside.
TEST(BrailleTest, LabelsPastTheBottomAreLeftOut) {
  Picture p;
  p.Texts.push_back(Text("Gain dB", 30, 250, TextDirection::Downward));
  for (const std::string& line : RenderBraille(p, 80, 6)) EXPECT_EQ(line, "");
  // With room it runs down from row 6.
  const auto tall = RenderBraille(p, 80, 24);
  EXPECT_EQ(tall[6], std::string(3, ' ') + "G");
  EXPECT_EQ(tall[12], std::string(3, ' ') + "B");
}

// Labels at one place move on a row each, as far as three rows; one that
// finds every row taken is left out rather than written over the first.
TEST(BrailleTest, ALabelWithNoClearPlaceIsLeftOut) {
  Picture p;
  for (const char* label : {"A1", "A2", "A3", "A4", "A5"}) p.Texts.push_back(Text(label, 90, 200));
  const auto lines = RenderBraille(p, 80, 24);
  const std::string pad(10, ' ');
  EXPECT_EQ(lines[9], pad + "A1");
  EXPECT_EQ(lines[10], pad + "A2");
  EXPECT_EQ(lines[11], pad + "A3");
  EXPECT_EQ(lines[12], pad + "A4");
  for (const std::string& line : lines) EXPECT_EQ(line.find("A5"), std::string::npos);
}

}  // namespace
}  // namespace yagi
