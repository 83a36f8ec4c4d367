// The NEC-2 deck of a design: the two-element sample against a deck checked
// by hand (every card, line by line), and the geometry of a tapered design
// read back from the cards it writes: every tube's length, radius and place,
// each element's whole length, the element positions along the boom, the
// segmentation and the feed. Designs the deck cannot describe are refused.
#include "nec/nec_deck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "design/yagi_file.h"

namespace yagi {
namespace {

const std::string kExamples = YAGI_EXAMPLES_DIR;
const std::string kHere = YAGI_NEC_TEST_DIR;

YagiDesign Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  YagiDesign d;
  EXPECT_TRUE(in) << path;
  EXPECT_FALSE(ReadDesign(in, d).has_value()) << path;
  return d;
}

std::vector<std::string> Lines(std::istream& in) {
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

std::string DeckOf(const YagiDesign& d, const std::string& source, std::vector<float> freqs,
                   int perWavelength = kDefaultSegmentsPerWavelength) {
  float highest = 0.0F;
  for (float f : freqs) highest = std::max(highest, f);
  const NecGeometryOutcome g = NecGeometryOf(d, highest, perWavelength);
  EXPECT_FALSE(g.Refused.has_value());
  std::ostringstream out;
  WriteNecDeck(out, d, source, g.Geometry, freqs);
  return out.str();
}

TEST(NecDeck, TwoElementSampleLineByLine) {
  const YagiDesign d = Load(kExamples + "/two-element-test.yag");
  std::istringstream deck(DeckOf(d, "two-element-test.yag", {14.175F}));
  std::ifstream golden(kHere + "/golden/two-element-test.nec");
  ASSERT_TRUE(golden);
  const std::vector<std::string> want = Lines(golden);
  const std::vector<std::string> got = Lines(deck);
  for (std::size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
    EXPECT_EQ(i < got.size() ? got[i] : "(no line)", i < want.size() ? want[i] : "(no line)")
        << "line " << i + 1;
  }
}

// A GW card read back, fields separated by blanks.
struct Wire {
  int Tag = 0;
  int Segments = 0;
  double X1, Y1, Z1, X2, Y2, Z2, Radius;
  double Length() const { return std::hypot(X2 - X1, Y2 - Y1, Z2 - Z1); }
};

struct ReadBack {
  std::vector<Wire> Wires;
  int FeedTag = 0;
  int FeedSegment = 0;
  std::vector<double> FreqsMhz;
  int Cuts = 0;
};

ReadBack Parse(const std::string& deck) {
  ReadBack r;
  std::istringstream in(deck);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line.substr(2));
    const std::string card = line.substr(0, 2);
    if (card == "GW") {
      Wire w{};
      fields >> w.Tag >> w.Segments >> w.X1 >> w.Y1 >> w.Z1 >> w.X2 >> w.Y2 >> w.Z2 >> w.Radius;
      EXPECT_TRUE(fields) << line;
      r.Wires.push_back(w);
    } else if (card == "EX") {
      int type = -1;
      fields >> type >> r.FeedTag >> r.FeedSegment;
      EXPECT_EQ(type, 0) << line;
    } else if (card == "FR") {
      int type, count, i3, i4;
      double f, step;
      fields >> type >> count >> i3 >> i4 >> f >> step;
      EXPECT_EQ(count, 1) << line;
      r.FreqsMhz.push_back(f);
    } else if (card == "RP") {
      ++r.Cuts;
    }
  }
  return r;
}

bool Close(double a, double b, double tol) { return std::abs(a - b) <= tol; }

// Coordinates are written to the micrometre, radii to a tenth of one.
constexpr double kCoordTol = 1.5e-6;
constexpr double kRadiusTol = 1.5e-7;

