// The beam's site as the faces take it from text: --height with a unit
// (12m, 40ft) or in wavelengths (0.75wl), --ground NAME or EPS,SIGMA. One
// reading for both programs' command lines and the page's query, each
// message naming the option or parameter the text was given as.
#pragma once

#include <string_view>

#include "fullwave/ground.h"
#include "study/beam_site.h"

namespace yagi {

// A length as ParseLengthOption reads it (a bare number inches), or a
// number followed by "wl". Throws BadOptionValue naming `option`.
HeightText ParseHeightOption(std::string_view option, std::string_view text);

// A named ground (model_choice.h's NamedGrounds, any case) or two numbers
// EPS,SIGMA (a real ground; its constants are checked by the model, which
// refuses a permittivity below 1 and a negative conductivity). Throws
// BadOptionValue naming `option` for text that is neither.
GroundPlane ParseGroundOption(std::string_view option, std::string_view text);

}  // namespace yagi
