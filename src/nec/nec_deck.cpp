#include "nec/nec_deck.h"

#include <cmath>
#include <cstdio>

#include "hallen/model_constants.h"
#include "numbers/safe_text.h"

namespace yagi {

namespace {

constexpr int kFieldWidth = 10;
// Micrometres for coordinates; radii, a few millimetres, one digit more.
constexpr int kCoordinateDecimals = 6;
constexpr int kRadiusDecimals = 7;

// Pattern cuts: 180 directions of 2 degrees make a whole plane.
constexpr int kCutPoints = 180;
constexpr double kCutStepDeg = 2.0;

std::string Int(int value, int width) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%*d", width, value);
  return buf;
}

// The card name and its integer fields: columns 3-5, then 5 columns each.
std::string Card(const char* name, std::initializer_list<int> ints) {
  std::string line = name;
  bool first = true;
  for (int i : ints) {
    line += Int(i, first ? 3 : 5);
    first = false;
  }
  return line;
}

std::string Reals(std::initializer_list<double> reals) {
  std::string text;
  for (double r : reals) text += NecField(r, kCoordinateDecimals);
  return text;
}

// A comment card is one line of printable text: a control character in a
// label or a file name (a line end, a NUL, an escape) would cut the card or
// start another, so it goes through the one control-character filter.
// It is also cut to end the card at column 80, NEC-2's card width, at a
// character's start: nec2c fails outright on a line of 134 characters or
// more, which a long file name made.
constexpr std::size_t kCardColumns = 80;
std::string CommentText(const std::string& text, std::size_t lead) {
  std::string shown = SafeText(TrimmedLabel(text));
  const std::size_t room = kCardColumns - lead;
  if (shown.size() <= room) return shown;
  return shown.substr(0, CharacterStart(shown, room));
}

// The tag is the card's first integer, in columns 3-5: the most wires a
// design can have must fit there.
static_assert(YagiDesign::kCapacity * (2 * kMaxSegments - 1) <= 999);

// The number of segments for a wire of `lenInches` at `waveLenInches`, as a
// real: it is compared with what a card holds before it becomes an int.
double SegmentsFor(double lenInches, double waveLenInches, int perWavelength) {
  const double wanted = std::ceil(lenInches / waveLenInches * perWavelength - 1e-9);
  return wanted < 1.0 ? 1.0 : wanted;
}

bool WireFits(const NecWire& w) {
  for (const double v : {w.X1, w.Y1, w.Z1, w.X2, w.Y2, w.Z2, w.Radius}) {
    if (!FitsNecField(v)) return false;
  }
  return true;
}

}  // namespace

std::string NecField(double value, int maxDecimals) {
  char buf[64];
  for (int decimals = maxDecimals; decimals >= 0; --decimals) {
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    std::string text = buf;
    if (text.find_first_not_of("-0.") == std::string::npos) text = text.substr(text[0] == '-');
    if (static_cast<int>(text.size()) < kFieldWidth) {
      return std::string(static_cast<std::size_t>(kFieldWidth) - text.size(), ' ') + text;
    }
  }
  std::snprintf(buf, sizeof buf, " %9.2E", value);
  return buf;
}

bool FitsNecField(double value) {
  return std::isfinite(value) &&
         NecField(value, kRadiusDecimals).size() == static_cast<std::size_t>(kFieldWidth);
}

