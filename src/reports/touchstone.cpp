#include "reports/touchstone.h"

#include <complex>
#include <cstdio>
#include <string>

#include "numbers/number_format.h"
#include "numbers/safe_text.h"

namespace yagi {

namespace {

// The frequencies as the tables give them (4 decimals); the reflection to
// nine significant digits: more than the 32-bit figures carry, so that a
// tool reading the file sees the reflection the tables were computed from.
std::string Real(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", v);
  return buf;
}

// Comment text on one line: the label's control characters shown as '?'.
void Comment(std::ostream& out, const std::string& text) { out << "! " << SafeText(text) << '\n'; }

}  // namespace

void WriteTouchstone(std::ostream& out, const TableHead& head,
                     std::span<const PointFigures> points) {
  const MatchingNetwork* network = head.Match != nullptr ? head.Match->Network.get() : nullptr;
  Comment(out, head.Label);
  Comment(out, "file " + head.FileName + ", " + std::string(ModelName(head.Model.Kind)) + " model");
  if (network != nullptr) {
    const std::string parts = MatchPartsLine(*network, head.Unit);
    Comment(out, "S11 through the " + std::string(network->Words()) + " designed at " +
                     Fixed(head.Match->DesignFreqMhz, 3) + " MHz: " + parts);
  } else {
    Comment(out, "S11 of the bare feed");
  }
  out << "# MHZ S RI R " << Real(head.Z0Ohm) << '\n';
  const double z0 = head.Z0Ohm;
  for (const PointFigures& p : points) {
    std::complex<double> z{p.FeedR, p.FeedX};
    std::complex<double> s11{1.0, 0.0};
    bool reflects = false;
    if (network != nullptr) {
      const auto seen = MatchedImpedance(*head.Match, p);
      if (seen) {
        z = {seen->R, seen->X};
      } else {
        reflects = true;
      }
    }
    if (!reflects) s11 = (z - z0) / (z + z0);
    out << Fixed(p.FreqMhz, kFigureDecimals) << ' ' << Real(s11.real()) << ' ' << Real(s11.imag())
        << '\n';
  }
}

}  // namespace yagi