TEST(NecDeck, TaperedDesignReadBackFromTheCards) {
  const YagiDesign d = Load(kExamples + "/3el-20m.yag");
  const std::vector<float> freqs = {14.0F, 14.175F, 14.35F};
  const ReadBack r = Parse(DeckOf(d, "3el-20m.yag", freqs));
  ASSERT_EQ(r.FreqsMhz.size(), freqs.size());
  for (std::size_t i = 0; i < freqs.size(); ++i) EXPECT_NEAR(r.FreqsMhz[i], freqs[i], 1e-5);
  EXPECT_EQ(r.Cuts, 2 * static_cast<int>(freqs.size()));

  // The wires grouped by element, by their place on the boom.
  const double waveLenM = 11802.85 / 14.35 * kMetresPerInch;
  double boomInches = 0.0;
  std::size_t next = 0;
  int tag = 0;
  for (int k = 1; k <= d.Numel; ++k) {
    SCOPED_TRACE("element " + std::to_string(k));
    if (k > 1) boomInches += d.ElSpace(k - 1);
    const double x = boomInches * kMetresPerInch;
    const std::size_t count = 1 + 2 * static_cast<std::size_t>(d.MaxSeg(k) - 1);
    ASSERT_LE(next + count, r.Wires.size());
    double minY = 0.0;
    double maxY = 0.0;
    double wireSum = 0.0;
    double tubeSumInches = 0.0;
    for (std::size_t w = next; w < next + count; ++w) {
      const Wire& wire = r.Wires[w];
      EXPECT_EQ(wire.Tag, ++tag);
      EXPECT_TRUE(Close(wire.X1, x, kCoordTol) && Close(wire.X2, x, kCoordTol)) << wire.X1;
      EXPECT_EQ(wire.Z1, 0.0);
      EXPECT_EQ(wire.Z2, 0.0);
      EXPECT_LT(wire.Y1, wire.Y2);  // every wire along +y
      minY = std::min(minY, wire.Y1);
      maxY = std::max(maxY, wire.Y2);
      wireSum += wire.Length();
      // At least the asked-for segments per wavelength, and not one more
      // than that needs (the centre wire may take one more to be odd).
      const double wanted = wire.Length() / waveLenM * kDefaultSegmentsPerWavelength;
      EXPECT_GE(wire.Segments, wanted - 1e-6);
      EXPECT_LT(wire.Segments, wanted + (w == next ? 2.0 : 1.0));
    }
    // Tube j: the centre wire spans both halves; every further tube is two
    // wires, one on each side, each as long as the tube.
    const Wire& centre = r.Wires[next];
    EXPECT_EQ(centre.Segments % 2, 1);
    EXPECT_TRUE(Close(centre.Y1, -centre.Y2, kCoordTol));
    EXPECT_TRUE(Close(centre.Length(), 2.0 * d.Seg(k, 1).SegLen * kMetresPerInch, 2 * kCoordTol));
    EXPECT_TRUE(Close(centre.Radius, d.Seg(k, 1).SegDia / 2.0 * kMetresPerInch, kRadiusTol));
    tubeSumInches += d.Seg(k, 1).SegLen;
    for (int j = 2; j <= d.MaxSeg(k); ++j) {
      SCOPED_TRACE("tube " + std::to_string(j));
      const Wire& plus = r.Wires[next + 2 * static_cast<std::size_t>(j - 1) - 1];
      const Wire& minus = r.Wires[next + 2 * static_cast<std::size_t>(j - 1)];
      const double lenM = d.Seg(k, j).SegLen * kMetresPerInch;
      const double radiusM = d.Seg(k, j).SegDia / 2.0 * kMetresPerInch;
      const double innerM = tubeSumInches * kMetresPerInch;
      tubeSumInches += d.Seg(k, j).SegLen;
      EXPECT_TRUE(Close(plus.Length(), lenM, 2 * kCoordTol)) << plus.Length();
      EXPECT_TRUE(Close(minus.Length(), lenM, 2 * kCoordTol)) << minus.Length();
      EXPECT_TRUE(Close(plus.Radius, radiusM, kRadiusTol)) << plus.Radius;
      EXPECT_TRUE(Close(minus.Radius, radiusM, kRadiusTol)) << minus.Radius;
      // Joined end to end with the tube inside it, mirrored about the boom.
      EXPECT_TRUE(Close(plus.Y1, innerM, kCoordTol)) << plus.Y1;
      EXPECT_TRUE(Close(minus.Y2, -innerM, kCoordTol)) << minus.Y2;
      EXPECT_TRUE(Close(plus.Y2, -minus.Y1, kCoordTol));
      EXPECT_EQ(plus.Segments, minus.Segments);
    }
    const double elementM = 2.0 * tubeSumInches * kMetresPerInch;
    EXPECT_TRUE(Close(maxY - minY, elementM, 2 * kCoordTol)) << maxY - minY;
    EXPECT_TRUE(Close(wireSum, elementM, 2.0 * static_cast<double>(count) * kCoordTol)) << wireSum;
    if (k == d.Driven) {
      EXPECT_EQ(r.FeedTag, centre.Tag);
      EXPECT_EQ(r.FeedSegment, (centre.Segments + 1) / 2);
    }
    next += count;
  }
  EXPECT_EQ(next, r.Wires.size());
}

