// A picture of the monochrome graphics screen as a display list: what the
// plotting kit drew, in the screen's pixel coordinates, so that the same
// picture can be rendered to image files and to the terminal.
//
// The screen is 720 x 348 pixels with the origin at the bottom-left corner
// and y upward. Graphics text sits in cells 9 pixels wide and 14 high; cell
// rows are counted upward from 0, so cell (column c, row r) has its
// bottom-left corner at pixel (9c, 14r). A text's position is the bottom-left
// corner of its first character's cell.
#pragma once

#include <string>
#include <vector>

namespace yagi {

inline constexpr int kScreenWidth = 720;
inline constexpr int kScreenHeight = 348;
inline constexpr int kCellWidth = 9;
inline constexpr int kCellHeight = 14;

// The screen filled a 4:3 tube, so its pixels were taller than wide. The
// plots are laid out for pixels 1.5 times as tall as wide (the polar plot's
// rings span 522 columns and 348 rows), and every picture shown outside the
// screen keeps that aspect: its rings come out round.
inline constexpr double kPixelAspect = 1.5;

struct PixelPoint {
  double X = 0.0;
  double Y = 0.0;
};

// What a stroke belongs to: the axis lines and their ticks come from the
// axis calls, curves from the curve call.
enum class StrokeKind { AxisLine, MajorTick, MinorTick, Curve };

// A polyline through its points in order (two points for a line).
struct Stroke {
  StrokeKind Kind = StrokeKind::Curve;
  std::vector<PixelPoint> Points;
  // Unconnected curve points are drawn as single dots.
  bool Connected = true;
  // The line style in force when it was drawn. Every stroke is rendered as a
  // solid line without point markers (line type 0, marker -2), the only
  // style this system draws; the codes are kept so a reader can tell.
  int LineType = 0;
  int SizeCode = 0;
  int Marker = -2;
};

enum class TextDirection { Rightward, Downward };

struct TextItem {
  std::string Text;  // exactly the characters drawn, blanks included
  PixelPoint At;     // bottom-left corner of the first character's cell
  TextDirection Direction = TextDirection::Rightward;
  int DrawingCode = 0;
  bool AxisNumber = false;  // written by an axis call, not by a text call

  // Bottom-left corner of the cell of character i.
  PixelPoint CellOf(std::size_t i) const {
    const double step = static_cast<double>(i);
    return Direction == TextDirection::Rightward ? PixelPoint{At.X + step * kCellWidth, At.Y}
                                                 : PixelPoint{At.X, At.Y - step * kCellHeight};
  }
};

struct Picture {
  std::vector<Stroke> Strokes;
  std::vector<TextItem> Texts;

  // The curves in the order they were drawn.
  std::vector<const Stroke*> Curves() const {
    std::vector<const Stroke*> out;
    for (const Stroke& s : Strokes) {
      if (s.Kind == StrokeKind::Curve) out.push_back(&s);
    }
    return out;
  }
};

}  // namespace yagi
