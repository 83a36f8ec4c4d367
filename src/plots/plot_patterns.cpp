// The pattern plot dialog: the plot-type menu, for a rectangular plot the
// bottom of the scale (Gmin) and the plane, then one picture on the graphics
// screen until the user presses Enter, and the text screen again.
#include "plots/plot_patterns.h"

#include <cmath>
#include <string>

#include "console/records.h"
#include "plots/graphics_screen.h"
#include "plots/pattern_plots.h"

namespace yagi {

namespace {

constexpr int kTextScreen = 2;
constexpr int kGraphicsScreen = 6;

enum class Answer { Taken, Rejected, Bad };

// A menu answer: at end of input the previous answer stands. Below 0 or
// above 2 is rejected with a beep and a cleared screen.
Answer ReadMenuAnswer(Console& console, GraphicsScreen& screen, float& answer) {
  if (console.ReadReal(answer) == ReadStatus::Bad) return Answer::Bad;
  if (answer < 0.0F || answer > 2.0F) {
    console.Beep();
    screen.SetScreenMode(kTextScreen);
    return Answer::Rejected;
  }
  return Answer::Taken;
}

void ErrorPath(Console& console, GraphicsScreen& screen) {
  console.Line(Indented(1, ""));
  console.Line(Indented(10, kCorrectNumber));
  console.Beep();
  console.ShortPause();
  screen.SetScreenMode(kTextScreen);
}

void ShowPlotTypeMenu(Console& console) {
  console.Line(Indented(1, ""));
  console.Line(Indented(30, "Type of Plot"));
  console.Line(Indented(5, "(1) Rectangular Plot"));
  console.Line(Indented(5, "(2) Polar Plot "));
  console.Line(Indented(1, ""));
  console.Prompt(Indented(5, "Choose:  "));
}

void ShowPlaneMenu(Console& console) {
  console.Line(Indented(1, ""));
  console.Line(Indented(25, "Type of Rectangular Plot"));
  console.Line(Indented(5, "(1) H-Plane (Vertical Elevation)"));
  console.Line(Indented(5, "(2) for E-Plane (Azimuth)"));
  console.Line(Indented(1, ""));
  console.Prompt(Indented(5, "Choose:  "));
}

// A bottom of 0 dB or above would leave the y range empty or turn the scale
// upside down; such an answer is treated as a wrong number.
bool UsableGmin(float gmin) { return std::isfinite(gmin) && gmin < 0.0F; }

// The closing steps: the picture is complete, it is saved and shown, and the
// user's Enter (whatever was typed) brings the text screen back.
void ClosePlot(Console& console, GraphicsScreen& screen, const std::string& stem) {
  screen.ShowPicture(stem);
  // The wait has no prompt of its own; the cursor waits on a fresh line
  // below the announcements, so that what is typed stands on a line of its own.
  console.Finish();
  (void)console.ReadLine();
  screen.SetScreenMode(kTextScreen);
}

}  // namespace

void PlotPatterns(Console& console, const PlotInputs& in, PlotDialogState& state) {
  const PlotLabels labels = BuildPlotLabels(in.PresentFreq, in.ForwardGain, in.FrontBack);
  GraphicsScreen screen(console);

  for (;;) {
    ShowPlotTypeMenu(console);
    const Answer type = ReadMenuAnswer(console, screen, state.PlotType);
    if (type == Answer::Bad) {
      ErrorPath(console, screen);
      continue;
    }
    if (type == Answer::Rejected) continue;

    if (state.PlotType == 2.0F) {
      screen.SetScreenMode(kGraphicsScreen);
      DrawPolarPlot(screen.kit(), in, labels);
      ClosePlot(console, screen, PlotFileStem(in.FileName, kPolarKind, in.PresentFreq));
      return;
    }

    console.Line(Indented(1, ""));
    console.Prompt(Indented(5, "Enter Gmin {Try -30 dB}:  "));
    if (console.ReadReal(state.Gmin) == ReadStatus::Bad || !UsableGmin(state.Gmin)) {
      ErrorPath(console, screen);
      continue;
    }

    Answer plane = Answer::Rejected;
    while (plane == Answer::Rejected) {
      ShowPlaneMenu(console);
      plane = ReadMenuAnswer(console, screen, state.Plane);
    }
    if (plane == Answer::Bad) {
      ErrorPath(console, screen);
      continue;
    }

    const PatternPlane which = state.Plane == 2.0F ? PatternPlane::E : PatternPlane::H;
    screen.SetScreenMode(kGraphicsScreen);
    DrawRectangularPlot(screen.kit(), in, labels, which, state.Gmin);
    ClosePlot(console, screen, PlotFileStem(in.FileName, RectangularKind(which), in.PresentFreq));
    return;
  }
}

}  // namespace yagi
