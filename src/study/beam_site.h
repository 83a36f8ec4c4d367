// The beam over a ground at a height, as every face asks for it: the height
// as the user typed it (a length, or wavelengths), the ground named or the
// faces' default. The one place where a height in wavelengths becomes
// metres: at the design's band centre, which every frequency of a study then
// shares, so that a sweep over the band keeps one boom height.
#pragma once

#include <optional>
#include <string_view>

#include "design/yagi_design.h"
#include "fullwave/ground.h"
#include "study/model_choice.h"

namespace yagi {

// A height as typed: a length (inches inside), or wavelengths.
struct HeightText {
  double Value = 0.0;
  bool Wavelengths = false;
};

// The ground a face stands the beam over when none is named: average ground.
GroundPlane DefaultGround();

// What a request asks of the beam's surroundings: no height is free space;
// a ground without a height stands unused (a face may keep its choice of
// ground while the height is cleared); a height without a ground is over
// DefaultGround().
struct BeamSite {
  std::optional<HeightText> Height;
  std::optional<GroundPlane> Ground;
};

// The height in metres: a length as it is, wavelengths at BandCentreMhz(d).
double HeightMetres(const HeightText& h, const YagiDesign& d);

// True when `model` can stand over a ground (only the full-wave model can);
// where it cannot, a face refuses the height in these words, after the
// name of its option.
bool StandsOverGround(const ModelChoice& model);
inline constexpr std::string_view kOnlyFullWaveOverGround =
    "only the full-wave model stands over a ground";

// `model` at `site` for design d: free space without a height; else the
// ground at HeightMetres. The caller has refused a height for a model that
// cannot stand over a ground (StandsOverGround), in its own words.
ModelChoice ModelAtSite(ModelChoice model, const BeamSite& site, const YagiDesign& d);

}  // namespace yagi
