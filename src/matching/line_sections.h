// Matches made of cable: the single-section (quarter-wave) transformer and
// the series-section (two-cable) match, both lossless lines of a velocity
// factor, their electrical lengths scaling with frequency over the band.
//
// A single section of impedance Zq, theta long, turns the feed R + jX into
// Z0 exactly when Zq^2 = Z0 R - Z0 X^2 / (Z0 - R) and
// tan(theta) = Zq (Z0 - R) / (Z0 X) (the real and imaginary parts of
// Zin = Z0 solved together): a quarter wave of sqrt(Z0 R) for a resistive
// feed. Given a cable of its own impedance, the section is a quarter wave
// and leaves the SWR it leaves. The nearest standard cable (one run, or two
// in parallel) is named with the SWR it leaves at the designed length.
//
// The series section: a cable of Z2 at the feed, then one of Z1 to the line
// (Regier's match, usually of the line's and the load's cables). The first
// moves the feed round a circle of constant reflection about Z2; where that
// circle meets the circle about Z1 through Z0, the second carries the point
// to Z0. The meeting points are found by bisection to the last bit of
// theta2 and the pair of the shortest total length kept.
// Ohms, MHz, inches, degrees in the parts.
#pragma once

#include "matching/match_circuits.h"
#include "matching/match_designer.h"
#include "matching/matching_network.h"

namespace yagi {

inline constexpr double kDefaultVelocityFactor = 0.66;  // solid polyethylene coax

// The standard cables the transformer's nearest is chosen from: 50, 75 and
// 93 ohm coax, and 25 and 37.5 ohm as two of 50 or 75 in parallel.
inline constexpr double kStandardCableOhms[] = {25.0, 37.5, 50.0, 75.0, 93.0};

// The impedance of the standard cable nearest `ohms` by ratio.
double NearestStandardCable(double ohms);

// The single section matching `feed` to `z0`: its impedance and electrical
// length (radians, in (0, pi)); nothing where no section does.
struct SectionFit {
  double LineOhm = 0.0;
  double ThetaRad = 0.0;
};
std::optional<SectionFit> SingleSectionFor(ComplexOhms feed, double z0);

class QuarterWaveNetwork final : public MatchingNetwork {
 public:
  struct Values {
    double Z0Ohm = 50.0;
    double DesignFreqMhz = 0.0;
    double LineOhm = 0.0;  // the section's impedance
    double VelocityFactor = kDefaultVelocityFactor;
    double ThetaRad = 0.0;    // its electrical length at the design frequency
    double IdealOhm = 0.0;    // the impedance that would match (0: none would)
    double NearestOhm = 0.0;  // the nearest standard cable's
    double NearestSwr = 0.0;  // the SWR it leaves at this length
  };
  explicit QuarterWaveNetwork(const Values& v) : v_(v) {}

  const Values& Design() const { return v_; }
  double LengthInches() const;

  std::string_view Key() const override { return "qwave"; }
  std::string_view Words() const override { return "quarter-wave transformer"; }
  MatchedFeed Through(Impedance feed, float freqMhz, float z0Ohm) const override;
  std::vector<MatchPart> Parts() const override;
  ComplexOhms Seen(ComplexOhms feed, double freqMhz) const;

 private:
  Values v_;
};

// With a cable impedance, a quarter wave of it; without, the section that
// matches.
class QuarterWaveDesigner final : public MatchDesigner {
 public:
  QuarterWaveDesigner(std::optional<double> lineOhm, double velocityFactor)
      : lineOhm_(lineOhm), vf_(velocityFactor) {}

  std::string_view Words() const override { return "quarter-wave transformer"; }
  std::variant<std::shared_ptr<const MatchingNetwork>, MatchRefusalKind> Design(
      const YagiDesign& d, Impedance feed, float freqMhz, float z0Ohm) const override;

 private:
  std::optional<double> lineOhm_;
  double vf_;
};

class SeriesSectionNetwork final : public MatchingNetwork {
 public:
  struct Values {
    double Z0Ohm = 50.0;
    double DesignFreqMhz = 0.0;
    double LineSideOhm = 0.0;  // Z1, towards the line
    double FeedSideOhm = 0.0;  // Z2, at the feed
    double VelocityFactor = kDefaultVelocityFactor;
    double LineSideThetaRad = 0.0;
    double FeedSideThetaRad = 0.0;
  };
  explicit SeriesSectionNetwork(const Values& v) : v_(v) {}

  const Values& Design() const { return v_; }

  std::string_view Key() const override { return "series"; }
  std::string_view Words() const override { return "series-section match"; }
  MatchedFeed Through(Impedance feed, float freqMhz, float z0Ohm) const override;
  std::vector<MatchPart> Parts() const override;
  ComplexOhms Seen(ComplexOhms feed, double freqMhz) const;

 private:
  Values v_;
};

// The two electrical lengths (radians, each in [0, pi)) of cables `z1`
// (line side) and `z2` (feed side) matching `feed` to `z0`, the shortest
// pair; nothing where the circles do not meet.
struct SeriesFit {
  double LineSideThetaRad = 0.0;
  double FeedSideThetaRad = 0.0;
};
std::optional<SeriesFit> SeriesSectionFor(ComplexOhms feed, double z0, double z1, double z2);

class SeriesSectionDesigner final : public MatchDesigner {
 public:
  SeriesSectionDesigner(double lineSideOhm, double feedSideOhm, double velocityFactor)
      : z1_(lineSideOhm), z2_(feedSideOhm), vf_(velocityFactor) {}

  std::string_view Words() const override { return "series-section match"; }
  std::variant<std::shared_ptr<const MatchingNetwork>, MatchRefusalKind> Design(
      const YagiDesign& d, Impedance feed, float freqMhz, float z0Ohm) const override;

 private:
  double z1_, z2_, vf_;
};

// A physical length, inches, of `thetaRad` on a cable of velocity factor
// `vf` at `freqMhz`.
double CableInches(double thetaRad, double vf, double freqMhz);

}  // namespace yagi
