/*
 * Turns the text for a boom into a BoomMount by cutting it at the commas and reading the pieces by
 * position: diameter, mounting, then an optional shape. Both lengths go through ParseLengthOption,
 * and a piece that does not fit ends the parse with BadOptionValue, so no half-read mount is
 * returned.
 */
#include "options/boom_options.h"

#include <string>
#include <vector>

#include "numbers/option_values.h"
#include "options/length_options.h"

namespace yagi {

namespace {

// Empty fields are kept: "25mm," gives "25mm" and "", and an empty text gives one empty field. The
// views point into the caller's text and must not outlive it.
std::vector<std::string_view> Fields(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    out.push_back(text.substr(start, comma == std::string_view::npos ? comma : comma - start));
    if (comma == std::string_view::npos) return out;
    start = comma + 1;
  }
}

}  // namespace

BoomMount ParseBoomOption(std::string_view option, std::string_view text) {
  const std::string name(option);
  const std::vector<std::string_view> f = Fields(text);
  if (f.size() < 2 || f.size() > 3) {
    throw BadOptionValue(name + ": " + Quoted(text) +
                         " is not DIAMETER,MOUNTING[,SHAPE] (25mm,insulated)");
  }
  BoomMount m;
  m.DiameterInches = ParseLengthOption(option, f[0]);
  // Negated so that a NaN is refused too.
  if (!(m.DiameterInches > 0.0))
    throw BadOptionValue(name + ": the boom's diameter must be above 0");
  const std::string_view mounting = f[1];
  if (mounting == "bonded") {
    m.Mounting = BoomMounting::Bonded;
  } else if (mounting == "insulated") {
    m.Mounting = BoomMounting::Insulated;
  } else if (mounting == "none") {
    m.Mounting = BoomMounting::None;
  } else if (mounting.starts_with("above:")) {
    m.Mounting = BoomMounting::Above;
    // Cuts the six characters of "above:", so "above:5mm" leaves "5mm".
    m.ClearanceInches = ParseLengthOption(option, mounting.substr(6));
    if (!(m.ClearanceInches >= 0.0)) {
      throw BadOptionValue(name + ": the clearance above the boom must be 0 or more");
    }
  } else {
    throw BadOptionValue(name + ": " + Quoted(mounting) +
                         " is not bonded, insulated, above:CLEARANCE or none");
  }
  if (f.size() == 3) {
    if (f[2] == "square") {
      m.Shape = BoomShape::Square;
    } else if (f[2] != "round") {
      throw BadOptionValue(name + ": " + Quoted(f[2]) + " is not round or square");
    }
  }
  return m;
}

}  // namespace yagi
