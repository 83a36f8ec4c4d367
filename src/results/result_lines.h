// The result lines of one analysis as console or printer records, and the
// pattern block a sweep appends to the pattern file for every frequency.
#pragma once

#include <array>
#include <ostream>
#include <string>
#include <string_view>

namespace yagi {

// "Freq. = ... MHz   For.Gain = ... dBi   F/B Ratio = ... dB"
std::string ResultLine1(float freqMhz, float forwardGain, float frontBack);
// "Zin = R + jX Ohms": " + j" for a positive reactance, " - j" and the
// magnitude otherwise (a reactance of exactly 0 included).
std::string ResultLine2(float feedR, float feedX);
// "VSWR = ..."
std::string ResultLine3(float vswr);

// The angle shown for table row `index` (0-based): the direction it holds,
// in whole degrees from forward. Plots draw the row at the same angle.
inline int PatternAngle(int index) { return index; }

// The label, the result lines, the heads and 90 rows of the field pattern in
// 2-degree steps (directions 1, 3, ..., 179 degrees), in dB relative to the
// forward field. Lines end in CR LF; `line3` is empty when no gamma match
// exists.
void WritePatternBlock(std::ostream& file, std::string_view label, const std::string& line1,
                       const std::string& line2, const std::string& line3,
                       const std::array<float, 180>& ePlaneDb,
                       const std::array<float, 180>& hPlaneDb);

}  // namespace yagi
