// The circuit pieces the networks are built from, in double precision:
// a lossless line section turning a load into the impedance at its input,
// a reactance in series, a susceptance across, and the angular frequency
// and free-space wavelength of a frequency in MHz. Ohms, siemens, radians,
// inches.
#pragma once

#include <complex>
#include <numbers>

#include "numbers/light_speed.h"

namespace yagi {

using ComplexOhms = std::complex<double>;

inline constexpr double kInchMetres = 0.0254;

// The angular frequency, radians per second.
inline double AngularFrequency(double freqMhz) { return 2.0 * std::numbers::pi * freqMhz * 1e6; }

// The free-space wavelength, inches.
inline double WavelengthInches(double freqMhz) { return kLightSpeedMMhz / freqMhz / kInchMetres; }

// The input impedance of a lossless line of impedance `lineOhm`, `thetaRad`
// long electrically, ended in `load`: Zin = Zc (ZL + j Zc t) / (Zc + j ZL t)
// with t = tan(theta), written through the reflection coefficient so that a
// quarter wave (t infinite) needs no special case.
inline ComplexOhms ThroughLine(ComplexOhms load, double lineOhm, double thetaRad) {
  const ComplexOhms gammaLoad = (load - lineOhm) / (load + lineOhm);
  const ComplexOhms gammaIn = gammaLoad * std::polar(1.0, -2.0 * thetaRad);
  return lineOhm * (1.0 + gammaIn) / (1.0 - gammaIn);
}

// A reactance in series with `z`.
inline ComplexOhms InSeries(ComplexOhms z, double reactanceOhm) {
  return z + ComplexOhms(0.0, reactanceOhm);
}

// A susceptance (siemens) across `z`.
inline ComplexOhms Across(ComplexOhms z, double susceptanceS) {
  return 1.0 / (1.0 / z + ComplexOhms(0.0, susceptanceS));
}

}  // namespace yagi
