// VSWR on the feed cable through a gamma match: the driven element's feed
// impedance, seen through the rod section (a shorted line in parallel with
// one stepped-up half of the element) and the series capacitor, compared with
// the cable's characteristic impedance. Ohms, MHz, inches, pF; 32-bit reals.
#pragma once

#include "results/gamma_match.h"

namespace yagi {

// The VSWR given for a match that reflects everything, or that cannot be
// evaluated at all (a zero step-up ratio, capacitance or frequency, a rod of
// zero electrical length). Every computed VSWR is capped here too, so that the
// result is always finite; a 5-wide field shows it as asterisks.
inline constexpr float kVswrTotalReflection = 1.0e6F;

// The impedance Rs + jXs the cable sees at the feed end of `match` (rod
// section and capacitor) at `freqMhz`; false where the match cannot be
// evaluated (a zero step-up ratio, a capacitor without capacitance or a zero
// frequency), which reflects everything. The feed parts are replaced as in
// GammaVswr below.
bool GammaSeenImpedance(float& feedR, float& feedX, float freqMhz, const GammaMatch& match,
                        float& seenR, float& seenX);

// The VSWR on a line of `z0` ohms ending in the impedance seenR + j seenX,
// capped at kVswrTotalReflection (a reflection of 1 or more included). The
// one computation of a VSWR through a match, whatever the match.
float LineVswr(float seenR, float seenX, float z0);

// VSWR through `match` at `freqMhz`: GammaSeenImpedance on the cable of the
// match, LineVswr there. A feed resistance or reactance of
// exactly 0 is replaced by 1e-8 in `feedR` / `feedX` themselves, so that the
// display that follows shows the value the VSWR was computed from.
float GammaVswr(float& feedR, float& feedX, float freqMhz, const GammaMatch& match);

}  // namespace yagi
