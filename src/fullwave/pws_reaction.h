// The Galerkin reactions between piecewise-sinusoidal (PWS) current bases on
// parallel straight thin wires, in closed form. Each wire lies along y,
// centred at y = 0, and carries a current symmetric about its centre; the
// basis functions are the symmetric pairs F_i = f_i + f_-i of sinusoidal
// "triangles" f_i peaking at node i (F_0 = f_0 spans the centre). Metres,
// radians per metre, ohms.
//
// The field of one sinusoidal basis on its own axis-parallel filament is
// Schelkunoff's closed form: three spherical waves from its end points and
// its peak,
//   E_y = j (eta/4 pi) [ (cot k d1 + cot k d2) G(R0) - G(R-)/sin k d1 - G(R+)/sin k d2 ],
// G(R) = exp(-jkR)/R. Tested with a sinusoid over a segment at distance rho,
// each spherical wave integrates exactly to differences of E1(jk(R -+ t)),
// the exponential integral of an imaginary argument (Si and Ci of real
// arguments): no quadrature anywhere.
//
// The reduced (thin-wire) kernel: the source current is a filament on its
// wire's axis and the field is matched at the distance rho from it. For two
// different wires rho is the distance between their axes; on one wire it is
// the radius of the tube, and for two segments on tubes of two radii the
// larger (SelfBlock says why).
#pragma once

#include <complex>
#include <span>
#include <vector>

#include "fullwave/exp_integral.h"

namespace yagi {

// The free-space impedance over 4 pi, ohms (mu0 c / 4 pi with the SI value
// of mu0 before 2019, 4 pi 1e-7 H/m).
inline constexpr double kEtaOver4Pi = 29.9792458;

// One half of a wire as the fill sees it: nodes Y[0] = 0 < Y[1] < ... <
// Y[N] = the tip (metres), N segments; the bases 0 .. N-1 peak at the nodes
// of the same number (the tip carries no current). Radius[s] (N + 1
// entries) is the radius of the tube segment s (from node s - 1 to node s)
// lies on, Radius[0] the centre tube's.
// SinKd and CotKd (N entries) are sin k d and cot k d of the segments
// (segment s from node s - 1 to node s at [s - 1]), Phase (N + 1 entries)
// exp(jk Y[n]): formed once per wire and frequency by WireTrig.
struct HalfWire {
  std::span<const double> Y;
  std::span<const double> Radius;
  std::span<const double> SinKd;
  std::span<const double> CotKd;
  std::span<const std::complex<double>> Phase;
  int Segments() const { return static_cast<int>(Y.size()) - 1; }
};

// Fills sinKd, cotKd (y.size() - 1 entries) and phase (y.size()) for the
// nodes y at wavenumber k.
void WireTrig(std::span<const double> y, double k, std::span<double> sinKd, std::span<double> cotKd,
              std::span<std::complex<double>> phase);

// A column-major block of a larger matrix: element (i, j) at
// Data[i + j * Stride].
struct BlockRef {
  std::complex<double>* Data = nullptr;
  long Stride = 0;
  std::complex<double>& operator()(int i, int j) const {
    return Data[static_cast<long>(i) + static_cast<long>(j) * Stride];
  }
};

// Tables the fill reuses from block to block; sized once for the largest
// wire, never inside a block.
struct ReactionScratch {
  void Reserve(int maxSegments);
  int Capacity = 0;
  // Per test node and source node: the sums S of the two node values (A),
  // their differences D in the row of the centre node (B), then per test
  // basis its integrals (Rise) and those of mirrored source nodes summed
  // (Fall); see TableBlock.
  std::vector<std::complex<double>> A, B, Rise, Fall;
  std::vector<double> KR, SinKR, CosKR;           // one row of node pairs
  std::vector<double> Args;                       // its k(R - t), then its k(R + t)
  std::vector<double> Inverse;                    // 1 / Args
  std::vector<double> SourceY;                    // the source's nodes -N .. N
  std::vector<std::complex<double>> SourcePhase;  // and their exp(-jky)
  std::vector<int> Large;                         // its arguments from 1 on
  std::vector<AuxiliaryFunctions> Aux;            // their f and g
};

// out(i, j) = scale * <F_i on `test`, E of F_j on `source`>, up to the sign
// of a reaction: the impedance matrix entry of test basis i and source basis
// j of two different wires whose axes are rhoM apart (rhoM > 0). Scale 1 for
// a real wire; a later image in a ground plane enters with its own sign.
void MutualBlock(const HalfWire& test, const HalfWire& source, double rhoM, double k, double scale,
                 BlockRef out, ReactionScratch& scratch);

// The block of two different wires with the source's image added: the
// direct coupling at rhoM plus imageScale times the coupling at imageRhoM
// (the image of the source in a ground plane is the same wire at that
// distance), from one set of tables. The same as MutualBlock at rhoM plus
// imageScale times MutualBlock at imageRhoM, to rounding.
void MutualBlockWithImage(const HalfWire& test, const HalfWire& source, double rhoM,
                          double imageRhoM, std::complex<double> imageScale, double k, BlockRef out,
                          ReactionScratch& scratch);

// The block of one wire with itself.
void SelfBlock(const HalfWire& wire, double k, BlockRef out, ReactionScratch& scratch);

}  // namespace yagi
