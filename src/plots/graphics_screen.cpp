#include "plots/graphics_screen.h"

#include <algorithm>
#include <string>

#include "console/records.h"
#include "plots/braille.h"
#include "plots/picture_files.h"

namespace yagi {

GraphicsScreen::GraphicsScreen(Console& console)
    : console_(console), kit_([&console](std::string_view record) { console.Line(record); }) {}

void GraphicsScreen::SetScreenMode(int mode) {
  console_.ClearScreen();
  graphics_ = mode >= 4;
  kit_.StartPicture();
}

void GraphicsScreen::ShowPicture(std::string_view stem) {
  const std::string png = std::string(stem) + ".png";
  const std::string svg = std::string(stem) + ".svg";
  const std::optional<FileFault> pngFault = WritePicturePng(kit_.picture(), png);
  const std::optional<FileFault> svgFault = WritePictureSvg(kit_.picture(), svg);

  if (console_.outputIsTerminal()) {
    const TerminalSize size = console_.terminalSize();
    const int rows = std::max(size.Rows - kRowsBelowPicture, 4);
    const BrailleArea area = FitBrailleArea(size.Columns, rows);
    for (const std::string& line :
         RenderBraille(kit_.picture(), area.Columns, area.Rows, size.Columns)) {
      console_.Raw(line);
    }
  }
  const auto announce = [this](const std::string& name, const std::optional<FileFault>& fault) {
    console_.Line(Indented(
        1, fault ? "Could not write " + name + ": " + fault->Why : "Plot saved in " + name));
  };
  announce(png, pngFault);
  announce(svg, svgFault);
}

}  // namespace yagi
