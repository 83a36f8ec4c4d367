// The settings of a tuning run as the faces take them from text: zandril
// tune's options and the query of the page's Tune. One reading for both, so
// that a value one takes the other takes, and one refused is refused in the
// same words ("--min-fb: \"x\" is not a number"), each naming the option or
// query parameter it was given as. Throws BadOptionValue. dB, MHz, metres.
#pragma once

#include <optional>
#include <string_view>

#include "autotune/tune_problem.h"
#include "design/yagi_design.h"

namespace yagi {

inline constexpr int kMostTunePoints = 50;

// Band points, a whole number from 1 to kMostTunePoints.
int ParseTunePoints(std::string_view option, std::string_view text);

// tips, spacings or both.
TuneVary ParseTuneVary(std::string_view option, std::string_view text);

// The least F/B at every point, dB: any number.
float ParseMinFrontBack(std::string_view option, std::string_view text);

// An SWR of 1 or more, or "none": no ceiling at all, not even the one a run
// sets itself from the start's worst (Cap false).
struct SwrLimit {
  std::optional<float> Max;
  bool Cap = true;
};
SwrLimit ParseMaxSwr(std::string_view option, std::string_view text);

}  // namespace yagi
