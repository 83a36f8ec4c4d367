// A design in and out of an MMANA-GAL antenna file (.maa). The format has no
// published definition; this follows the public descriptions of its layout
// and the sample files that circulate:
//
//   NAME                          the model's name (may be missing: the
//   *                             file then starts at this line)
//   145.0                         the frequency, MHz
//   ***Wires***
//   N                             the wire count
//   x1, y1, z1, x2, y2, z2, r, s  N lines: the ends and the radius in
//                                 metres, the segment count (0 and below
//                                 ask for automatic segmentation)
//   ***Source***
//   S, flag                       the source count
//   w3c, 0.0, 1.0                 S lines: where (wire 3, c its centre, b
//                                 its first end, e its second, an optional
//                                 signed segment offset after the letter),
//                                 the phase, the magnitude
//   ***Load***
//   L, flag                       the load count, then L lines
//   ***Segmentation***, ***G/H/M/R/AzEl/X***, ###Comment###  and the rest
//
// An older layout puts three counts on one line after the frequency,
// without the ***Wires*** header (the wires' count first; the other two are
// not relied on), and may give a source as a wire number and a segment. Fields are separated by
// commas or blanks. MMANA-GAL's forward direction is +x with the elements horizontal along y and z
// up; the reader takes any axes, as wire_design.h describes, and the writer uses these.
//
// The band: the file holds one frequency. The writer puts the band in the
// comment block as a line "Band: 14.000 - 14.350 MHz", which the reader
// takes back; without it the band is the frequency +-0.5 percent, as for a
// NEC-2 deck of one frequency. A band comment whose edges read is held to
// what a band is (TakeBand): an edge of 0 or below or beyond the data
// file's field is refused at its line, edges high first are taken in order
// with a note. Refused: any load, more than one source, a source on a wire
// the file does not have (checked whole, before it is used), a line beyond
// what a count gives (wires, sources, loads) before the next section, a
// source off the centre of its element (an offset from the centre, or the
// middle of a half-element), radii of 0 or below (MMANA-GAL gives those
// other meanings).
#pragma once

#include <istream>
#include <optional>
#include <string>
#include <string_view>

#include "exchange/import_error.h"

namespace yagi {

struct MaaImportOptions {
  std::optional<std::string> Label;  // instead of the file's name line
  std::optional<BandMhz> Band;       // instead of the frequency and the band comment
  ImportPrecision Precision = ImportPrecision::DataFile;
};

ImportOutcome ImportMaa(std::string_view text, const MaaImportOptions& options = {});
ImportOutcome ImportMaa(std::istream& in, const MaaImportOptions& options = {});

// The file of `d`: its label as the name, the band centre (the geometric
// mean of the edges, as the project's band centre) as the frequency, the
// wires as the project's NEC-2 deck lays them out with automatic tapered
// segmentation (-1), the source at the centre of the driven element's
// first tube, no loads, free space, and the band comment. Lines end in
// CR LF, as MMANA-GAL writes them. Refused, with the one-line reason, a
// design the wires cannot describe so that it reads back the same: an
// element without tubes, a tube of no length or diameter, a spacing of 0
// or below (the elements would merge or change places), a band not above
// 0 MHz.
struct MaaExport {
  std::string Text;
  std::optional<std::string> Refused;
};
MaaExport ExportMaa(const YagiDesign& d);

}  // namespace yagi
