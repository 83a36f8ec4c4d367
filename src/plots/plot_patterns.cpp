#include "plots/plot_patterns.h"

namespace yagi {

// Until the plot driver is built, say so plainly instead of drawing nothing.
void PlotPatterns(Console& console, const PlotInputs& /*in*/, PlotDialogState& /*state*/) {
  console.Line(" ");
  console.Line("          Plotting is not available yet.");
  console.Beep();
  console.ShortPause();
}

}  // namespace yagi
