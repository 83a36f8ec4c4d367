// Figures a designer reads beside gain and F/B, taken from the direction
// tables of one analysis: the front-to-rear ratio, the -3 dB beamwidth of the
// forward lobe in each plane, and the standing-wave ratio of the bare feed on
// a line. Degrees from forward, dB, ohms. Nothing is printed here.
//
// The pattern is sampled as the pattern file samples it: the rows at 1, 3,
// ..., 179 degrees from forward, with the forward direction itself at 0 dB.
#pragma once

#include <array>
#include <optional>

#include "results/radiation.h"

namespace yagi {

// The front-to-rear ratio: the forward gain against the strongest radiation
// in the rear half of the horizontal plane, dB; 0 when some rear direction is
// as strong as forward. A horizontal beam's horizontal plane is its E plane
// (the plane of the elements); over ground EPlaneDb holds the azimuth cut at
// the take-off angle, which is that plane tilted up to the main lobe. The
// rear half is the E-plane rows beyond 90 degrees (91, 93 ... 179) and the
// direction straight back, which F/B measures; the H plane, whose rows just
// past 90 degrees point straight up, does not count.
double FrontRear(const RadiationTables& r);

// The full width of the forward lobe between its -3 dB points, degrees: the
// first row at or below -3 dB relative to forward and the row before it (the
// forward direction before the first row) are interpolated linearly in dB,
// and the half-width doubled, the plane being symmetric about the boom.
// std::nullopt when no row falls 3 dB. `belowForwardDb` is a table of dB
// below forward (positive away from the main lobe), index = degrees.
std::optional<double> Beamwidth(const std::array<float, kPatternDirections>& belowForwardDb);

// The strongest sidelobe of a plane, dB below forward (positive): the
// highest local maximum outside the forward lobe and outside the rear lobe,
// over every whole degree of the table (index = degrees from forward). The
// forward lobe runs from forward to its first null, the rear lobe from
// straight back to its first null; the rear lobe is left out because F/B
// and F/R already quote it, as published tables of VHF and UHF beams give
// F/B beside F/Sh and F/Sv. std::nullopt when no lobe lies between the two
// (a short beam whose forward and rear lobes meet).
std::optional<double> StrongestSidelobe(
    const std::array<float, kPatternDirections>& belowForwardDb);

// A half-wave dipole's gain over an isotropic radiator, dBi: the reference
// of every gain in dBd (dBd = dBi - 2.15).
inline constexpr double kDipoleGainDbi = 2.15;
inline double GainDbd(double gainDbi) { return gainDbi - kDipoleGainDbi; }

// (1 + |G|) / (1 - |G|) with G = (Z - Z0) / (Z + Z0), Z = feedR + j feedX.
// Infinite when |G| is 1 or more (no resistance, or a negative one).
double BareSwr(double feedR, double feedX, double z0);

}  // namespace yagi
