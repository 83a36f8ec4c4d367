#include "exchange/boom_correction.h"

#include <cmath>
#include <cstdio>

#include "exchange/build_sheet.h"
#include "numbers/light_speed.h"

namespace yagi {

namespace {

constexpr double kMetresPerInch = 0.0254;

std::string Fixed4(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4f", v);
  return buf;
}

std::string Percent(double fraction) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f %%", 100.0 * fraction);
  return buf;
}

}  // namespace

double PublishedBoomFraction(double boomWavelengths) {
  const double b = boomWavelengths;
  return 12.5975 * b - 114.5 * b * b;
}

std::string MountingName(BoomMounting m) {
  switch (m) {
    case BoomMounting::Bonded:
      return "bonded";
    case BoomMounting::Insulated:
      return "insulated";
    case BoomMounting::Above:
      return "above";
    case BoomMounting::None:
      break;
  }
  return "none";
}

BoomCorrection CorrectionFor(const BoomMount& mount, double freqMhz) {
  BoomCorrection c;
  const double wavelengthInches = kLightSpeedMMhz / freqMhz / kMetresPerInch;
  c.BoomWavelengths = mount.DiameterInches / wavelengthInches;
  const double perSide = PublishedBoomFraction(c.BoomWavelengths) * mount.DiameterInches;
  switch (mount.Mounting) {
    case BoomMounting::Bonded:
      // C on each half of the element.
      c.PerElementInches = 2.0 * perSide;
      c.OutOfRange = !(c.BoomWavelengths < kBoomRuleMaxWavelengths);
      break;
    case BoomMounting::Insulated:
      // C once, on the whole element.
      c.PerElementInches = perSide;
      c.OutOfRange = !(c.BoomWavelengths < kBoomRuleMaxWavelengths);
      break;
    case BoomMounting::Above:
      c.BoundInches = perSide;
      break;
    case BoomMounting::None:
      break;
  }
  return c;
}

BoomWords BoomWordsOf(const BoomMount& mount, const BoomCorrection& c, LengthUnit unit) {
  BoomWords w;
  const std::string u(UnitName(unit));
  const auto len = [&](double inches) { return FormatLength(inches, unit) + " " + u; };
  const std::string boom = std::string(mount.Shape == BoomShape::Square ? "square" : "round") +
                           " metal boom of " + len(mount.DiameterInches) + " (" +
                           Fixed4(c.BoomWavelengths) + " wavelength)";
  const std::string curve = "the DL6WU/G3SEK boom correction, " +
                            Percent(PublishedBoomFraction(c.BoomWavelengths)) +
                            " of the boom's diameter";
  const std::string shortBoom = len(mount.DiameterInches) + " " +
                                (mount.Shape == BoomShape::Square ? "square" : "round") + " boom";
  const std::string added = ", +" + len(c.PerElementInches) + " an element (DL6WU/G3SEK)";
  switch (mount.Mounting) {
    case BoomMounting::Bonded:
      w.Short = "Free-space lengths, cut for elements bonded through a " + shortBoom + added;
      w.Rule = "Elements through a " + boom + ", bonded to it: " + curve + " on each half, +" +
               len(c.PerElementInches) + " on every element.";
      break;
    case BoomMounting::Insulated:
      w.Short = "Free-space lengths, cut for elements insulated through a " + shortBoom + added;
      w.Rule = "Elements through a " + boom + ", insulated from it: " + curve +
               " on the whole element, +" + len(c.PerElementInches) + " on every element.";
      break;
    case BoomMounting::Above:
      w.Short = "Free-space lengths, elements " + len(mount.ClearanceInches) + " above a " +
                shortBoom + ": no correction applied";
      w.Rule = "Elements " + len(mount.ClearanceInches) + " above a " + boom +
               " on insulators: no correction applied (no published rule gives one; it is "
               "under half the bonded figure, " +
               len(c.BoundInches) + ").";
      if (mount.ClearanceInches < mount.DiameterInches) {
        w.Warnings.push_back(
            "the elements stand closer to the boom than its diameter: the "
            "lengths may be up to " +
            len(c.BoundInches) + " short; trim one element for resonance before cutting the rest");
      }
      break;
    case BoomMounting::None:
      w.Short = "Free-space lengths; a boom of no metal needs no correction";
      w.Rule = "Boom of no metal: no correction.";
      break;
  }
  if (c.OutOfRange) {
    w.Refused = "the boom is " + Fixed4(c.BoomWavelengths) +
                " wavelength thick at the band centre; the boom correction holds below " +
                Fixed4(kBoomRuleMaxWavelengths) +
                " wavelength: use a thinner boom or mount the "
                "elements above it";
  }
  if (mount.Shape == BoomShape::Square && mount.Mounting != BoomMounting::None) {
    w.Warnings.push_back(
        "square boom: its side is taken as the diameter; square booms are "
        "reported to need somewhat more correction than round ones");
  }
  return w;
}

}  // namespace yagi
