/*
 * Matches a feed to a line with one series and one shunt reactance. LSolutionsFor gives both
 * solutions at the design frequency, and the designer stores the pair with the number of the
 * chosen one. Seen scales the chosen parts to another frequency and applies them from the feed
 * outward, while Parts reports both solutions as inductors and capacitors. The sign of a value
 * alone tells which kind of part it is, so signs must be kept through every step.
 */
#include "matching/l_network.h"

#include <cmath>
#include <string>

namespace yagi {

namespace {

// A reactance at the design frequency at another: an inductor's grows with
// frequency, a capacitor's shrinks.
double ReactanceAt(double ohmAtDesign, double scale) {
  // With a scale of 2, an inductor of 50 ohms becomes 100 and a capacitor of -50 becomes -25.
  return ohmAtDesign >= 0.0 ? ohmAtDesign * scale : ohmAtDesign / scale;
}
// A susceptance likewise: a capacitor's grows, an inductor's shrinks.
double SusceptanceAt(double siemensAtDesign, double scale) {
  return siemensAtDesign >= 0.0 ? siemensAtDesign * scale : siemensAtDesign / scale;
}

double JunctionQ(ComplexOhms z) { return std::fabs(z.imag()) / z.real(); }

// A reactance or susceptance as the part it is: its key suffix, quantity and
// value (an inductor in nH, a capacitor in pF).
MatchPart PartOf(const std::string& stem, const std::string& text, bool isSeries, double value,
                 double omega) {
  // The sign rule is opposite for the two positions. Zero counts as a series inductor or a shunt
  // capacitor, whose formulas divide by omega alone, so a part of no value comes out as 0 instead
  // of a division by zero.
  const bool inductor = isSeries ? value >= 0.0 : value < 0.0;
  MatchPart p;
  p.TextBefore = text;
  p.Role = PartRole::Designed;
  if (inductor) {
    p.Key = stem + "_nh";
    p.Quantity = PartQuantity::Nanohenries;
    p.Value = isSeries ? value / omega * 1e9 : -1.0 / (omega * value) * 1e9;
  } else {
    p.Key = stem + "_pf";
    p.Quantity = PartQuantity::Picofarads;
    p.Value = isSeries ? -1.0 / (omega * value) * 1e12 : value / omega * 1e12;
  }
  return p;
}

}  // namespace

std::optional<std::array<LSolution, 2>> LSolutionsFor(ComplexOhms feed, double z0) {
  const double r = feed.real();
  const double x = feed.imag();
  // Written as negated comparisons so that a NaN is refused as well.
  if (!(r > 0.0) || !(z0 > 0.0)) return std::nullopt;
  std::array<LSolution, 2> out;
  // For 25 ohms on a 50 ohm line, root is 25 and b is 0.02. The first solution makes 25 + j25,
  // whose admittance is 0.02 - j0.02, and the shunt 0.02 cancels the rest to leave 50 ohms.
  if (r < z0) {
    const double root = std::sqrt(r * (z0 - r));
    const double b = std::sqrt((z0 - r) / r) / z0;
    for (int i = 0; i < 2; ++i) {
      const double sign = i == 0 ? 1.0 : -1.0;
      LSolution& s = out[static_cast<std::size_t>(i)];
      s.SeriesAtFeed = true;
      // The feed's own reactance already supplies x of the wanted total, so the series part makes
      // up the difference.
      s.SeriesOhm = sign * root - x;
      s.ShuntSiemens = sign * b;
      s.JunctionQ = JunctionQ(InSeries(feed, s.SeriesOhm));
    }
    return out;
  }
  // Here r is at least z0, so mag2 - z0 * r cannot be negative in exact arithmetic. For 100 ohms
  // on 50, the first solution is a shunt of 0.01 siemens, giving 50 - j50, and a series part of 50
  // ohms.
  const double mag2 = r * r + x * x;
  const double root = std::sqrt(r / z0) * std::sqrt(mag2 - z0 * r);
  for (int i = 0; i < 2; ++i) {
    const double sign = i == 0 ? 1.0 : -1.0;
    LSolution& s = out[static_cast<std::size_t>(i)];
    s.SeriesAtFeed = false;
    // With r equal to z0 one sign can give zero even for a reactive feed: 50 + j30 on 50 has a
    // root of 30, so the second solution has no shunt and a series part of -30.
    s.ShuntSiemens = (x + sign * root) / mag2;
    // A feed of exactly the line's impedance needs no shunt part.
    s.SeriesOhm =
        s.ShuntSiemens == 0.0 ? -x : 1.0 / s.ShuntSiemens + x * z0 / r - z0 / (s.ShuntSiemens * r);
    s.JunctionQ = JunctionQ(Across(feed, s.ShuntSiemens));
  }
  return out;
}

ComplexOhms LNetwork::Seen(ComplexOhms feed, double freqMhz) const {
  // Chosen counts from 1 and the array from 0. Nothing is checked here; the designer admits 1 and
  // 2 alone.
  const LSolution& s = v_.Solutions[static_cast<std::size_t>(v_.Chosen - 1)];
  const double scale = freqMhz / v_.DesignFreqMhz;
  const double x = ReactanceAt(s.SeriesOhm, scale);
  const double b = SusceptanceAt(s.ShuntSiemens, scale);
  // The part at the feed is applied first. Swapping the order would describe a different network.
  return s.SeriesAtFeed ? Across(InSeries(feed, x), b) : InSeries(Across(feed, b), x);
}

MatchedFeed LNetwork::Through(Impedance feed, float freqMhz, float /*z0Ohm*/) const {
  MatchedFeed m;
  m.Feed = feed;
  const ComplexOhms z = Seen({feed.R, feed.X}, freqMhz);
  if (std::isfinite(z.real()) && std::isfinite(z.imag())) {
    m.Seen = Impedance{static_cast<float>(z.real()), static_cast<float>(z.imag())};
  }
  return m;
}

std::vector<MatchPart> LNetwork::Parts() const {
  // Component values are taken at the design frequency, where the stored ohms and siemens hold.
  const double omega = AngularFrequency(v_.DesignFreqMhz);
  std::vector<MatchPart> parts = {
      {"z0_ohm", "", PartQuantity::Ohms, PartRole::Line, v_.Z0Ohm},
      {"solution", "", PartQuantity::Ratio, PartRole::Setting, static_cast<double>(v_.Chosen)},
  };
  for (int i = 1; i <= 2; ++i) {
    const LSolution& s = v_.Solutions[static_cast<std::size_t>(i - 1)];
    const std::string stem = i == 1 ? "first_" : "second_";
    // The solution's number leads the text of whichever part is at the feed, as that part is
    // pushed first. With 1 chosen, the list begins "1 (analysed): series at the feed " or the same
    // with shunt.
    const std::string lead = std::string(i == 1 ? "" : "; ") + std::to_string(i) +
                             (i == v_.Chosen ? " (analysed)" : "") + ": ";
    const std::string atFeed = s.SeriesAtFeed ? "series at the feed " : "shunt at the feed ";
    MatchPart series = PartOf(stem + "series", s.SeriesAtFeed ? lead + atFeed : ", series ", true,
                              s.SeriesOhm, omega);
    MatchPart shunt = PartOf(stem + "shunt", s.SeriesAtFeed ? ", shunt " : lead + atFeed, false,
                             s.ShuntSiemens, omega);
    if (s.SeriesAtFeed) {
      parts.push_back(series);
      parts.push_back(shunt);
    } else {
      parts.push_back(shunt);
      parts.push_back(series);
    }
    parts.push_back({stem + "q", ", Q ", PartQuantity::Ratio, PartRole::Designed, s.JunctionQ});
  }
  return parts;
}

std::variant<std::shared_ptr<const MatchingNetwork>, MatchRefusalKind> LNetworkDesigner::Design(
    const YagiDesign& /*d*/, Impedance feed, float freqMhz, float z0Ohm) const {
  const auto solutions = LSolutionsFor({feed.R, feed.X}, z0Ohm);
  // Refusing other solution numbers here keeps the index in Seen within the array.
  if (!solutions || (solution_ != 1 && solution_ != 2)) return MatchRefusalKind::NotMatchable;
  LNetwork::Values v;
  v.Z0Ohm = z0Ohm;
  v.DesignFreqMhz = freqMhz;
  v.Solutions = *solutions;
  v.Chosen = solution_;
  return std::make_shared<LNetwork>(v);
}

}  // namespace yagi
