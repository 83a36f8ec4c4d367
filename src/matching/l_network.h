// The L network of two lumped parts between the feed and the line, both
// solutions (Pozar, Microwave Engineering, 5.1). For a feed resistance
// below the line's the series part is at the feed and the shunt part at the
// line: X = +-sqrt(R (Z0 - R)) - XL, B = +-sqrt((Z0 - R) / R) / Z0. Above
// it (or equal), the shunt part is at the feed:
// B = (XL +- sqrt(R / Z0) sqrt(R^2 + XL^2 - Z0 R)) / (R^2 + XL^2),
// X = 1/B + XL Z0 / R - Z0 / (B R). A positive reactance is an inductor,
// a negative one a capacitor; a positive susceptance a capacitor. Over the
// band each part keeps its inductance or capacitance. The Q given is the
// loaded Q at the junction of the two parts, |X| / R there.
// Ohms, siemens, MHz, pF, nH.
#pragma once

#include <array>

#include "matching/match_circuits.h"
#include "matching/match_designer.h"
#include "matching/matching_network.h"

namespace yagi {

struct LSolution {
  bool SeriesAtFeed = true;  // false: the shunt part at the feed
  double SeriesOhm = 0.0;    // at the design frequency
  double ShuntSiemens = 0.0;
  double JunctionQ = 0.0;
};

// Both solutions for `feed` on `z0`; nothing where the feed has no
// resistance.
std::optional<std::array<LSolution, 2>> LSolutionsFor(ComplexOhms feed, double z0);

class LNetwork final : public MatchingNetwork {
 public:
  struct Values {
    double Z0Ohm = 50.0;
    double DesignFreqMhz = 0.0;
    std::array<LSolution, 2> Solutions;
    int Chosen = 1;  // the one analysed over the band, 1 or 2
  };
  explicit LNetwork(const Values& v) : v_(v) {}

  const Values& Design() const { return v_; }

  std::string_view Key() const override { return "lnet"; }
  std::string_view Words() const override { return "L network"; }
  MatchedFeed Through(Impedance feed, float freqMhz, float z0Ohm) const override;
  std::vector<MatchPart> Parts() const override;
  ComplexOhms Seen(ComplexOhms feed, double freqMhz) const;

 private:
  Values v_;
};

class LNetworkDesigner final : public MatchDesigner {
 public:
  explicit LNetworkDesigner(int solution) : solution_(solution) {}

  std::string_view Words() const override { return "L network"; }
  std::variant<std::shared_ptr<const MatchingNetwork>, MatchRefusalKind> Design(
      const YagiDesign& d, Impedance feed, float freqMhz, float z0Ohm) const override;

 private:
  int solution_;
};

}  // namespace yagi
