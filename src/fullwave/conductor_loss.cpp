// The conductor loss in the Galerkin matrix. The tubes' surface impedance
// per metre Z' = (1 + j) R'(y) (a good conductor's: its internal inductance
// has the reactance of its resistance, as NEC-2's LD 5 card gives it for a
// wire many skin depths thick) adds to Pocklington's equation the field
// Z' I(y) along the wire, whose reaction with the test functions is
// int Z' f_m f_n dy: on
// each segment the product of the two PWS pieces that lie on it, in closed
// form (below), so the loss is the exact Galerkin term of the current's
// expansion and 0.5 Re(I^H L I) is 0.5 int R' |I|^2 dy, the power the tubes
// take. It falls on each wire's own diagonal block, tridiagonal (a basis
// overlaps its neighbours only), counted on both halves as the symmetric
// bases are. The segment's radius is that of the tube under its midpoint.
//
// On a segment of length d with s = sin kd, the rising piece sin(kt) / s
// and the falling one sin(k(d - t)) / s (t from the segment's start):
//   int rising^2 = int falling^2 = (d / 2 - sin(2kd) / (4k)) / s^2,
//   int rising falling = (sin(kd) / k - d cos(kd)) / (2 s^2).
#include "fullwave/conductor_loss.h"

#include <array>
#include <cmath>
#include <numbers>

#include "fullwave/fullwave_work.h"

namespace yagi {

namespace {

// Conductivities (S/m): copper the International Annealed Copper Standard
// (100 % IACS); aluminium the 6063-T6 alloy of most beam tubing (53 %
// IACS; pure aluminium is 3.77e7); steel a stainless (304, non-magnetic:
// a magnetic steel's permeability raises its Rs, which this model leaves
// out).
constexpr std::array<ConductorMetal, 3> kMetals = {{
    {"aluminium", 3.07e7},
    {"copper", 5.80e7},
    {"steel", 1.39e6},
}};

constexpr double kMu0 = 4e-7 * std::numbers::pi;  // H/m (the pre-2019 exact value, 1e-9 off)

// The radius of the tube of wire w under the point yM from its centre.
double TubeRadiusAt(const Wire& w, double yM) {
  double end = 0.0;
  for (int j = 0; j < w.TubeCount; ++j) {
    end += w.Tubes[static_cast<std::size_t>(j)].LengthM;
    if (yM <= end) return w.Tubes[static_cast<std::size_t>(j)].RadiusM;
  }
  return w.Tubes[static_cast<std::size_t>(w.TubeCount - 1)].RadiusM;
}

struct SegmentTerms {
  double Square = 0.0;  // int R' piece^2, either piece
  double Cross = 0.0;   // int R' rising falling
};

SegmentTerms Terms(double k, double dM, double rPerM) {
  const double s = std::sin(k * dM);
  const double s2 = s * s;
  return {rPerM * (0.5 * dM - std::sin(2.0 * k * dM) / (4.0 * k)) / s2,
          rPerM * (s / k - dM * std::cos(k * dM)) / (2.0 * s2)};
}

}  // namespace

std::span<const ConductorMetal> ConductorMetals() { return kMetals; }

std::optional<double> ConductivityNamed(std::string_view name) {
  for (const ConductorMetal& m : kMetals) {
    if (m.Name == name) return m.ConductivitySm;
  }
  return std::nullopt;
}

double SurfaceResistanceOhm(double freqHz, double conductivitySm) {
  return std::sqrt(2.0 * std::numbers::pi * freqHz * kMu0 / (2.0 * conductivitySm));
}

// L into ZMat's diagonal blocks (add) or, with currents, the power it
// takes: 0.5 sum L_ij Re(I_i* I_j).
double FullWaveModel::Work::ConductorLoss(double conductivitySm, bool add) {
  const double rs = SurfaceResistanceOhm(FreqHz, conductivitySm);
  double twicePower = 0.0;
  for (int e = 0; e < Wires(); ++e) {
    const auto ue = static_cast<std::size_t>(e);
    const Wire& wire = Layout->Wires[ue];
    const auto node = static_cast<std::size_t>(FirstNode[ue]);
    const int n = HalfSegments[ue];
    const int first = FirstUnknown[ue];
    // Segment s (1..n) joins nodes s - 1 and s; node i is unknown first + i
    // for i < n (the tip carries none). Both halves: a factor 2 throughout.
    for (int s = 1; s <= n; ++s) {
      const double y0 = Y[node + static_cast<std::size_t>(s - 1)];
      const double y1 = Y[node + static_cast<std::size_t>(s)];
      const double rPerM = rs / (2.0 * std::numbers::pi * TubeRadiusAt(wire, 0.5 * (y0 + y1)));
      const SegmentTerms t = Terms(K, y1 - y0, rPerM);
      const int a = s - 1;  // the falling piece's node
      const int b = s;      // the rising piece's node
      if (add) {
        const Complex surface(1.0, 1.0);  // (1 + j) R'
        ZMat(first + a, first + a) += 2.0 * t.Square * surface;
        if (b < n) {
          ZMat(first + b, first + b) += 2.0 * t.Square * surface;
          ZMat(first + a, first + b) += 2.0 * t.Cross * surface;
          ZMat(first + b, first + a) += 2.0 * t.Cross * surface;
        }
      } else {
        const Complex ia = Current[node + static_cast<std::size_t>(a)];
        const Complex ib = Current[node + static_cast<std::size_t>(b)];
        twicePower += 2.0 * (t.Square * (std::norm(ia) + std::norm(ib)) +
                             2.0 * t.Cross * (std::conj(ia) * ib).real());
      }
    }
  }
  return 0.5 * twicePower;
}

}  // namespace yagi
