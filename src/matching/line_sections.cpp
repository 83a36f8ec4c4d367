/*
 * Designs matches made of cable lengths: a single section, and two sections of given cables in
 * series. Each designer checks its settings, solves for electrical angles at the design frequency
 * and stores them in a network. The network scales those angles with frequency and carries the
 * feed impedance through the cable towards the line. Angles stay in radians throughout, and become
 * inches or degrees when the parts are reported.
 */
#include "matching/line_sections.h"

#include <cmath>

#include "results/vswr.h"

namespace yagi {

namespace {

constexpr double kPi = std::numbers::pi;

double Degrees(double rad) { return rad * 180.0 / kPi; }

// A result that is infinite or NaN becomes an empty value, which Through passes on as no impedance
// seen.
std::optional<Impedance> FloatImpedance(ComplexOhms z) {
  if (!std::isfinite(z.real()) || !std::isfinite(z.imag())) return std::nullopt;
  return Impedance{static_cast<float>(z.real()), static_cast<float>(z.imag())};
}

// An angle taken into [0, pi).
double HalfTurn(double rad) {
  double a = std::fmod(rad, kPi);
  // fmod keeps the sign of its argument, so -0.5 has to be lifted to about 2.64. Adding half a
  // turn is allowed because a lossless line repeats its impedance every half wave.
  if (a < 0.0) a += kPi;
  return a;
}

ComplexOhms Reflection(ComplexOhms z, double lineOhm) { return (z - lineOhm) / (z + lineOhm); }

// A bad value of a setting (a cable of no impedance, a velocity factor
// outside (0, 1]) refuses the design rather than giving lengths of nothing.
bool Positive(double v) { return std::isfinite(v) && v > 0.0; }
bool VelocityFactorFits(double vf) { return Positive(vf) && vf <= 1.0; }

}  // namespace

double CableInches(double thetaRad, double vf, double freqMhz) {
  // A quarter wave, pi / 2, at a velocity factor of 0.66 gives 0.165 of the free-space wavelength.
  return thetaRad / (2.0 * kPi) * WavelengthInches(freqMhz) * vf;
}

double NearestStandardCable(double ohms) {
  double best = kStandardCableOhms[0];
  for (const double c : kStandardCableOhms) {
    // Distance is measured by ratio, since mismatch depends on ratios: 70.7 ohms is as far from 50
    // as from 100. The strict comparison keeps the earlier entry on a tie.
    if (std::fabs(std::log(c / ohms)) < std::fabs(std::log(best / ohms))) best = c;
  }
  return best;
}

std::optional<SectionFit> SingleSectionFor(ComplexOhms feed, double z0) {
  const double r = feed.real();
  const double x = feed.imag();
  if (!(r > 0.0)) return std::nullopt;
  // Taken apart first because the formula below divides by z0 - r.
  if (r == z0) {
    // Already the line's resistance: only a feed without reactance is
    // matched, by a section of the line's own impedance.
    if (x != 0.0) return std::nullopt;
    return SectionFit{z0, kPi / 2.0};
  }
  // For 25 ohms on 50 the square is 1250, a cable of about 35.4 ohms. Below the line's resistance
  // a solution needs x * x < r * (z0 - r), so here a reactance under 25 ohms either way; above it
  // the second term adds, and the square stays positive.
  const double square = z0 * r - z0 * x * x / (z0 - r);
  if (!(square > 0.0)) return std::nullopt;
  SectionFit fit;
  fit.LineOhm = std::sqrt(square);
  // tan(theta) = Zq (Z0 - R) / (Z0 X): atan2 of the two parts, taken into
  // (0, pi), is a quarter wave where X is 0.
  fit.ThetaRad = HalfTurn(std::atan2(fit.LineOhm * (z0 - r), z0 * x));
  if (x == 0.0) fit.ThetaRad = kPi / 2.0;
  return fit;
}

// ---- the quarter-wave transformer ----------------------------------------

double QuarterWaveNetwork::LengthInches() const {
  return CableInches(v_.ThetaRad, v_.VelocityFactor, v_.DesignFreqMhz);
}

ComplexOhms QuarterWaveNetwork::Seen(ComplexOhms feed, double freqMhz) const {
  // A fixed length of cable turns through an angle proportional to frequency: a quarter wave at 14
  // MHz is a half wave at 28.
  return ThroughLine(feed, v_.LineOhm, v_.ThetaRad * freqMhz / v_.DesignFreqMhz);
}

MatchedFeed QuarterWaveNetwork::Through(Impedance feed, float freqMhz, float /*z0Ohm*/) const {
  return {feed, FloatImpedance(Seen({feed.R, feed.X}, freqMhz))};
}

std::vector<MatchPart> QuarterWaveNetwork::Parts() const {
  using Q = PartQuantity;
  using R = PartRole;
  std::vector<MatchPart> parts = {
      {"z0_ohm", "", Q::Ohms, R::Line, v_.Z0Ohm},
      {"line_z0_ohm", "cable ", Q::Ohms, R::Designed, v_.LineOhm},
      {"velocity_factor", ", VF ", Q::Ratio, R::Setting, v_.VelocityFactor},
      {"length_", ", length ", Q::Inches, R::Designed, LengthInches()},
      {"electrical_deg", ", ", Q::Degrees, R::Designed, Degrees(v_.ThetaRad)},
  };
  // A cable of the user's where no single section matches: nothing to
  // compare it with.
  if (v_.IdealOhm > 0.0) {
    parts.push_back({"ideal_z0_ohm", "; the matching cable ", Q::Ohms, R::Designed, v_.IdealOhm});
    parts.push_back({"nearest_z0_ohm", ", nearest standard ", Q::Ohms, R::Designed, v_.NearestOhm});
    parts.push_back({"nearest_swr", " leaves SWR ", Q::Ratio, R::Designed, v_.NearestSwr});
  }
  return parts;
}

std::variant<std::shared_ptr<const MatchingNetwork>, MatchRefusalKind> QuarterWaveDesigner::Design(
    const YagiDesign& /*d*/, Impedance feed, float freqMhz, float z0Ohm) const {
  if (!VelocityFactorFits(vf_) || (lineOhm_ && !Positive(*lineOhm_))) {
    return MatchRefusalKind::NotMatchable;
  }
  const ComplexOhms z{feed.R, feed.X};
  const std::optional<SectionFit> fit = SingleSectionFor(z, z0Ohm);
  // A missing fit ends the design only when no cable was given. With a given cable the network is
  // still built, so that its effect on the feed can be seen even though it does not match.
  if (!fit && !lineOhm_) return MatchRefusalKind::NoSectionForFeed;
  QuarterWaveNetwork::Values v;
  v.Z0Ohm = z0Ohm;
  v.DesignFreqMhz = freqMhz;
  v.VelocityFactor = vf_;
  if (fit) v.IdealOhm = fit->LineOhm;
  if (lineOhm_) {
    v.LineOhm = *lineOhm_;
    // A given cable is cut to a quarter wave whatever the feed's reactance, whereas a fitted one
    // takes the angle that also cancels the reactance.
    v.ThetaRad = kPi / 2.0;
  } else {
    v.LineOhm = fit->LineOhm;
    v.ThetaRad = fit->ThetaRad;
  }
  if (fit) {
    v.NearestOhm = NearestStandardCable(fit->LineOhm);
    // The standard cable is tried at the angle chosen above, not at one refitted to its own
    // impedance, so the SWR is what results from swapping the cable and keeping the electrical
    // length.
    const ComplexOhms nearest = ThroughLine(z, v.NearestOhm, v.ThetaRad);
    v.NearestSwr =
        LineVswr(static_cast<float>(nearest.real()), static_cast<float>(nearest.imag()), z0Ohm);
  }
  return std::make_shared<QuarterWaveNetwork>(v);
}

// ---- the series section ----------------------------------------------------

std::optional<SeriesFit> SeriesSectionFor(ComplexOhms feed, double z0, double z1, double z2) {
  // Along a cable the size of the reflection stays constant and its phase turns. The line-side
  // cable can therefore reach z0 only from an impedance whose reflection against z1 is as large as
  // that of z0; for 50 on 75 ohms that is 0.2.
  const double wanted = std::abs(Reflection(z0, z1));
  if (!(wanted > 0.0)) return std::nullopt;  // Z1 = Z0: the feed would have to be Z0
  // Negative inside that circle and positive outside, so a change of sign marks a feed-side angle
  // that lands on it.
  const auto miss = [&](double theta2) {
    return std::abs(Reflection(ThroughLine(feed, z2, theta2), z1)) - wanted;
  };
  std::optional<SeriesFit> best;
  const auto keep = [&](double theta2) {
    const ComplexOhms middle = ThroughLine(feed, z2, theta2);
    // A reflection's phase turns by twice the cable's angle, hence half the phase difference.
    // HalfTurn picks the shortest length that is not negative.
    const double theta1 =
        HalfTurn((std::arg(Reflection(middle, z1)) - std::arg(Reflection(z0, z1))) / 2.0);
    // Of the crossings found, the one with the least total angle is kept.
    if (!best || theta1 + theta2 < best->LineSideThetaRad + best->FeedSideThetaRad) {
      best = SeriesFit{theta1, theta2};
    }
  };
  // A fine scan of the half turn brackets every crossing (the circles meet
  // at most twice a half turn), then bisection to the last bit.
  constexpr int kSteps = 720;
  double a = 0.0;
  double fa = miss(a);
  for (int i = 1; i <= kSteps; ++i) {
    const double b = kPi * i / kSteps;
    const double fb = miss(b);
    // A zero exactly on a scan point is taken here, as the left end of an interval, because a fall
    // from positive to zero does not count as a change of sign below.
    if (fa == 0.0) {
      keep(a);
    } else if ((fa < 0.0) != (fb < 0.0)) {
      double lo = a;
      double hi = b;
      double flo = fa;
      for (int n = 0; n < 200; ++n) {
        const double mid = 0.5 * (lo + hi);
        // The midpoint has rounded onto an end, so no double lies between the two; the count of
        // 200 is just an upper bound.
        if (mid <= lo || mid >= hi) break;
        const double fm = miss(mid);
        if ((fm < 0.0) == (flo < 0.0)) {
          lo = mid;
          flo = fm;
        } else {
          hi = mid;
        }
      }
      // The ends straddle the crossing, and the one with the smaller miss is used.
      keep(std::fabs(miss(lo)) <= std::fabs(miss(hi)) ? lo : hi);
    }
    a = b;
    fa = fb;
  }
  return best;
}

ComplexOhms SeriesSectionNetwork::Seen(ComplexOhms feed, double freqMhz) const {
  const double scale = freqMhz / v_.DesignFreqMhz;
  // The cable at the feed comes first, and what it shows is the load of the cable at the line.
  // Both angles take the same scale, as both lengths are fixed.
  const ComplexOhms middle = ThroughLine(feed, v_.FeedSideOhm, v_.FeedSideThetaRad * scale);
  return ThroughLine(middle, v_.LineSideOhm, v_.LineSideThetaRad * scale);
}

MatchedFeed SeriesSectionNetwork::Through(Impedance feed, float freqMhz, float /*z0Ohm*/) const {
  return {feed, FloatImpedance(Seen({feed.R, feed.X}, freqMhz))};
}

std::vector<MatchPart> SeriesSectionNetwork::Parts() const {
  using Q = PartQuantity;
  using R = PartRole;
  const double f = v_.DesignFreqMhz;
  const double vf = v_.VelocityFactor;
  return {
      {"z0_ohm", "", Q::Ohms, R::Line, v_.Z0Ohm},
      {"velocity_factor", "VF ", Q::Ratio, R::Setting, vf},
      {"line_side_z0_ohm", "; at the line ", Q::Ohms, R::Setting, v_.LineSideOhm},
      {"line_side_length_", ", ", Q::Inches, R::Designed, CableInches(v_.LineSideThetaRad, vf, f)},
      {"line_side_deg", ", ", Q::Degrees, R::Designed, Degrees(v_.LineSideThetaRad)},
      {"feed_side_z0_ohm", "; at the feed ", Q::Ohms, R::Setting, v_.FeedSideOhm},
      {"feed_side_length_", ", ", Q::Inches, R::Designed, CableInches(v_.FeedSideThetaRad, vf, f)},
      {"feed_side_deg", ", ", Q::Degrees, R::Designed, Degrees(v_.FeedSideThetaRad)},
  };
}

std::variant<std::shared_ptr<const MatchingNetwork>, MatchRefusalKind>
SeriesSectionDesigner::Design(const YagiDesign& /*d*/, Impedance feed, float freqMhz,
                              float z0Ohm) const {
  if (!VelocityFactorFits(vf_) || !Positive(z1_) || !Positive(z2_) || !(feed.R > 0.0F)) {
    return MatchRefusalKind::NotMatchable;
  }
  // The line-side cable goes before the feed-side one, and the angles returned belong to them in
  // that order.
  const auto fit = SeriesSectionFor({feed.R, feed.X}, z0Ohm, z1_, z2_);
  if (!fit) return MatchRefusalKind::NoSectionForFeed;
  SeriesSectionNetwork::Values v;
  v.Z0Ohm = z0Ohm;
  v.DesignFreqMhz = freqMhz;
  v.LineSideOhm = z1_;
  v.FeedSideOhm = z2_;
  v.VelocityFactor = vf_;
  v.LineSideThetaRad = fit->LineSideThetaRad;
  v.FeedSideThetaRad = fit->FeedSideThetaRad;
  return std::make_shared<SeriesSectionNetwork>(v);
}

}  // namespace yagi
