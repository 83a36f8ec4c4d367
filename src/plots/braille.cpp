#include "plots/braille.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace yagi {

namespace {

// Bit of dot (column 0..1, row 0..3 from the top) in a braille character.
constexpr std::uint8_t kDotBit[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};

class DotGrid {
 public:
  DotGrid(int columns, int rows)
      : columns_(columns), rows_(rows), cells_(static_cast<std::size_t>(columns * rows), 0) {}

  // Screen pixel coordinates (y upward) to continuous dot coordinates (y
  // downward): pixel centres map to the same place the image files draw them.
  void ToDots(PixelPoint p, double& u, double& v) const {
    const double x = std::clamp(p.X, 0.0, kScreenWidth - 1.0) + 0.5;
    const double y = (kScreenHeight - 1.0 - std::clamp(p.Y, 0.0, kScreenHeight - 1.0)) + 0.5;
    u = x * (2.0 * columns_) / kScreenWidth;
    v = y * (4.0 * rows_) / kScreenHeight;
  }

  void Set(double u, double v) {
    const int du = std::clamp(static_cast<int>(std::floor(u)), 0, 2 * columns_ - 1);
    const int dv = std::clamp(static_cast<int>(std::floor(v)), 0, 4 * rows_ - 1);
    cells_[static_cast<std::size_t>((dv / 4) * columns_ + du / 2)] |= kDotBit[dv % 4][du % 2];
  }

  void Line(PixelPoint a, PixelPoint b) {
    double u0 = 0.0, v0 = 0.0, u1 = 0.0, v1 = 0.0;
    ToDots(a, u0, v0);
    ToDots(b, u1, v1);
    // One sample per dot along the longer direction, so that the line has
    // no gaps at any terminal size.
    const int steps =
        std::max(1, static_cast<int>(std::ceil(std::max(std::fabs(u1 - u0), std::fabs(v1 - v0)))));
    for (int i = 0; i <= steps; ++i) {
      const double t = static_cast<double>(i) / steps;
      Set(u0 + (u1 - u0) * t, v0 + (v1 - v0) * t);
    }
  }

  void Dot(PixelPoint p) {
    double u = 0.0, v = 0.0;
    ToDots(p, u, v);
    Set(u, v);
  }

  std::uint8_t At(int column, int row) const {
    return cells_[static_cast<std::size_t>(row * columns_ + column)];
  }

 private:
  int columns_;
  int rows_;
  std::vector<std::uint8_t> cells_;
};

void AppendBraille(std::string& out, std::uint8_t bits) {
  // U+2800 + bits, three bytes in UTF-8: 1110'0010 10'1000bb 10'bbbbbb.
  const unsigned code = 0x2800U + bits;
  out.push_back(static_cast<char>(0xE0U | (code >> 12U)));
  out.push_back(static_cast<char>(0x80U | ((code >> 6U) & 0x3FU)));
  out.push_back(static_cast<char>(0x80U | (code & 0x3FU)));
}

}  // namespace

BrailleArea FitBrailleArea(int columns, int rows) {
  constexpr double kCellTallness = 2.0;  // a terminal cell's height over its width
  const double columnsPerRow = kScreenWidth / (kScreenHeight * kPixelAspect) * kCellTallness;
  columns = std::max(columns, 1);
  rows = std::max(rows, 1);
  const int wide = static_cast<int>(std::lround(rows * columnsPerRow));
  if (wide <= columns) return BrailleArea{std::max(wide, 1), rows};
  const int high = static_cast<int>(std::lround(columns / columnsPerRow));
  return BrailleArea{columns, std::max(high, 1)};
}

