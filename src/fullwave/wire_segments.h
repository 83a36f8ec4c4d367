// The segments of a wire layout: where the nodes of each wire's half lie,
// and how many unknowns the layout has at a frequency. Every tube is cut
// into equal segments of at most half a wavelength over the segments per
// half wavelength, graded towards every tip and on both sides of every
// change of radius down to lengths tied to the tube's radius (see
// fullwave_model.h for those lengths and why). Metres.
#pragma once

#include <optional>
#include <vector>

#include "fullwave/wire_layout.h"
#include "hallen/refusal.h"

namespace yagi {

// Lays out the nodes of wire w from its centre to its tip at the
// segmentation wavelength segWaveM. A fed wire keeps one length for its
// centre segment, the delta gap's, whatever the segments asked for: the
// automatic segment length, or half the centre tube where that is
// shorter. Writes the node positions into y and the radius of each
// segment's tube into radius (radius[s] for segment s ending at node s,
// radius[0] the centre tube's) when they are not null. Returns the segment count, or minus
// the number (1-based) of a tube too thick for its segments.
int LayOutWire(const Wire& w, bool fed, double segWaveM, int perHalfWave, double* y,
               double* radius);

// The segmentation of a layout at freqMhz: counts only, per wire, from the
// layout's segmentation frequency or freqMhz, whichever is higher.
struct Segmentation {
  std::optional<Refusal> Refused;
  std::vector<int> Segments;  // per wire
  int Nodes = 0, Unknowns = 0, Longest = 0, PerHalfWave = 0;
  double WaveM = 0.0;
};

// Into s (its storage kept from call to call).
void SegmentLayout(const WireLayout& layout, double freqMhz, int segmentsPerHalfWave,
                   Segmentation& s);

// Whether wire `wire` carries a feed.
bool IsFed(const WireLayout& layout, int wire);

}  // namespace yagi