NecGeometryOutcome NecGeometryOf(const YagiDesign& d, float highestFreqMhz,
                                 int segmentsPerWavelength, double heightM) {
  NecGeometryOutcome out;
  if (d.Numel < 1 || d.Numel > YagiDesign::kCapacity) {
    out.Refused = NecGeometryRefusal{NecGeometryRefusal::Kind::ElementCount, d.Numel};
    return out;
  }
  if (d.Driven < 1 || d.Driven > d.Numel) {
    out.Refused = NecGeometryRefusal{NecGeometryRefusal::Kind::DrivenOutside, d.Driven};
    out.Refused->Count = d.Numel;
    return out;
  }
  if (!(highestFreqMhz > 0.0F) || !std::isfinite(highestFreqMhz)) {
    out.Refused = NecGeometryRefusal{NecGeometryRefusal::Kind::FrequencyNotPositive};
    out.Refused->FreqMhz = highestFreqMhz;
    return out;
  }
  if (!FitsNecField(heightM)) {
    out.Refused = NecGeometryRefusal{NecGeometryRefusal::Kind::OffTheCard};
    return out;
  }
  const double waveLenInches = static_cast<double>(kWaveLenInchMhz) / highestFreqMhz;
  // A count past what a card holds is refused as the real it is, before any
  // conversion (at 1e30 MHz it is past what an int holds too).
  const auto tooMany = [&](int k, int j, double wanted) {
    out.Refused = NecGeometryRefusal{NecGeometryRefusal::Kind::WireSegments, k, j};
    out.Refused->Count = segmentsPerWavelength;
    out.Refused->FreqMhz = highestFreqMhz;
    out.Refused->Wanted = wanted;
  };
  double xInches = 0.0;
  int tag = 0;
  for (int k = 1; k <= d.Numel; ++k) {
    if (k > 1) {
      if (!(d.ElSpace(k - 1) > 0.0F)) {
        out.Refused = NecGeometryRefusal{NecGeometryRefusal::Kind::SpacingNotPositive, k - 1};
        return out;
      }
      xInches += d.ElSpace(k - 1);
    }
    if (d.MaxSeg(k) < 1 || d.MaxSeg(k) > kMaxSegments) {
      out.Refused = NecGeometryRefusal{NecGeometryRefusal::Kind::NoTubes, k};
      return out;
    }
    const double x = xInches * kMetresPerInch;
    double outInches = 0.0;  // where the tube before ends, from the boom
    for (int j = 1; j <= d.MaxSeg(k); ++j) {
      const TaperSegment& s = d.Seg(k, j);
      if (!(s.SegLen > 0.0F) || !(s.SegDia > 0.0F) || !std::isfinite(s.SegLen) ||
          !std::isfinite(s.SegDia)) {
        out.Refused = NecGeometryRefusal{NecGeometryRefusal::Kind::TubeWithoutSize, k, j};
        return out;
      }
      const double inner = outInches * kMetresPerInch;
      outInches += s.SegLen;
      const double outer = outInches * kMetresPerInch;
      const double radius = s.SegDia / 2.0 * kMetresPerInch;
      // kMostWireSegments is odd: an even count below it becomes odd within it.
      static_assert(kMostWireSegments % 2 == 1);
      const double wanted =
          SegmentsFor(j == 1 ? 2.0 * s.SegLen : s.SegLen, waveLenInches, segmentsPerWavelength);
      if (!(wanted <= kMostWireSegments)) {
        tooMany(k, j, wanted);
        return out;
      }
      int n = static_cast<int>(wanted);
      const std::size_t first = out.Geometry.Wires.size();
      if (j == 1) {
        if (n % 2 == 0) ++n;
        out.Geometry.Wires.push_back({++tag, n, x, -outer, heightM, x, outer, heightM, radius});
        if (k == d.Driven) {
          out.Geometry.FeedTag = tag;
          out.Geometry.FeedSegment = (n + 1) / 2;
        }
      } else {
        // Both halves run towards +y, as the centre wire does.
        out.Geometry.Wires.push_back({++tag, n, x, inner, heightM, x, outer, heightM, radius});
        out.Geometry.Wires.push_back({++tag, n, x, -outer, heightM, x, -inner, heightM, radius});
      }
      for (std::size_t w = first; w < out.Geometry.Wires.size(); ++w) {
        if (!WireFits(out.Geometry.Wires[w])) {
          out.Refused = NecGeometryRefusal{NecGeometryRefusal::Kind::OffTheCard, k, j};
          return out;
        }
      }
    }
  }
  return out;
}

void WriteNecDeck(std::ostream& out, const YagiDesign& d, const std::string& sourceFile,
                  const NecGeometry& g, std::span<const float> freqsMhz, const NecGround* ground,
                  double conductivitySm) {
  const std::string fileCard = "CM From the design file ";
  out << "CM " << CommentText(d.Label, 3) << '\n';
  out << fileCard << CommentText(sourceFile, fileCard.size()) << '\n';
  out << "CM Metres; every tube one wire of its own radius; boom along x, elements along y\n";
  if (ground == nullptr) {
    out << "CM Free space; fed at the centre of element " << d.Driven << '\n';
  } else {
    const double h = g.Wires.empty() ? 0.0 : g.Wires.front().Z1;
    out << "CM " << (ground->Perfect ? "Perfect ground" : "Real ground (Sommerfeld-Norton)")
        << ", the beam " << NecField(h, kCoordinateDecimals).substr(1) << " m above it; fed at "
        << "the centre of element " << d.Driven << '\n';
  }
  out << "CE\n";
  for (const NecWire& w : g.Wires) {
    out << Card("GW", {w.Tag, w.Segments}) << Reals({w.X1, w.Y1, w.Z1, w.X2, w.Y2, w.Z2})
        << NecField(w.Radius, kRadiusDecimals) << '\n';
  }
  out << Card("GE", {ground == nullptr ? 0 : 1}) << '\n';
  if (ground != nullptr) {
    if (ground->Perfect) {
      out << Card("GN", {1}) << '\n';
    } else {
      out << Card("GN", {2, 0, 0, 0}) << Reals({ground->Permittivity, ground->ConductivitySm})
          << '\n';
    }
  }
  if (conductivitySm > 0.0) out << Card("LD", {5, 0, 0, 0}) << Reals({conductivitySm}) << '\n';
  out << Card("EX", {0, g.FeedTag, g.FeedSegment, 0}) << Reals({1.0, 0.0}) << '\n';
  for (float f : freqsMhz) {
    if (ground != nullptr) {
      out << Card("FR", {0, 1, 0, 0}) << Reals({f, 0.0}) << '\n';
      const int points = static_cast<int>(std::lround(90.0 / ground->ElevationStepDeg)) + 1;
      out << Card("RP", {0, points, 2, 1000}) << Reals({0.0, 0.0, ground->ElevationStepDeg, 180.0})
          << '\n';
      if (ground->AzimuthElevationDeg) {
        out << Card("RP", {0, 1, kCutPoints, 1000})
            << Reals({90.0 - *ground->AzimuthElevationDeg, 0.0, 0.0, kCutStepDeg}) << '\n';
      }
      continue;
    }
    out << Card("FR", {0, 1, 0, 0}) << Reals({f, 0.0}) << '\n';
    // The plane of the elements, then the plane through the boom
    // perpendicular to them; vertical and horizontal gains and their total.
    out << Card("RP", {0, 1, kCutPoints, 1000}) << Reals({90.0, 0.0, 0.0, kCutStepDeg}) << '\n';
    out << Card("RP", {0, kCutPoints, 1, 1000}) << Reals({0.0, 0.0, kCutStepDeg, 0.0}) << '\n';
  }
  out << "EN\n";
}

}  // namespace yagi
