// The analyzer's screen as the plot driver sees it: the text screen of the
// console, or the graphics screen whose picture the plotting kit records.
// Switching to the graphics screen clears the console and starts a new
// picture; when the picture is complete it is saved as PNG and SVG files in
// the working directory, drawn in braille when the output is a terminal, and
// the console says which files were written. Switching back to the text
// screen clears the console and ends the picture.
#pragma once

#include <string>
#include <string_view>

#include "console/console.h"
#include "plots/plot_kit.h"

namespace yagi {

class GraphicsScreen {
 public:
  explicit GraphicsScreen(Console& console);

  // Below 4: the text screen, cleared. 4 or more: the graphics screen,
  // cleared, with an empty picture.
  void SetScreenMode(int mode);
  bool graphics() const { return graphics_; }

  PlotKit& kit() { return kit_; }
  const Picture& picture() const { return kit_.picture(); }

  // The picture is complete: writes stem.png and stem.svg, shows the
  // picture at a terminal and announces each file written (or not written).
  void ShowPicture(std::string_view stem);

 private:
  Console& console_;
  PlotKit kit_;
  bool graphics_ = false;
};

// Rows of the terminal kept below the braille picture for the file
// announcements and the line the user ends with Enter.
inline constexpr int kRowsBelowPicture = 3;

}  // namespace yagi
