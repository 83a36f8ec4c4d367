// Design of a gamma match section: a rod of diameter d at centre spacing s
// from a driven element of diameter D, shorted to the element at its far end,
// with a series capacitor at the feed end. From one half of the element's
// feed impedance it finds the step-up ratio of the section, the impedance of
// the line formed by rod and element, the rod length and the capacitance that
// present a pure resistance equal to the cable impedance at one frequency.
// Inches, ohms, MHz, pF; 32-bit reals.
#pragma once

namespace yagi {

// What a set of gamma inputs leads to, and where the dialog resumes.
enum class GammaVerdict {
  Designed,       // the section is in the result
  LargerSpacing,  // the rod would touch or overlap the element: ask the spacing again
  OtherRod,       // no section with this rod and spacing: ask the rod diameter again
  OtherCable,     // no cable of this impedance can be matched: ask it again
  NotMatchable,   // the feed itself admits no gamma match (see FeedAdmitsGammaMatch)
};

// The answers and the feed half the section is designed from; the cable and
// rod fields carry the names of the GammaMatch record they come from.
struct GammaInputs {
  float FreqMhz = 0.0F;     // gamma match centre frequency
  float ElementDia = 0.0F;  // D: boom-side tube of the driven element, inches
  float HalfR = 0.0F;       // Rh: resistance of one half of the element, ohms
  float HalfX = 0.0F;       // Xh: reactance of one half of the element, ohms
  float CoaxZ0 = 0.0F;      // Zc: cable impedance, ohms
  float RodDia = 0.0F;      // d, inches
  float RodSpace = 0.0F;    // s: rod centre to element centre, inches
};

// The designed section, named like the GammaMatch record it fills.
struct GammaSection {
  GammaVerdict Verdict = GammaVerdict::NotMatchable;
  // Valid only when Verdict is Designed.
  float StepUp = 0.0F;    // N
  float GammaZ0 = 0.0F;   // ohms
  float GammaLen = 0.0F;  // inches, greater than 0
  float GammaCap = 0.0F;  // pF, greater than 0
};

// Whether a gamma match can be designed at all for this frequency, element
// and feed half: none can for a frequency or an element diameter of 0 or
// less, or for a feed resistance of 0 or less, whatever rod is chosen.
bool FeedAdmitsGammaMatch(float freqMhz, float elementDia, float halfR, float halfX);

// The whole design from the three answers of the dialog.
GammaSection DesignGammaSection(const GammaInputs& in);

}  // namespace yagi
