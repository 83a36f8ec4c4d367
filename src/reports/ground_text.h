// The ground and the height as the command lines take them: --ground NAME
// or EPS,SIGMA, --height with a unit (12m, 40ft) or in wavelengths (0.75wl,
// taken at the design's band centre, which every frequency of a study then
// shares). One reading for both programs' command lines.
#pragma once

#include <string_view>

#include "fullwave/ground.h"

namespace yagi {

// A height as typed: a length (inches inside), or wavelengths.
struct HeightText {
  double Value = 0.0;
  bool Wavelengths = false;
};

// A length as ParseLengthOption reads it (a bare number inches), or a
// number followed by "wl". Throws BadOptionValue naming `option`.
HeightText ParseHeightOption(std::string_view option, std::string_view text);

// The height in metres; wavelengths at `bandCentreMhz`.
double HeightMetres(const HeightText& h, float bandCentreMhz);

// A named ground (model_choice.h's NamedGrounds, any case) or two numbers
// EPS,SIGMA (a real ground; its constants are checked by the model, which
// refuses a permittivity below 1 and a negative conductivity). Throws
// BadOptionValue naming `option` for text that is neither.
GroundPlane ParseGroundOption(std::string_view option, std::string_view text);

}  // namespace yagi
