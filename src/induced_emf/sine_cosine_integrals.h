// Sine and cosine integrals Si(x) and Ci(x) of a real argument x >= 0, in
// single precision, as the closed-form mutual impedance of two half-wave
// dipoles needs them.
//
// Below 1 both are their power series, summed until a term falls to 0.00005;
// from 1 on they come from the auxiliary functions f and g, each a rational
// approximation of degree 8 in x (Abramowitz and Stegun 5.2.38 and 5.2.39,
// error below 5e-7 and 3e-7).
#pragma once

namespace yagi {

// Ci has a logarithmic pole at 0; the model evaluates it at this argument
// instead, and the Si of the same argument must see the same value.
inline constexpr float kCiZeroArgument = 0.0001F;

// Si(x) = integral from 0 to x of sin(t)/t dt.
float SineIntegral(float x);

// Ci(x) = 0.5772157 + ln x + integral from 0 to x of (cos(t) - 1)/t dt.
// An argument of exactly 0 is taken as kCiZeroArgument.
float CosineIntegral(float x);

// The auxiliary functions of the large-argument forms, for x >= 1:
// Si(x) = pi/2 - f(x) cos x - g(x) sin x, Ci(x) = f(x) sin x - g(x) cos x.
float AuxiliaryF(float x);
float AuxiliaryG(float x);

}  // namespace yagi
