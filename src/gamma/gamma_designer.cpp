#include "gamma/gamma_designer.h"

namespace yagi {

// Until the designer is built, say so plainly and leave the record alone.
void DesignGammaMatch(Console& console, float, float, float&, float&, GammaMatch&) {
  console.Line(" ");
  console.Line("          The gamma match designer is not available yet.");
  console.Beep();
  console.ShortPause();
}

}  // namespace yagi
