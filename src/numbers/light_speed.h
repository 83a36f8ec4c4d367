// The speed of light, once for every wavelength the tools take: the models'
// (metres per second) and the faces' heights in wavelengths (metres times
// MHz, the same number scaled, so that 299.792458 / f is a wavelength in
// metres without a factor of a million at each use).
#pragma once

namespace yagi {

inline constexpr double kLightSpeedMps = 299792458.0;
inline constexpr double kLightSpeedMMhz = kLightSpeedMps / 1e6;

}  // namespace yagi
