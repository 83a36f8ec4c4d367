// A Yagi recovered from straight wires, the common ground of the NEC-2 and
// the MMANA-GAL readers: every wire parallel to one axis (the elements), the
// elements side by side along a second axis (the boom) in one plane, each
// element centred on the boom and the same on both sides.
//
// The method: the axis most wires run along is the element axis; the wires
// are grouped into elements by their place along the boom, element 1 at the
// lowest coordinate (the rear, as in the project's own decks where forward
// is +x). Within an element the wires must follow one another without gap or
// overlap; a wire across the boom is the first tube of both halves. A wire
// end is a tube end where both halves have one at that distance from the
// boom (two tubes of one diameter stay two, as the writers lay them out);
// a wire end on one half only, between wires of one radius, is a tube a
// model split for its segmentation or its source, and stays one tube. Each
// half is then read from the boom outward, and the two halves must agree
// to the file's three decimals.
//
// Places closer than kSamePlaceInches are one place: half the data file's
// last digit (0.001 inch), so that two places the file would tell apart
// by rounding alone are never merged, and the micrometre rounding of a deck
// (1e-6 m, 0.00004 inch) never separates what belongs together.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "exchange/import_error.h"

namespace yagi {

inline constexpr double kSamePlaceInches = 0.0005;

struct ImportWire {
  std::string Name;              // as the messages name it: "GW 3", "wire 4"
  int Line = 0;                  // where the file gives it
  std::array<double, 3> End1{};  // x, y, z in inches
  std::array<double, 3> End2{};
  double RadiusInches = 0.0;
};

struct WireModel {
  std::vector<ImportWire> Wires;
  int FedWire = -1;    // index into Wires of the wire the source is on
  int SourceLine = 0;  // the line of the source, for its messages
  std::string SourceName;
  // Where on the wire the source is (inches), and how far from that point it
  // reaches along the wire: half its segment in a NEC-2 deck, nothing where
  // the file names a point. The boom must be within that reach: a Yagi is
  // fed at the centre of its driven element.
  std::array<double, 3> SourcePoint{};
  double SourceReachInches = 0.0;
  std::string Label;
  double FreqLowMhz = 0.0;
  double FreqHighMhz = 0.0;
  ImportPrecision Precision = ImportPrecision::DataFile;
};

// The design the wires describe, rounded as the data file holds it (or at
// the model's own precision), or the
// first reason they are not a Yagi of straight tubes.
ImportOutcome DesignFromWires(const WireModel& model);

// The other way: the wires of a design as the project's own NEC-2 deck lays
// them out (the boom along x from element 1 at 0 towards +x, the elements
// along y, z = 0; the first tube of an element one wire across the boom,
// every further tube one wire on each side), named "wire N" from 1, with
// the source at the centre of the driven element's first tube.
WireModel WiresOfDesign(const YagiDesign& d);

}  // namespace yagi
