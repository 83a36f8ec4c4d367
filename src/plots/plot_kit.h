// The plotting kit: a plot window with linear scales, line style, axes,
// polylines and graphics text on the 720 x 348 graphics screen, recorded into
// a Picture rather than drawn, so that the picture can be rendered afterwards
// on any surface. Plot units are mapped to pixels by the last QPLOT call;
// text positions are pixels or text cells. No call touches a device: the one
// message the kit gives (equal bounds in QPLOT) goes to the text screen
// output the owner passes in.
#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "plots/picture.h"

namespace yagi {

// QPLOT's iopt when a pair of bounds was equal and no window was set.
inline constexpr int kWindowRejected = -2;

class PlotKit {
 public:
  // Receives each record the kit writes on the text screen.
  using TextScreen = std::function<void(std::string_view record)>;

  explicit PlotKit(TextScreen textScreen);

  // A cleared graphics screen: an empty picture, no window, the default
  // style (solid lines, no markers).
  void StartPicture();
  const Picture& picture() const { return picture_; }

  // Maps x from xmin..xmax onto pixel columns icol1..icol2 and y from
  // ymin..ymax onto pixel rows irow1..irow2; the axes cross at (xcross,
  // ycross). iopt 0 gives independent scales, for which yoverx and aspect
  // have no effect; this system asks for nothing else, and any other iopt
  // of 0 or more is taken the same way. Equal bounds in a pair leave no
  // window (nothing in plot units is drawn until a window is set), are
  // reported on the text screen and set iopt to -2.
  void QPLOT(int icol1, int icol2, int irow1, int irow2, float xmin, float xmax, float ymin,
             float ymax, float xcross, float ycross, int& iopt, float yoverx, float aspect);

  // The style of the lines drawn from now on.
  void PlotStyle(int lineType, int sizeCode, int marker, int drawingCode);

  // A horizontal axis through the crossing y (vertical through the crossing
  // x) spanning from..to, a major tick every step from `from` towards `to`,
  // minorTicks ticks evenly inside each step, and with numberSwitch -1 each
  // major tick numbered with `decimals` decimals (0 means no numbers). A
  // step of 0 (or not finite) gives the line alone.
  void XAxis(float from, float to, float step, int minorTicks, int numberSwitch, int decimals);
  void YAxis(float from, float to, float step, int minorTicks, int numberSwitch, int decimals);

  // A polyline through the first n points in order (connect 1), or the
  // points alone (any other connect value).
  void PlotCurve(int connect, int n, std::span<const float> x, std::span<const float> y);

  // The first `count` characters of text (blank-padded when it is shorter)
  // from pixel (x, y): rightward (direction 0) or downward one cell per
  // character (direction -1).
  void DrawTextAt(int count, std::string_view text, int drawingCode, int x, int y, int direction);
  // The first `count` characters drawn rightward from text cell (column, row).
  void DrawTextCell(int count, std::string_view text, int drawingCode, int column, int row);

  // Where a point in plot units lands under the present window; false when
  // no window is set.
  bool Map(float x, float y, PixelPoint& pixel) const;

  // Half lengths of the ticks, pixels, across the axis line.
  static constexpr double kMajorTickHalf = 4.0;
  static constexpr double kMinorTickHalf = 2.0;

 private:
  struct Window {
    double Col1, Col2, Row1, Row2;
    double Xmin, Xmax, Ymin, Ymax;
    double Xcross, Ycross;
  };
  enum class Orientation { Horizontal, Vertical };

  void Axis(Orientation o, float from, float to, float step, int minorTicks, int numberSwitch,
            int decimals);
  void AddStroke(StrokeKind kind, std::vector<PixelPoint> points, bool connected = true);
  void AddText(int count, std::string_view text, int drawingCode, PixelPoint at,
               TextDirection direction, bool axisNumber);

  TextScreen textScreen_;
  Picture picture_;
  bool haveWindow_ = false;
  Window window_{};
  int lineType_ = 0;
  int sizeCode_ = 0;
  int marker_ = -2;
};

}  // namespace yagi
