// The constants of the analyzer's electrical model, each held at the exact
// 32-bit value the model is defined with. Several are deliberately not the
// best float approximation of what they stand for (23606 for twice 11802.85,
// 1.570796 for pi/2); changing any of them changes printed figures.
#pragma once

namespace yagi {

// 2 pi rounded to 32 bits: the wavenumber k per wavelength. Exactly twice
// kPi32, so k h / 2 and pi h agree bit for bit.
inline constexpr float kTwoPi32 = 6.2831855F;
inline constexpr float kPi32 = 3.1415927F;
// One degree in radians, 32 bits.
inline constexpr float kDegree32 = 0.017453292F;
// Free-space wavelength in inches is this over the frequency in MHz.
inline constexpr float kWaveLenInchMhz = 11802.85F;
// 1/60 rounded to 32 bits: 4 pi / eta0 / 2 with eta0 = 120 pi ohms, the
// factor between the drive voltage and Hallen's right-hand side.
inline constexpr float kOneSixtieth32 = 0.016666668F;
// Far field of a unit current coefficient at unit distance, and the
// isotropic reference 30 |I|^2 R of the gain, both in ohms.
inline constexpr float kFieldFactor = 60.0F;
inline constexpr float kIsotropicFactor = 30.0F;
// The field along the elements is this tiny value rather than evaluated;
// it is also the floor of any other field that comes out as exactly 0.
inline constexpr float kTinyField = 1e-6F;

// Simpson intervals along the source element that the interactive analyzer
// starts with and every other face uses: two different elements, and an
// element with itself (its kernel peaks sharply at the centre).
inline constexpr int kAnalyzerMutualSteps = 30;
inline constexpr int kAnalyzerSelfSteps = 100;

}  // namespace yagi