std::vector<std::string> RenderBraille(const Picture& picture, int columns, int rows,
                                       int lineColumns) {
  columns = std::max(columns, 1);
  rows = std::max(rows, 1);
  lineColumns = std::max(lineColumns, columns);
  DotGrid grid(columns, rows);
  for (const Stroke& s : picture.Strokes) {
    if (s.Points.size() == 1 || !s.Connected) {
      for (const PixelPoint& p : s.Points) grid.Dot(p);
      continue;
    }
    for (std::size_t i = 1; i < s.Points.size(); ++i) grid.Line(s.Points[i - 1], s.Points[i]);
  }

  // Text characters overwrite the dots of their cell; blanks leave them.
  // On a terminal with fewer rows than the screen has text rows, labels a
  // cell row apart on the screen can fall into one terminal row; such a
  // text moves on by a row (a column for downward text) until it is clear
  // of the texts placed before it, so that every label stays readable.
  std::vector<char> letters(static_cast<std::size_t>(lineColumns * rows), '\0');
  constexpr int kMaxShifts = 3;
  for (const TextItem& t : picture.Texts) {
    struct Placed {
      int Col, Row;
      char Letter;
    };
    // The text starts in the terminal cell where its first glyph's centre
    // falls and goes on one terminal cell per character, so that a label
    // reads as one word at any terminal width.
    const double cx = t.At.X + kCellWidth / 2.0;
    const double cy = kScreenHeight - (t.At.Y + kCellHeight / 2.0);
    int col0 = static_cast<int>(std::floor(cx * columns / kScreenWidth));
    const int row0 = static_cast<int>(std::floor(cy * rows / kScreenHeight));
    const bool downward = t.Direction == TextDirection::Downward;
    if (t.AxisNumber && !downward) {
      // An axis number stands centred where it stood on the screen: where a
      // terminal cell is wider than a screen cell, a number right-aligned
      // beside a vertical axis then still ends short of the axis.
      const double length = static_cast<double>(t.Text.size());
      const double mid = (t.At.X + length * kCellWidth / 2.0) * columns / kScreenWidth;
      col0 = std::max(0, static_cast<int>(std::floor(mid - length / 2.0 + 0.5)));
    }
    // A label near the right edge, wider in terminal cells than on the
    // screen, ends in the last column rather than losing its end.
    const int span = downward ? 1 : static_cast<int>(t.Text.size());
    if (col0 + span > lineColumns) col0 = std::max(0, lineColumns - span);
    std::vector<Placed> cells;
    for (std::size_t i = 0; i < t.Text.size(); ++i) {
      char c = t.Text[i];
      if (c == ' ') continue;
      if (c < 0x21 || c > 0x7E) c = '?';
      const int step = static_cast<int>(i);
      cells.push_back({col0 + (downward ? 0 : step), row0 + (downward ? step : 0), c});
    }
    auto at = [&](const Placed& p, int shift) -> char& {
      const int col = std::clamp(p.Col + (downward ? shift : 0), 0, lineColumns - 1);
      const int row = std::clamp(p.Row + (downward ? 0 : shift), 0, rows - 1);
      return letters[static_cast<std::size_t>(row * lineColumns + col)];
    };
    auto clear = [&](int shift) {
      return std::none_of(cells.begin(), cells.end(),
                          [&](const Placed& p) { return at(p, shift) != '\0'; });
    };
    int shift = 0;
    while (shift < kMaxShifts && !clear(shift)) ++shift;
    if (!clear(shift)) shift = 0;
    for (const Placed& p : cells) at(p, shift) = p.Letter;
  }

  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(rows));
  for (int r = 0; r < rows; ++r) {
    std::string line;
    std::size_t keep = 0;  // bytes up to the last non-blank cell
    for (int c = 0; c < lineColumns; ++c) {
      const char letter = letters[static_cast<std::size_t>(r * lineColumns + c)];
      const std::uint8_t bits = c < columns ? grid.At(c, r) : 0;
      if (letter != '\0') {
        line.push_back(letter);
      } else if (bits != 0) {
        AppendBraille(line, bits);
      } else {
        line.push_back(' ');
        continue;
      }
      keep = line.size();
    }
    line.resize(keep);
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace yagi
