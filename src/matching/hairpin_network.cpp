#include "matching/hairpin_network.h"

#include <algorithm>
#include <cmath>

namespace yagi {

namespace {

// The impedance of free space over pi, ohms (376.730313 / pi).
constexpr double kEta0OverPi = 376.730313668 / std::numbers::pi;

double WaveNumberPerInch(double freqMhz) {
  return 2.0 * std::numbers::pi / WavelengthInches(freqMhz);
}

// Schelkunoff's mean characteristic impedance of a thin dipole of half
// length h and radius a.
double MeanElementOhms(const ElementHalf& e) {
  return 120.0 * (std::log(2.0 * e.HalfInches / e.RadiusInches) - 1.0);
}

double Cot(double x) { return std::cos(x) / std::sin(x); }

// The reactance the trimmed feed must have, Xc = -sqrt(R (Z0 - R)).
double TargetReactance(double r, double z0) { return -std::sqrt(r * (z0 - r)); }

}  // namespace

ElementHalf DrivenHalf(const YagiDesign& d) {
  ElementHalf e;
  double diaLength = 0.0;
  for (int j = 1; j <= d.MaxSeg(d.Driven); ++j) {
    const TaperSegment& s = d.Seg(d.Driven, j);
    e.HalfInches += s.SegLen;
    diaLength += static_cast<double>(s.SegDia) * s.SegLen;
  }
  if (e.HalfInches > 0.0) e.RadiusInches = diaLength / e.HalfInches / 2.0;
  return e;
}

double TrimReactance(const ElementHalf& e, double shortInches, double freqMhz) {
  const double k = WaveNumberPerInch(freqMhz);
  return MeanElementOhms(e) * (Cot(k * e.HalfInches) - Cot(k * (e.HalfInches - shortInches)));
}

std::optional<double> TrimForReactance(const ElementHalf& e, double deltaOhm, double freqMhz) {
  if (!(e.HalfInches > 0.0 && e.RadiusInches > 0.0)) return std::nullopt;
  const double za = MeanElementOhms(e);
  if (!(za > 0.0)) return std::nullopt;
  const double k = WaveNumberPerInch(freqMhz);
  // cot(k (h - s)) = cot(kh) - dX / Za, k (h - s) taken in (0, pi).
  const double cotTrimmed = Cot(k * e.HalfInches) - deltaOhm / za;
  const double trimmed = std::atan2(1.0, cotTrimmed) / k;
  if (!std::isfinite(trimmed) || !(trimmed > 0.0)) return std::nullopt;
  return e.HalfInches - trimmed;
}

double TwoWireOhms(double diaInches, double spaceInches) {
  return kEta0OverPi * std::acosh(spaceInches / diaInches);
}

ComplexOhms HairpinNetwork::Seen(ComplexOhms feed, double freqMhz) const {
  const ComplexOhms trimmed = InSeries(feed, TrimReactance(v_.Element, v_.HalfTrimInches, freqMhz));
  const double hairpin = TwoWireOhms(v_.Rod.RodDia, v_.Rod.RodSpace) *
                         std::tan(WaveNumberPerInch(freqMhz) * v_.LengthInches);
  return Across(trimmed, -1.0 / hairpin);
}

double HairpinNetwork::InductanceNh() const {
  return v_.ReactanceOhm / AngularFrequency(v_.DesignFreqMhz) * 1e9;
}

MatchedFeed HairpinNetwork::Through(Impedance feed, float freqMhz, float /*z0Ohm*/) const {
  MatchedFeed m;
  m.Feed = feed;
  const ComplexOhms z = Seen({feed.R, feed.X}, freqMhz);
  if (std::isfinite(z.real()) && std::isfinite(z.imag())) {
    m.Seen = Impedance{static_cast<float>(z.real()), static_cast<float>(z.imag())};
  }
  return m;
}

std::vector<MatchPart> HairpinNetwork::Parts() const {
  using Q = PartQuantity;
  using R = PartRole;
  return {
      {"z0_ohm", "", Q::Ohms, R::Line, v_.Z0Ohm},
      {"shortening_", "driven element shortened by ", Q::Inches, R::Designed,
       2.0 * v_.HalfTrimInches},
      {"feed_x_ohm", " to X ", Q::Ohms, R::Designed, v_.TargetXOhm},
      {"inductance_nh", ", hairpin ", Q::Nanohenries, R::Designed, InductanceNh()},
      {"reactance_ohm", "", Q::Ohms, R::Designed, v_.ReactanceOhm},
      {"rod_dia_", ": rod ", Q::Inches, R::Setting, v_.Rod.RodDia},
      {"rod_spacing_", " at ", Q::Inches, R::Setting, v_.Rod.RodSpace},
      {"line_z0_ohm", "", Q::Ohms, R::Designed, TwoWireOhms(v_.Rod.RodDia, v_.Rod.RodSpace)},
      {"length_", ", length ", Q::Inches, R::Designed, v_.LengthInches},
  };
}

std::variant<std::shared_ptr<const MatchingNetwork>, MatchRefusalKind> HairpinDesigner::Design(
    const YagiDesign& d, Impedance feed, float freqMhz, float z0Ohm) const {
  const double r = feed.R;
  const double z0 = z0Ohm;
  if (!(r > 0.0) || !(r < z0)) return MatchRefusalKind::FeedAboveLine;
  if (!(feed.X < 0.0F)) return MatchRefusalKind::FeedNotCapacitive;
  if (!(rod_.RodSpace > rod_.RodDia)) return MatchRefusalKind::RodTouches;
  HairpinNetwork::Values v;
  v.Z0Ohm = z0;
  v.DesignFreqMhz = freqMhz;
  v.Rod = rod_;
  v.Element = DrivenHalf(d);
  v.TargetXOhm = TargetReactance(r, z0);
  const auto trim = TrimForReactance(v.Element, v.TargetXOhm - feed.X, freqMhz);
  if (!trim) return MatchRefusalKind::NotMatchable;
  // The trim only shortens: a feed more capacitive than Xc asks for a longer
  // element, which the design file must give (a shortening of a millionth
  // of an inch below 0 is the rounding of a feed at Xc already).
  if (*trim < -1e-6) return MatchRefusalKind::FeedTooCapacitive;
  v.HalfTrimInches = std::max(*trim, 0.0);
  v.ReactanceOhm = r * z0 / -v.TargetXOhm;
  // The shorted line's reactance Zc tan(beta l) equal to XL: under a
  // quarter wave, as XL is positive.
  v.LengthInches = std::atan(v.ReactanceOhm / TwoWireOhms(rod_.RodDia, rod_.RodSpace)) /
                   WaveNumberPerInch(freqMhz);
  return std::make_shared<HairpinNetwork>(v);
}

std::optional<double> HairpinDesigner::ShorteningInches(const YagiDesign& d, Impedance feed,
                                                        float freqMhz, float z0Ohm) const {
  if (!(feed.R > 0.0F && feed.R < z0Ohm)) return std::nullopt;
  const auto trim =
      TrimForReactance(DrivenHalf(d), TargetReactance(feed.R, z0Ohm) - feed.X, freqMhz);
  // Only for the two refusals of length: an inductive feed, or one more
  // capacitive than Xc.
  if (!trim || (feed.X < 0.0F && *trim >= -1e-6)) return std::nullopt;
  return 2.0 * *trim;
}

}  // namespace yagi