// A comment card is a card too: nec2c fails on a line of 134 characters or
// more ("A memory allocation request has failed"), and NEC-2's reader takes
// 80 columns. A long source name is cut to end the card at column 80, never
// inside a UTF-8 character; every card of a free-space deck fits 80 columns.
TEST(NecDeck, ALongNameIsCutToItsCommentCard) {
  YagiDesign d = Load(kExamples + "/two-element-test.yag");
  struct Case {
    std::string Name;
    std::string Shown;
  };
  const std::string lead = "CM From the design file ";
  const std::size_t room = 80 - lead.size();
  const Case cases[] = {
      {std::string(room, 'n'), std::string(room, 'n')},
      {std::string(300, 'n'), std::string(room, 'n')},
      // A two-byte letter across column 80 goes whole.
      {std::string(room - 1, 'n') + "\xC3\xBC" + "tail", std::string(room - 1, 'n')},
      {std::string(room - 2, 'n') + "\xC3\xBC" + "tail", std::string(room - 2, 'n') + "\xC3\xBC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name.size());
    std::istringstream deck(DeckOf(d, c.Name, {14.0F}));
    const std::vector<std::string> lines = Lines(deck);
    ASSERT_GE(lines.size(), 2U);
    EXPECT_EQ(lines[1], lead + c.Shown);
    for (const std::string& line : lines) EXPECT_LE(line.size(), 80U) << line;
  }
}

TEST(NecDeck, ControlCharactersOfTheLabelAndNameStayOnTheirCommentCard) {
  YagiDesign d = Load(kExamples + "/two-element-test.yag");
  d.Label = std::string("A\rB\nC\x1b[2J\0D\x7f", 12) + std::string(38, ' ');
  std::istringstream deck(DeckOf(d, "odd\nname.yag", {14.0F}));
  const std::vector<std::string> lines = Lines(deck);
  ASSERT_GE(lines.size(), 2U);
  EXPECT_EQ(lines[0], "CM A?B?C?[2J?D?");
  EXPECT_EQ(lines[1], "CM From the design file odd?name.yag");
  EXPECT_EQ(lines[4], "CE");
}

TEST(NecDeck, SegmentsFollowTheWavelength) {
  const YagiDesign d = Load(kExamples + "/two-element-test.yag");
  // The driven element, 396 inches, at 14.35 MHz is 0.481 wavelength.
  struct Case {
    int PerWavelength;
    int DrivenSegments;
  };
  for (const Case c : {Case{1, 1}, Case{2, 1}, Case{3, 3}, Case{21, 11}, Case{40, 21}}) {
    const NecGeometryOutcome g = NecGeometryOf(d, 14.35F, c.PerWavelength);
    ASSERT_FALSE(g.Refused.has_value());
    EXPECT_EQ(g.Geometry.Wires.back().Segments, c.DrivenSegments) << c.PerWavelength;
    EXPECT_EQ(g.Geometry.FeedSegment, (c.DrivenSegments + 1) / 2);
    for (const NecWire& w : g.Geometry.Wires) EXPECT_GE(w.Segments, 1);
  }
}

TEST(NecDeck, DesignsWithoutAGeometryAreRefused) {
  const YagiDesign good = Load(kExamples + "/two-element-test.yag");
  using Kind = NecGeometryRefusal::Kind;
  struct Case {
    const char* What;
    void (*Change)(YagiDesign&);
    Kind Why;
    int Element;
    int Segment;
  };
  const Case cases[] = {
      {"no tubes", [](YagiDesign& d) { d.MaxSeg(2) = 0; }, Kind::NoTubes, 2, 0},
      {"zero length", [](YagiDesign& d) { d.Seg(1, 2).SegLen = 0.0F; }, Kind::TubeWithoutSize, 1,
       2},
      {"zero diameter", [](YagiDesign& d) { d.Seg(2, 1).SegDia = 0.0F; }, Kind::TubeWithoutSize, 2,
       1},
      {"zero spacing", [](YagiDesign& d) { d.ElSpace(1) = 0.0F; }, Kind::SpacingNotPositive, 1, 0},
      {"driven outside", [](YagiDesign& d) { d.Driven = 3; }, Kind::DrivenOutside, 3, 0},
  };
  for (const Case& c : cases) {
    YagiDesign d = good;
    c.Change(d);
    const NecGeometryOutcome g = NecGeometryOf(d, 14.0F, kDefaultSegmentsPerWavelength);
    ASSERT_TRUE(g.Refused.has_value()) << c.What;
    EXPECT_EQ(g.Refused->What, c.Why) << c.What;
    EXPECT_EQ(g.Refused->Element, c.Element) << c.What;
    EXPECT_EQ(g.Refused->Segment, c.Segment) << c.What;
  }
}

// A number no card's field holds is refused before it is converted: a wire's
// segment count past the four digits that leave the 5-column field its
// blank (at 1e6 MHz the first tube of 3el-20m wants 170807, and at 1e30 MHz
// a count no int holds), a coordinate or radius no 10-column field shows
// (not finite, or negative from 1e100 on), a height the same.
TEST(NecDeck, NumbersNoCardHoldsAreRefused) {
  const YagiDesign good = Load(kExamples + "/3el-20m.yag");
  using Kind = NecGeometryRefusal::Kind;
  struct Case {
    const char* What;
    float FreqMhz;
    double HeightM;
    void (*Change)(YagiDesign&);
    Kind Why;
    int Element;
    int Segment;
  };
  const auto same = [](YagiDesign&) {};
  const Case cases[] = {
      {"1e6 MHz", 1e6F, 0.0, same, Kind::WireSegments, 1, 1},
      {"1e30 MHz", 1e30F, 0.0, same, Kind::WireSegments, 1, 1},
      {"the largest float", 3.4e38F, 0.0, same, Kind::WireSegments, 1, 1},
      {"2e4 MHz, the outer tube", 2e4F, 0.0, [](YagiDesign& d) { d.Seg(1, 4).SegLen = 1e4F; },
       Kind::WireSegments, 1, 4},
      {"an endless spacing", 14.0F, 0.0,
       [](YagiDesign& d) { d.ElSpace(2) = std::numeric_limits<float>::infinity(); },
       Kind::OffTheCard, 3, 1},
      {"a height of -1e100 m", 14.0F, -1e100, same, Kind::OffTheCard, 0, 0},
      {"a height not a number", 14.0F, std::nan(""), same, Kind::OffTheCard, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    YagiDesign d = good;
    c.Change(d);
    const NecGeometryOutcome g =
        NecGeometryOf(d, c.FreqMhz, kDefaultSegmentsPerWavelength, c.HeightM);
    ASSERT_TRUE(g.Refused.has_value());
    EXPECT_EQ(g.Refused->What, c.Why);
    EXPECT_EQ(g.Refused->Element, c.Element);
    EXPECT_EQ(g.Refused->Segment, c.Segment);
  }
  // What is taken fits: up to the largest count a GW card holds, each
  // count in columns 6-10 with a blank in column 6, the tag in 3-5.
  int largest = 0;
  int refused = 0;
  for (double f = 14.0; f < 2e5; f *= 1.05) {
    const NecGeometryOutcome g =
        NecGeometryOf(good, static_cast<float>(f), kDefaultSegmentsPerWavelength);
    if (g.Refused) {
      EXPECT_EQ(g.Refused->What, Kind::WireSegments) << f;
      ++refused;
      continue;
    }
    std::ostringstream out;
    const std::vector<float> freqs = {static_cast<float>(f)};
    WriteNecDeck(out, good, "3el-20m.yag", g.Geometry, freqs);
    std::istringstream in(out.str());
    for (const std::string& line : Lines(in)) {
      if (line.rfind("GW", 0) != 0) continue;
      ASSERT_GE(line.size(), 10U) << line;
      EXPECT_EQ(line[2], ' ') << line;
      EXPECT_EQ(line[5], ' ') << line;
      const int segments = std::stoi(line.substr(5, 5));
      EXPECT_LE(segments, kMostWireSegments) << line;
      largest = std::max(largest, segments);
    }
  }
  EXPECT_GT(largest, kMostWireSegments * 9 / 10) << "the sweep came near the bound";
  EXPECT_GT(refused, 0);
}

TEST(NecDeck, FieldsLeaveABlankInFrontOfEveryNumber) {
  struct Case {
    double Value;
    int Decimals;
    const char* Field;
  };
  for (const Case c : {Case{0.0, 6, "  0.000000"}, Case{-0.0000001, 6, "  0.000000"},
                       Case{-5.4356, 6, " -5.435600"}, Case{123.456789, 6, " 123.45679"},
                       Case{-1234.5, 6, " -1234.500"}, Case{0.00238125, 7, " 0.0023813"},
                       Case{123456789.0, 6, " 123456789"}, Case{-1.5e12, 6, " -1.50E+12"}}) {
    EXPECT_EQ(NecField(c.Value, c.Decimals), c.Field) << c.Value;
  }
}

// Over ground, NEC-2's cards (its user's guide): GE I1 = 1 with a ground;
// GN IPERF = 1 for a perfect ground, IPERF = 2 (Sommerfeld-Norton) with
// NRADL = 0 and EPSE, SIG in the first two real fields for a real one; every
// wire at the height; the elevation cut through the boom: RP 0 with NTH
// points from theta 0 in DTH steps and NPH = 2 at phi 0 and 180.
TEST(NecDeck, GroundCardsAndHeight) {
  const YagiDesign d = Load(kExamples + "/3el-20m.yag");
  struct Case {
    NecGround Ground;
    std::string Gn;
  };
  const Case cases[] = {
      {{.Perfect = true,
        .Permittivity = 1.0,
        .ConductivitySm = 0.0,
        .ElevationStepDeg = 1.0,
        .AzimuthElevationDeg = std::nullopt},
       "GN  1"},
      {{.Perfect = false,
        .Permittivity = 13.0,
        .ConductivitySm = 0.005,
        .ElevationStepDeg = 0.25,
        .AzimuthElevationDeg = 23.0},
       "GN  2    0    0    0 13.000000  0.005000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Gn);
    const NecGeometryOutcome g = NecGeometryOf(d, 14.35F, 21, 12.0);
    ASSERT_FALSE(g.Refused.has_value());
    for (const NecWire& w : g.Geometry.Wires) {
      EXPECT_EQ(w.Z1, 12.0);
      EXPECT_EQ(w.Z2, 12.0);
    }
    std::ostringstream out;
    const std::vector<float> freqs = {14.15F};
    WriteNecDeck(out, d, "3el-20m.yag", g.Geometry, freqs, &c.Ground);
    std::istringstream in(out.str());
    const std::vector<std::string> lines = Lines(in);
    const auto has = [&](const std::string& start) {
      for (const std::string& l : lines)
        if (l.rfind(start, 0) == 0) return l;
      return std::string();
    };
    EXPECT_EQ(has("GE"), "GE  1");
    EXPECT_EQ(has("GN"), c.Gn);
    const int points = c.Ground.ElevationStepDeg == 1.0 ? 91 : 361;
    EXPECT_EQ(has("RP").substr(0, 20), "RP  0" + std::string(points < 100 ? "   " : "  ") +
                                           std::to_string(points) + "    2 1000");
    EXPECT_EQ(c.Ground.AzimuthElevationDeg.has_value(),
              has("RP  0    1  180").find("67.000000") != std::string::npos);
  }
}

}  // namespace
}  // namespace yagi
