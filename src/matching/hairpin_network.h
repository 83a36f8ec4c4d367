// The hairpin (beta) match: a shorted two-wire line across the feed
// terminals of a driven element made a little short, so that its feed is
// capacitive. Seen from the line, the hairpin's inductance in parallel with
// R + jXc gives a pure Z0 when Xc = -sqrt(R (Z0 - R)) and the hairpin's
// reactance is XL = R Z0 / |Xc| (the L network of a series capacitor, the
// element's own reactance, and a shunt inductor). So the feed resistance
// must be below the line's, and the element is trimmed to give Xc.
//
// The trim is estimated from the element's own reactance against its
// length, the thin dipole taken as an open two-wire line (Schelkunoff's
// mean characteristic impedance Za = 120 (ln(2h/a) - 1), X = -Za cot(kh)):
// coupling to the parasitic elements changes the slope a little, so a
// built beam is trimmed to the SWR, and the design file shortened by the
// figure given for a model of the trimmed element. Over the band the trim
// follows the same law and the hairpin is the shorted air line it is.
// Ohms, MHz, inches, nH.
#pragma once

#include "matching/match_circuits.h"
#include "matching/match_designer.h"
#include "matching/matching_network.h"

namespace yagi {

// The hairpin's conductors: their diameter and centre spacing, inches.
struct HairpinRod {
  double RodDia = 0.25;
  double RodSpace = 2.0;
};

// The driven element as the trim sees it: its half length and the mean
// radius of its tubes, weighted by length, inches.
struct ElementHalf {
  double HalfInches = 0.0;
  double RadiusInches = 0.0;
};
ElementHalf DrivenHalf(const YagiDesign& d);

// The change of the element's reactance at `freqMhz` when each half is
// `shortInches` shorter (negative: longer), ohms.
double TrimReactance(const ElementHalf& e, double shortInches, double freqMhz);
// Each half's shortening that changes the reactance by `deltaOhm`; nothing
// where no length of the element gives it.
std::optional<double> TrimForReactance(const ElementHalf& e, double deltaOhm, double freqMhz);

// The characteristic impedance of two parallel round wires in air,
// (eta0 / pi) acosh(S / d).
double TwoWireOhms(double diaInches, double spaceInches);

class HairpinNetwork final : public MatchingNetwork {
 public:
  struct Values {
    double Z0Ohm = 50.0;
    double DesignFreqMhz = 0.0;
    HairpinRod Rod;
    ElementHalf Element;
    double HalfTrimInches = 0.0;  // each half's shortening
    double TargetXOhm = 0.0;      // the trimmed feed's reactance, Xc
    double ReactanceOhm = 0.0;    // the hairpin's at the design frequency, XL
    double LengthInches = 0.0;    // from the feed terminals to the short
  };
  explicit HairpinNetwork(const Values& v) : v_(v) {}

  const Values& Design() const { return v_; }

  std::string_view Key() const override { return "hairpin"; }
  std::string_view Words() const override { return "hairpin match"; }
  MatchedFeed Through(Impedance feed, float freqMhz, float z0Ohm) const override;
  std::vector<MatchPart> Parts() const override;

  // In double precision: the trim's reactance in series with the feed, the
  // shorted hairpin line across the two.
  ComplexOhms Seen(ComplexOhms feed, double freqMhz) const;
  double InductanceNh() const;

 private:
  Values v_;
};

class HairpinDesigner final : public MatchDesigner {
 public:
  explicit HairpinDesigner(const HairpinRod& rod) : rod_(rod) {}

  std::string_view Words() const override { return "hairpin match"; }
  std::variant<std::shared_ptr<const MatchingNetwork>, MatchRefusalKind> Design(
      const YagiDesign& d, Impedance feed, float freqMhz, float z0Ohm) const override;
  // For an inductive feed, the overall shortening that makes it Xc; for one
  // more capacitive than Xc, the lengthening (below 0).
  std::optional<double> ShorteningInches(const YagiDesign& d, Impedance feed, float freqMhz,
                                         float z0Ohm) const override;

 private:
  HairpinRod rod_;
};

}  // namespace yagi
