// The boom correction: how much longer than the model's free-space element
// each element is cut so that, mounted on a metal boom, it works as the
// model's does. The model solves the elements alone in free space; a metal
// boom through the element's centre shorts out part of it electrically, so
// the element must be lengthened.
//
// The rule is the DL6WU curve as G3SEK fitted it (the BOOMCOR program's
// C = 12.5975 B - 114.5 B^2, B the boom's diameter in wavelengths, C a
// fraction of the boom's diameter), quoted with its range by G3SEK's
// programs and by I0JXX's tables (www.i0jxx.it/Tabelle/boomcor.htm: "proven
// accurate for boom diameters smaller than .055 wavelengths").
//
// Per element or per side: the figure C is added to EACH HALF of an element
// bonded to the boom and ONCE to the whole of an insulated element (the
// notes that come with BOOMCOR). So for a bonded element the whole element
// grows by 2 C; GM3SEK's own form of the same curve for bonded elements,
// 733 B (0.055 - B) - 504 B (0.03 - B) = 25.195 B - 229 B^2, is exactly 2 C
// and is stated for the whole element (his 6 m example on TowerTalk: a
// 1.5 in boom, about 0.15 of it, 0.225 in). I0JXX's 2 m table for insulated
// through-boom elements (25.4 mm boom: +3.47 mm, 13.66 %) is C at 144 MHz,
// for the whole element.
//
// Elements above the boom on insulators: no published curve gives a length;
// GM3SEK puts their correction below half the bonded one, i.e. below C, and
// falling off with the clearance. The sheet applies none and says so, with
// that bound as a warning where the clearance is under one boom diameter.
// A non-metal boom needs none.
//
// A square boom: the published curve names the boom's thickness; its side
// is taken as the diameter, with a warning (square booms are reported to
// need somewhat more than round ones of the same size).
//
// Units: inches in and out, the wavelength from the frequency in MHz.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "exchange/length_units.h"

namespace yagi {

enum class BoomMounting {
  Bonded,     // through a metal boom, bonded to it
  Insulated,  // through a metal boom, insulated from it
  Above,      // above a metal boom on insulators, at a clearance
  None,       // a boom of no metal
};

enum class BoomShape { Round, Square };

struct BoomMount {
  double DiameterInches = 0.0;  // the side of a square boom
  BoomShape Shape = BoomShape::Round;
  BoomMounting Mounting = BoomMounting::None;
  // Above: the gap from the boom's surface to the element's surface.
  double ClearanceInches = 0.0;
};

// The published curve's upper end, boom diameter over wavelength.
inline constexpr double kBoomRuleMaxWavelengths = 0.055;

// C(B): the published correction as a fraction of the boom's diameter,
// for one side of a bonded element or the whole of an insulated one.
double PublishedBoomFraction(double boomWavelengths);

struct BoomCorrection {
  double PerElementInches = 0.0;  // added to the element's tip-to-tip length
  double BoomWavelengths = 0.0;   // the boom's diameter over the wavelength
  double BoundInches = 0.0;       // above the boom: the most it could be (C)
  bool OutOfRange = false;        // through the boom beyond 0.055 wavelength: refused
};

// The correction for `mount` at `freqMhz` (the design's band centre), the
// same for every element (it depends on the boom, not on the element).
BoomCorrection CorrectionFor(const BoomMount& mount, double freqMhz);

// The rule used, in words for the sheet (lengths in `unit`), the plain
// warnings, and the refusal when the rule does not hold.
struct BoomWords {
  std::string Rule;
  std::string Short;  // one short line, for the drawing
  std::vector<std::string> Warnings;
  std::optional<std::string> Refused;
};
BoomWords BoomWordsOf(const BoomMount& mount, const BoomCorrection& c, LengthUnit unit);

// The mounting's name as the option takes it: bonded, insulated, above, none.
std::string MountingName(BoomMounting m);

}  // namespace yagi
