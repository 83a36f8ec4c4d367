// The geometry the full-wave model solves: parallel straight wires, each a
// row of tubes of their own radii, and the voltages that feed them. The
// model fills its matrix, solves and computes the far field from a layout
// alone; a Yagi design is one source of a layout (LayoutOf), a stack of
// beams or an array of several fed elements is another, with no case of
// its own in the fill. Metres and volts.
//
// Axes as everywhere in the model: x along the boom (forward +x), z up,
// every wire along y. A wire is centred on the plane y = 0 and its current
// is symmetric about that plane (the model solves for one half of each
// wire); so wires stand side by side (apart in x and z), never end to end
// along y, which would need the whole of each wire's current as unknowns.
#pragma once

#include <array>
#include <complex>
#include <vector>

#include "design/yagi_design.h"

namespace yagi {

// One tube of a wire's half, from the centre outwards.
struct WireTube {
  double LengthM = 0.0;
  double RadiusM = 0.0;
};

// A delta gap at the centre of a wire, its voltage across the gap (the
// phase of the drive; 0 V keeps the gap shorted, a port that takes no
// power but whose current is still the current at the centre).
struct WireFeed {
  int Wire = 0;  // 0-based index into WireLayout::Wires
  std::complex<double> Volts = 1.0;
};

struct Wire {
  // The wire's centre: along the boom and up; over ground z counts from the
  // height the ground's model is given (the boom's), so a design's wires
  // are all at z = 0 and a stack of two beams at -s/2 and +s/2.
  double XM = 0.0;
  double ZM = 0.0;
  // The tubes of one half from the centre out, Tubes[0 .. TubeCount - 1].
  std::array<WireTube, kMaxSegments> Tubes{};
  int TubeCount = 0;
};

struct WireLayout {
  std::vector<Wire> Wires;
  // The feeds; the first is the reference feed whose impedance and current
  // the radiation tables report. The gain is over the power all the feeds
  // take together.
  std::vector<WireFeed> Feeds;
  // The highest frequency the layout is analysed at (MHz): the segments are
  // laid out for it (or for the analysed frequency, if higher), so that
  // every frequency below it solves a matrix of one size. 0: the analysed
  // frequency.
  double SegmentFreqMhz = 0.0;
};

// The layout of design d: element k is wire k - 1, its centre at the sum of
// the spacings before it, its tubes the design's tube segments (inches
// into metres), the driven element fed by 1 V; segmented for the design's
// top band edge. Writes into `out`, keeping its storage (a sweep that lays
// out one design at every frequency allocates nothing after the first).
void LayOutDesign(const YagiDesign& d, WireLayout& out);
WireLayout LayoutOf(const YagiDesign& d);

// A wire of one tube per half (a uniform rod): full length lengthM.
Wire UniformWire(double xM, double zM, double lengthM, double radiusM);

}  // namespace yagi
