// NEC-2 decks read back into designs (the decks the project's own writer
// makes of every sample and fixture design: round_trip_test.cpp); decks written by hand in the
// other forms NEC-2 engines take (free fields, commas, GS scaling, half-wires meeting at the boom,
// fixed columns with blank fields, FR steps) against designs worked by hand;
// and one small deck per refusal.
#include "exchange/nec_import.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "design_checks.h"
#include "nec/nec_deck.h"
#include "numbers/safe_text.h"

namespace yagi {
namespace {

using test::ExpectSameDesign;

std::string DeckOf(const YagiDesign& d, std::vector<float> freqs) {
  const NecGeometryOutcome g = NecGeometryOf(d, freqs.back(), kDefaultSegmentsPerWavelength);
  EXPECT_FALSE(g.Refused.has_value());
  std::ostringstream out;
  WriteNecDeck(out, d, "design.yag", g.Geometry, freqs);
  return out.str();
}

TEST(NecImport, OneFrequencyGivesABandAroundIt) {
  const auto design = test::LoadDesign(test::kExamplesDir + "/3el-20m.yag");
  ASSERT_TRUE(design);
  const ImportOutcome got = ImportNecDeck(DeckOf(*design, {14.2F}));
  ASSERT_FALSE(got.Error.has_value()) << DescribeImportError(*got.Error);
  // 14.2 * (1 -+ 0.005) = 14.129 and 14.271, both exact at three decimals.
  EXPECT_FLOAT_EQ(got.Design.FreqLow, 14.129F);
  EXPECT_FLOAT_EQ(got.Design.FreqHigh, 14.271F);
  YagiDesign want = *design;
  want.FreqLow = got.Design.FreqLow;
  want.FreqHigh = got.Design.FreqHigh;
  ExpectSameDesign(want, got.Design, "3el-20m at 14.2 MHz");
}

TEST(NecImport, CallerGivesLabelAndBand) {
  const auto design = test::LoadDesign(test::kExamplesDir + "/3el-20m.yag");
  ASSERT_TRUE(design);
  NecImportOptions options;
  options.Label = "MY BEAM";
  options.Band = BandMhz{14.0, 14.1};
  const ImportOutcome got = ImportNecDeck(DeckOf(*design, {14.2F}), options);
  ASSERT_FALSE(got.Error.has_value());
  EXPECT_EQ(got.Design.Label, FitLabel("MY BEAM"));
  EXPECT_EQ(got.Design.FreqLow, 14.0F);
  EXPECT_EQ(got.Design.FreqHigh, 14.1F);
}

// A two-element beam typed as another program might: millimetres scaled by
// GS, comma and blank separated fields, the driven element in two halves
// meeting at the boom with a second tube each, and a stepped FR card.
// Worked by hand: 5300 mm = 208.661 in; 2032 mm = 80 in; 2540 mm = 100 in;
// radius 12.7 mm = a 1 inch tube, 9.525 mm = a 0.75 inch tube; FR 14.0 in
// three steps of 0.175 ends at 14.35 MHz.
TEST(NecImport, HandWrittenFreeFieldDeck) {
  const std::string deck =
      "CM  TWO ELEMENT TEST  \n"
      "CM a second comment\n"
      "CE\n"
      "GW,1,11,0,-5300,0,0,5300,0,12.7\n"
      "GW,2,5,2032,0,0,2032,2540,0,12.7\n"
      "GW,3,3,2032,2540,0,2032,5080,0,9.525\n"
      "gw 4 5 2032 0 0 2032 -2540 0 12.7\r\n"
      "GW 5 3 2032 -2540 0 2032 -5080 0 9.525\n"
      "GS 0 0 0.001\n"
      "GE 0\n"
      "GN -1\n"
      "EX 0 2 1 0 1.0 0.0\n"
      "FR 0 3 0 0 14.0 0.175\n"
      "RP 0 1 180 1000 90 0 0 2\n"
      "EN\n";
  const ImportOutcome got = ImportNecDeck(deck);
  ASSERT_FALSE(got.Error.has_value()) << DescribeImportError(*got.Error);
  const YagiDesign& d = got.Design;
  EXPECT_EQ(d.Label, FitLabel("TWO ELEMENT TEST"));
  EXPECT_EQ(d.Numel, 2);
  EXPECT_EQ(d.Driven, 2);
  EXPECT_EQ(d.FreqLow, 14.0F);
  EXPECT_EQ(d.FreqHigh, 14.35F);
  ASSERT_EQ(d.MaxSeg(1), 1);
  EXPECT_EQ(d.Seg(1, 1).SegDia, 1.0F);
  EXPECT_EQ(d.Seg(1, 1).SegLen, 208.661F);
  EXPECT_EQ(d.ElSpace(1), 80.0F);
  ASSERT_EQ(d.MaxSeg(2), 2);
  EXPECT_EQ(d.Seg(2, 1).SegDia, 1.0F);
  EXPECT_EQ(d.Seg(2, 1).SegLen, 100.0F);
  EXPECT_EQ(d.Seg(2, 2).SegDia, 0.75F);
  EXPECT_EQ(d.Seg(2, 2).SegLen, 100.0F);
}

// A card in the fixed columns of the NEC-2 card reader, each value right
// aligned in its field and a blank field where the value is 0.
std::string FixedGw(int tag, int segments, const std::vector<std::string>& reals) {
  auto field = [](const std::string& text, std::size_t width) {
    return std::string(width - text.size(), ' ') + text;
  };
  std::string card = "GW" + field(std::to_string(tag), 3) + field(std::to_string(segments), 5);
  for (const std::string& r : reals) card += field(r, 10);
  return card;
}

// Blank fields are zeros in fixed columns: read as free fields, -2.54 would
// become X1 and every coordinate would shift by one place. A dipole of two
// 0.5 inch tubes cut as one wire, with a second wire of the same radius
// along it (a tube split for segmentation is still one tube):
// 2.54 m = 100 in, 6.35 mm radius = 0.5 in diameter. The first wire's five
// segments of 0.762 m put the fourth across the centre (-0.254 to 0.508 m).
TEST(NecImport, FixedColumnsWithBlankFields) {
  const std::string deck = "CM DIPOLE\nCE\n" +
                           FixedGw(1, 5, {"", "-2.5400", "", "", "1.2700", "", "0.00635"}) + "\n" +
                           FixedGw(2, 5, {"", "1.2700", "", "", "2.5400", "", "0.00635"}) + "\n" +
                           "GE    0\n"
                           "EX    0    1    4    0       1.0\n"
                           "FR    0    1    0    0      28.0\n"
                           "EN\n";
  const ImportOutcome got = ImportNecDeck(deck);
  ASSERT_FALSE(got.Error.has_value()) << DescribeImportError(*got.Error);
  EXPECT_EQ(got.Design.Numel, 1);
  EXPECT_EQ(got.Design.Driven, 1);
  ASSERT_EQ(got.Design.MaxSeg(1), 1);
  EXPECT_EQ(got.Design.Seg(1, 1).SegDia, 0.5F);
  EXPECT_EQ(got.Design.Seg(1, 1).SegLen, 100.0F);
  // 28 * (1 -+ 0.005): 27.86 and 28.14 MHz.
  EXPECT_FLOAT_EQ(got.Design.FreqLow, 27.86F);
  EXPECT_FLOAT_EQ(got.Design.FreqHigh, 28.14F);
}

// The body of a deck around a few wire cards: free space, fed at segment 1
// of tag 1 (the centre of an 11-segment wire across the boom) unless the
// cards say otherwise, one frequency.
std::string Deck(const std::string& wires, const std::string& program = "EX 0 1 6 0 1 0\n") {
  return "CM T\nCE\n" + wires + "GE 0\n" + program + "FR 0 1 0 0 14.2 0\nEN\n";
}

// Two elements of one wire each, 10 m long, 2 m apart, 10 mm radius.
const std::string kTwoWires =
    "GW 1 11 0 -5 0 0 5 0 0.01\n"
    "GW 2 11 2 -5 0 2 5 0 0.01\n";

std::string ManyElements(int count) {
  std::string wires;
  for (int i = 1; i <= count; ++i) {
    wires += "GW " + std::to_string(i) + " 11 " + std::to_string(0.1 * i) + " -0.5 0 " +
             std::to_string(0.1 * i) + " 0.5 0 0.001\n";
  }
  return wires;
}

// `count` wires of 15-digit segment counts, the most a free field gives.
std::string LongCountedWires(int count) {
  std::string wires;
  for (int i = 0; i < count; ++i) wires += "GW 1 999999999999999 0 -5 0 0 5 0 0.01\n";
  return wires;
}

std::string EightTubesAHalf() {
  std::string wires = "GW 1 11 0 -0.1 0 0 0.1 0 0.009\n";
  for (int j = 2; j <= 8; ++j) {
    const double from = 0.1 * (j - 1);
    const double to = 0.1 * j;
    const std::string r = std::to_string(0.01 - 0.001 * j);
    wires += "GW " + std::to_string(2 * j) + " 3 0 " + std::to_string(from) + " 0 0 " +
             std::to_string(to) + " 0 " + r + "\n";
    wires += "GW " + std::to_string(2 * j + 1) + " 3 0 " + std::to_string(-to) + " 0 0 " +
             std::to_string(-from) + " 0 " + r + "\n";
  }
  return wires;
}

struct RefusalCase {
  const char* What;
  std::string Deck;
  ImportErrorKind Kind;
  int Line;  // 0: not checked
  const char* Item;
};

TEST(NecImport, RefusesWhatIsNotAYagiOfStraightTubes) {
  const RefusalCase cases[] = {
      {"sloping wire", Deck("GW 1 11 0 -5 0 0.1 5 0 0.01\n"), ImportErrorKind::WireSlopes, 3,
       "GW 1"},
      {"boom wire", Deck(kTwoWires + "GW 3 5 0 0 0 2 0 0 0.01\n"), ImportErrorKind::NotParallel, 5,
       "GW 3"},
      {"off the plane", Deck(kTwoWires + "GW 3 11 4 -5 0.5 4 5 0.5 0.01\n"),
       ImportErrorKind::NotInOnePlane, 5, "GW 3"},
      {"off centre", Deck("GW 1 11 0 -5 0 0 5 0 0.01\nGW 2 11 2 1 0 2 11 0 0.01\n"),
       ImportErrorKind::NotCentred, 4, "GW 2"},
      {"shifted across the boom", Deck("GW 1 11 0 -5 0 0 5 0 0.01\nGW 2 11 2 -4 0 2 6 0 0.01\n"),
       ImportErrorKind::NotSymmetric, 4, "GW 2"},
      {"halves differ", Deck("GW 1 11 0 -5 0 0 0 0 0.01\nGW 2 11 0 0 0 0 5 0 0.008\n"),
       ImportErrorKind::NotSymmetric, 3, "GW 1"},
      {"gap",
       Deck("GW 1 11 0 -5 0 0 0 0 0.01\nGW 2 3 0 0 0 0 2 0 0.01\nGW 3 3 0 2.5 0 0 5 0 0.01\n"),
       ImportErrorKind::TubesNotJoined, 5, "GW 3"},
      {"no length", Deck("GW 1 11 0 1 0 0 1 0 0.01\n"), ImportErrorKind::WireWithoutLength, 3,
       "GW 1"},
      {"no radius", Deck("GW 1 11 0 -5 0 0 5 0 0\n"), ImportErrorKind::RadiusNotPositive, 3,
       "GW 1"},
      {"51 elements", Deck(ManyElements(51)), ImportErrorKind::TooManyElements, 53, "GW 51"},
      {"8 tubes a half", Deck(EightTubesAHalf()), ImportErrorKind::TooManyTubes, 3, "GW 1"},
      {"a 3 m tube", Deck("GW 1 11 0 -5 0 0 5 0 1.5\n"), ImportErrorKind::ValueBeyondField, 3,
       "GW 1"},
      {"load", Deck(kTwoWires, "EX 0 1 6 0 1 0\nLD 0 2 6 6 10 0\n"), ImportErrorKind::Loads, 7,
       "LD card"},
      {"transmission line", Deck(kTwoWires, "EX 0 1 6 0 1 0\nTL 1 6 2 6 50 1\n"),
       ImportErrorKind::Loads, 7, "TL card"},
      {"two sources", Deck(kTwoWires, "EX 0 1 6 0 1 0\nEX 0 2 6 0 1 0\n"),
       ImportErrorKind::SeveralSources, 7, "EX card"},
      {"no source", Deck(kTwoWires, ""), ImportErrorKind::NoSource, 0, ""},
      {"plane wave", Deck(kTwoWires, "EX 1 1 1 0 0 0\n"), ImportErrorKind::SourceNotVoltage, 6,
       "EX card"},
      {"source on no wire", Deck(kTwoWires, "EX 0 9 1 0 1 0\n"), ImportErrorKind::SourceNotOnWire,
       6, "EX card"},
      {"source on a tip",
       Deck("GW 1 3 0 -1 0 0 1 0 0.01\nGW 2 3 0 1 0 0 5 0 0.008\nGW 3 3 0 -5 0 0 -1 0 0.008\n",
            "EX 0 2 1 0 1 0\n"),
       ImportErrorKind::SourceNotAtCentre, 7, "EX card"},
      {"arc", Deck(kTwoWires + "GA 3 9 1 0 90 0.01\n"), ImportErrorKind::UnsupportedCard, 5,
       "GA card"},
      {"reflection", Deck(kTwoWires + "GX 10 010\n"), ImportErrorKind::UnsupportedCard, 5,
       "GX card"},
      {"no wires", Deck(""), ImportErrorKind::NoWires, 0, ""},
      {"bad number", Deck("GW 1 11 0 -5 0 0 five 0 0.01\n"), ImportErrorKind::Unreadable, 3,
       "GW card"},
      {"no frequency", "GW 1 11 0 -5 0 0 5 0 0.01\nGE 0\nEX 0 1 6 0 1 0\nEN\n",
       ImportErrorKind::NoFrequency, 0, ""},
      {"zero frequency", "GW 1 11 0 -5 0 0 5 0 0.01\nGE 0\nEX 0 1 6 0 1 0\nFR 0 1 0 0 0 0\nEN\n",
       ImportErrorKind::FrequencyNotPositive, 4, "FR card"},
      // Every number of EX that names a place is checked against the wires.
      {"segment 0", Deck(kTwoWires, "EX 0 1 0 0 1 0\n"), ImportErrorKind::SourceNotOnWire, 6,
       "EX card"},
      {"a negative segment", Deck(kTwoWires, "EX 0 1 -6 0 1 0\n"), ImportErrorKind::SourceNotOnWire,
       6, "EX card"},
      {"a segment beyond the wire", Deck(kTwoWires, "EX 0 1 12 0 1 0\n"),
       ImportErrorKind::SourceNotOnWire, 6, "EX card"},
      {"beyond every segment", Deck(kTwoWires, "EX 0 0 23 0 1 0\n"),
       ImportErrorKind::SourceNotOnWire, 6, "EX card"},
      {"a negative tag", Deck(kTwoWires, "EX 0 -1 6 0 1 0\n"), ImportErrorKind::SourceNotOnWire, 6,
       "EX card"},
      {"tag 2 plus 2 to the 32nd", Deck(kTwoWires, "EX 0 4294967298 6 0 1 0\n"),
       ImportErrorKind::SourceNotOnWire, 6, "EX card"},
      {"segment 6 plus 2 to the 32nd", Deck(kTwoWires, "EX 0 1 4294967302 0 1 0\n"),
       ImportErrorKind::SourceNotOnWire, 6, "EX card"},
      {"a whole number beyond any card", Deck(kTwoWires, "EX 0 1 1e18 0 1 0\n"),
       ImportErrorKind::Expected, 6, "EX card"},
      // NEC-2 would count the segments of a tag across its wires; a deck
      // that gives one tag to two wires and feeds that tag does not say
      // which it means.
      {"one tag on two wires",
       Deck("GW 1 11 0 -5 0 0 5 0 0.01\nGW 1 11 2 -5 0 2 5 0 0.01\n", "EX 0 1 6 0 1 0\n"),
       ImportErrorKind::SourceTagAmbiguous, 6, "EX card"},
      // Counting a segment number down over 9500 wires of 10^15 segments
      // each once ran a long beyond its range.
      {"segment -1 over many long wires", Deck(LongCountedWires(9500), "EX 0 0 -1 0 1 0\n"),
       ImportErrorKind::SourceNotOnWire, 9504, "EX card"},
      {"a radius beyond a float", Deck("GW 1 11 0 -5 0 0 5 0 1e300\n"),
       ImportErrorKind::ValueBeyondField, 3, "GW 1"},
      {"a radius beyond a float, scaled", Deck("GW 1 11 0 -5 0 0 5 0 1e-3\nGS 0 0 1e300\n"),
       ImportErrorKind::ValueBeyondField, 3, "GW 1"},
  };
  for (const RefusalCase& c : cases) {
    const ImportOutcome got = ImportNecDeck(c.Deck);
    ASSERT_TRUE(got.Error.has_value()) << c.What;
    EXPECT_EQ(got.Error->Kind, c.Kind) << c.What << ": " << DescribeImportError(*got.Error);
    if (c.Line > 0) {
      EXPECT_EQ(got.Error->Line, c.Line) << c.What;
    }
    EXPECT_EQ(got.Error->Item, c.Item) << c.What;
  }
}

// Wires of one radius end to end: where both halves of the element end a
// wire at one distance from the boom, that is where one tube ends and the
// next begins (as the deck writer lays out two tubes of one diameter);
// where only one half does, the wire is split for its segments or its
// source, and the tube goes on. 0.5 m = 19.685 in, 4.5 m = 177.165 in.
TEST(NecImport, AWireEndIsATubeEndWhereBothHalvesHaveIt) {
  const struct {
    const char* What;
    std::string Deck;
    std::vector<float> Lengths;
  } cases[] = {
      {"both halves",
       Deck("GW 1 1 0 -0.5 0 0 0.5 0 0.01\nGW 2 5 0 0.5 0 0 5 0 0.01\n"
            "GW 3 5 0 -5 0 0 -0.5 0 0.01\n",
            "EX 0 1 1 0 1 0\n"),
       {19.685F, 177.165F}},
      {"one half",
       Deck("GW 1 5 0 -5 0 0 0 0 0.01\nGW 2 1 0 0 0 0 0.5 0 0.01\n"
            "GW 3 5 0 0.5 0 0 5 0 0.01\n",
            "EX 0 2 1 0 1 0\n"),
       {196.85F}},
  };
  for (const auto& c : cases) {
    const ImportOutcome got = ImportNecDeck(c.Deck);
    ASSERT_FALSE(got.Error.has_value()) << c.What << ": " << DescribeImportError(*got.Error);
    ASSERT_EQ(got.Design.MaxSeg(1), static_cast<int>(c.Lengths.size())) << c.What;
    for (std::size_t j = 0; j < c.Lengths.size(); ++j) {
      EXPECT_EQ(got.Design.Seg(1, static_cast<int>(j) + 1).SegLen, c.Lengths[j]) << c.What << j;
      EXPECT_EQ(got.Design.Seg(1, static_cast<int>(j) + 1).SegDia, 0.787F) << c.What << j;
    }
  }
}

// One tag on two wires is still fine where the source counts segments over
// the whole structure (tag 0), and where another tag is fed.
TEST(NecImport, TakesATagOnTwoWiresThatIsNotFedByTag) {
  const std::string wires =
      "GW 1 11 0 -5 0 0 5 0 0.01\nGW 2 11 2 -5 0 2 5 0 0.01\nGW 2 11 4 -5 0 4 5 0 0.01\n";
  for (const char* ex : {"EX 0 1 6 0 1 0\n", "EX 0 0 17 0 1 0\n"}) {
    const ImportOutcome got = ImportNecDeck(Deck(wires, ex));
    ASSERT_FALSE(got.Error.has_value()) << ex << DescribeImportError(*got.Error);
    EXPECT_EQ(got.Design.Driven, std::string(ex) == "EX 0 1 6 0 1 0\n" ? 1 : 2) << ex;
  }
}

// Terminal controls in a deck (a title sequence, a screen clear, the C1 CSI
// as the two bytes of UTF-8) and a field of ten thousand bytes: every
// refusal that quotes the deck's text shows controls as '?' and cuts the
// field short.
TEST(NecImport, QuotesTheDeckSafelyAndShort) {
  const struct {
    const char* What;
    std::string Deck;
    const char* Words;
  } cases[] = {
      {"a title sequence as a card", Deck(kTwoWires + "\x1b]0;owned\x07\n"),
       "line 5: ?] card: a ?] card is not part of a Yagi of straight tubes"},
      {"a screen clear as a card", Deck(kTwoWires + "\x1b[2J\n"),
       "line 5: ?[ card: a ?[ card is not part of a Yagi of straight tubes"},
      {"C1 CSI as a card",
       Deck(kTwoWires + "\xC2\x9B"
                        "2J\n"),
       "line 5: ? card: a ? card is not part of a Yagi of straight tubes"},
      {"a title sequence in a field", Deck("GW 1 11 0 -5 0 0 \x1b]0;owned\x07 0 0.01\n"),
       "line 3: GW card: not a number: \"?]0;owned?\""},
      {"C1 CSI in a field",
       Deck("GW 1 11 0 -5 0 0 5\xC2\x9B"
            "2J 0 0.01\n"),
       "line 3: GW card: not a number: \"5?2J\""},
      {"a long field", Deck("GW 1 11 0 -5 0 0 " + std::string(10000, '7') + "x 0 0.01\n"),
       "line 3: GW card: not a number: \"7777777777777777777777777777777777777777...\""},
  };
  for (const auto& c : cases) {
    const ImportOutcome got = ImportNecDeck(c.Deck);
    ASSERT_TRUE(got.Error.has_value()) << c.What;
    EXPECT_EQ(DescribeImportError(*got.Error), c.Words) << c.What;
  }
}

TEST(NecImport, WordsARefusalOnOneLine) {
  const ImportOutcome got = ImportNecDeck(Deck(kTwoWires + "GW 3 5 0 0 0 2 0 0 0.01\n"));
  ASSERT_TRUE(got.Error.has_value());
  EXPECT_EQ(DescribeImportError(*got.Error),
            "line 5: GW 3: the wire is not parallel to the others");
}

}  // namespace
}  // namespace yagi
