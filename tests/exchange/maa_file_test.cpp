// MMANA-GAL files (every design going out and coming back:
// round_trip_test.cpp): a file written by hand in the layout the public descriptions give
// (tapered elements as collinear wires, a driven element in two halves fed
// at the boom end of one) against the design worked by hand; the older
// layout with the three counts; one small file per refusal; the writer's
// text for the dipole fixture, line by line.
#include "exchange/maa_file.h"

#include <gtest/gtest.h>

#include <string>

#include "design_checks.h"

namespace yagi {
namespace {

using test::ExpectSameDesign;

// The dipole fixture: 98 in = 2.4892 m a half, a 0.5 in tube = a radius of
// 0.00635 m, the centre of 28 to 29 MHz sqrt(28 * 29) = 28.495614 MHz.
TEST(MaaFile, WritesTheLayoutOfTheFormat) {
  const auto design = test::LoadDesign(test::kFixturesDir + "/dipole.yag");
  ASSERT_TRUE(design);
  EXPECT_EQ(ExportMaa(*design).Text,
            "DIPOLE\r\n"
            "*\r\n"
            "28.495614\r\n"
            "***Wires***\r\n"
            "1\r\n"
            "0.000000,\t-2.489200,\t0.000000,\t0.000000,\t2.489200,\t0.000000,\t0.0063500,\t-1\r\n"
            "***Source***\r\n"
            "1,\t1\r\n"
            "w1c,\t0.0,\t1.0\r\n"
            "***Load***\r\n"
            "0,\t1\r\n"
            "***Segmentation***\r\n"
            "800,\t80,\t2.0,\t2\r\n"
            "***G/H/M/R/AzEl/X***\r\n"
            "0,\t0.0,\t0,\t50.0,\t120,\t60,\t0.0\r\n"
            "###Comment###\r\n"
            "Band: 28.000 - 29.000 MHz\r\n");
}

// A three-element 10 m beam of 1 inch (radius 12.7 mm) centre tubes and
// 0.75 inch (9.525 mm) tips, typed as MMANA-GAL users lay it out: the
// boom along x (forward +x), the elements along y. The reflector and the
// director are a centre wire and a tip each side (the tips of the
// reflector run inward on one side); the driven element is two halves
// from the boom, fed at the boom end (b) of one. Worked by hand: 0.5 m =
// 19.685 in, 2.1 m = 82.677 in, 2.0 m = 78.740 in, 1.85 m = 72.835 in,
// 1.2 m = 47.244 in, 1.5 m = 59.055 in; 28.4 MHz +-0.5 percent = 28.258 to
// 28.542 MHz, as no band comment says otherwise.
const std::string kTenMetreBeam =
    "3 EL 10 M TAPERED\n"
    "*\n"
    "28.4\n"
    "***Wires***\n"
    "10\n"
    "-1.2, -0.5, 0.0, -1.2, 0.5, 0.0, 0.0127, -1\n"
    "-1.2, 0.5, 0.0, -1.2, 2.6, 0.0, 0.009525, -1\n"
    "-1.2, -2.6, 0.0, -1.2, -0.5, 0.0, 0.009525, -1\n"
    "0.0, 0.0, 0.0, 0.0, 0.5, 0.0, 0.0127, -1\n"
    "0.0, 0.0, 0.0, 0.0, -0.5, 0.0, 0.0127, -1\n"
    "0.0,\t0.5,\t0.0,\t0.0,\t2.5,\t0.0,\t9.525e-3,\t0\n"
    "0.0 -2.5 0.0 0.0 -0.5 0.0 0.009525 5\n"
    "1.5, -0.5, 0.0, 1.5, 0.5, 0.0, 0.0127, -1\n"
    "1.5, 0.5, 0.0, 1.5, 2.35, 0.0, 0.009525, -1\n"
    "1.5, -0.5, 0.0, 1.5, -2.35, 0.0, 0.009525, -1\n"
    "*** Source ***\n"
    "1, 1\n"
    "w4b, 0.0, 1.0\n"
    "*** Load ***\n"
    "0, 1\n"
    "*** Segmentation ***\n"
    "800, 80, 2.0, 2\n"
    "*** G/H/M/R/AzEl/X ***\n"
    "0, 0.0, 0, 50.0, 120, 60, 0.0\n"
    "### Comment ###\n"
    "typed for the tests\n";

void ExpectTenMetreBeam(const YagiDesign& d) {
  EXPECT_EQ(d.Label, FitLabel("3 EL 10 M TAPERED"));
  EXPECT_EQ(d.Numel, 3);
  EXPECT_EQ(d.Driven, 2);
  EXPECT_EQ(d.FreqLow, 28.258F);
  EXPECT_EQ(d.FreqHigh, 28.542F);
  const float tipLen[] = {82.677F, 78.740F, 72.835F};
  for (int k = 1; k <= 3; ++k) {
    ASSERT_EQ(d.MaxSeg(k), 2) << k;
    EXPECT_EQ(d.Seg(k, 1).SegDia, 1.0F) << k;
    EXPECT_EQ(d.Seg(k, 1).SegLen, 19.685F) << k;
    EXPECT_EQ(d.Seg(k, 2).SegDia, 0.75F) << k;
    EXPECT_EQ(d.Seg(k, 2).SegLen, tipLen[k - 1]) << k;
  }
  EXPECT_EQ(d.ElSpace(1), 47.244F);
  EXPECT_EQ(d.ElSpace(2), 59.055F);
}

TEST(MaaFile, ReadsAHandWrittenFile) {
  const ImportOutcome got = ImportMaa(kTenMetreBeam);
  ASSERT_FALSE(got.Error.has_value()) << DescribeImportError(*got.Error);
  ExpectTenMetreBeam(got.Design);
}

// Without the name line the file starts at the '*'; the older layout has
// the three counts on one line and no ***Wires*** header.
TEST(MaaFile, ReadsTheOtherLayouts) {
  const std::size_t wiresHeader = kTenMetreBeam.find("***Wires***\n10\n");
  ASSERT_NE(wiresHeader, std::string::npos);
  std::string older = kTenMetreBeam;
  older.replace(wiresHeader, std::string("***Wires***\n10\n").size(), "10 0 1\n");
  older.erase(older.find("*\n"), 2);
  ImportOutcome got = ImportMaa(older);
  ASSERT_FALSE(got.Error.has_value()) << DescribeImportError(*got.Error);
  ExpectTenMetreBeam(got.Design);

  const std::string untitled = kTenMetreBeam.substr(kTenMetreBeam.find('\n') + 1);
  MaaImportOptions options;
  options.Label = "3 EL 10 M TAPERED";
  got = ImportMaa(untitled, options);
  ASSERT_FALSE(got.Error.has_value()) << DescribeImportError(*got.Error);
  ExpectTenMetreBeam(got.Design);
}

TEST(MaaFile, TheBandCommentGivesTheBand) {
  std::string text = kTenMetreBeam + "Band: 28.000 - 28.800 MHz\n";
  const ImportOutcome got = ImportMaa(text);
  ASSERT_FALSE(got.Error.has_value()) << DescribeImportError(*got.Error);
  EXPECT_EQ(got.Design.FreqLow, 28.0F);
  EXPECT_EQ(got.Design.FreqHigh, 28.8F);
}

// The beam with one piece of its text replaced.
std::string Changed(const std::string& from, const std::string& to) {
  std::string text = kTenMetreBeam;
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

struct RefusalCase {
  const char* What;
  std::string Text;
  ImportErrorKind Kind;
  int Line;  // 0: the error belongs to no line
};

TEST(MaaFile, RefusesWhatIsNotAYagiOfStraightTubes) {
  const RefusalCase cases[] = {
      {"a load", Changed("0, 1\n*** Seg", "1, 1\nw1c, 0, 10.0, 0.0\n*** Seg"),
       ImportErrorKind::Loads, 20},
      {"two sources", Changed("1, 1\nw4b, 0.0, 1.0\n", "2, 1\nw4b, 0.0, 1.0\nw1c, 0.0, 1.0\n"),
       ImportErrorKind::SeveralSources, 17},
      {"the middle of a half", Changed("w4b,", "w4c,"), ImportErrorKind::SourceNotAtCentre, 18},
      {"a segment off the centre", Changed("w4b,", "w1c1,"), ImportErrorKind::SourceNotAtCentre,
       18},
      {"no such wire", Changed("w4b,", "w11c,"), ImportErrorKind::SourceNotOnWire, 18},
      {"no source", Changed("1, 1\nw4b, 0.0, 1.0\n", "0, 1\n"), ImportErrorKind::NoSource, 0},
      {"a sloping tip", Changed("1.5, 2.35, 0.0, 0.009525", "1.5, 2.35, 0.2, 0.009525"),
       ImportErrorKind::WireSlopes, 14},
      {"a boom wire", Changed("10\n-1.2", "11\n-1.2, 0, 0, 1.5, 0, 0, 0.01, -1\n-1.2"),
       ImportErrorKind::NotParallel, 6},
      {"an element off the plane",
       Changed("1.5, -0.5, 0.0, 1.5, 0.5, 0.0", "1.5, -0.5, 0.3, 1.5, 0.5, 0.3"),
       ImportErrorKind::NotInOnePlane, 13},
      {"a longer tip on one side", Changed("1.5, 2.35,", "1.5, 2.45,"),
       ImportErrorKind::NotSymmetric, 13},  // named by its first wire in the file
      {"no radius",
       Changed("0.0, 0.0, 0.0, 0.0, 0.5, 0.0, 0.0127", "0.0, 0.0, 0.0, 0.0, 0.5, 0.0, 0"),
       ImportErrorKind::RadiusNotPositive, 9},
      {"a short wire line", Changed("1.5, 0.5, 0.0, 1.5, 2.35, 0.0, 0.009525, -1", "1.5, 0.5, 0.0"),
       ImportErrorKind::Expected, 14},
      {"a bad number", Changed("1.5, 0.5, 0.0, 1.5, 2.35", "1.5, 0.5, 0.0, 1.5, 2,35x"),
       ImportErrorKind::Unreadable, 14},
      {"no frequency", Changed("28.4\n", "twenty\n"), ImportErrorKind::Expected, 3},
      {"cut in the wires", kTenMetreBeam.substr(0, kTenMetreBeam.find("\n1.5, 0.5") + 1),
       ImportErrorKind::FileEnds, 14},
      {"an empty file", "", ImportErrorKind::FileEnds, 1},
      // Nothing the counts do not cover is dropped without a word.
      {"a wire beyond the count", Changed("10\n-1.2", "9\n-1.2"), ImportErrorKind::BeyondCount, 15},
      {"a source beyond the count", Changed("w4b, 0.0, 1.0\n", "w4b, 0.0, 1.0\nw1c, 0.0, 1.0\n"),
       ImportErrorKind::BeyondCount, 19},
      {"a load beyond the count", Changed("0, 1\n*** Seg", "0, 1\nw1c, 0, 10.0, 0.0\n*** Seg"),
       ImportErrorKind::BeyondCount, 21},
      // A band comment that reads as a band is held to what a band is.
      {"a band from below 0", kTenMetreBeam + "Band: -5 - 1e300 MHz\n",
       ImportErrorKind::FrequencyNotPositive, 27},
      {"a band beyond the file", kTenMetreBeam + "Band: 28 - 1e300 MHz\n",
       ImportErrorKind::FrequencyBeyondField, 27},
      {"a band from 0", kTenMetreBeam + "Band: 0 - 28 MHz\n", ImportErrorKind::FrequencyNotPositive,
       27},
  };
  for (const RefusalCase& c : cases) {
    const ImportOutcome got = ImportMaa(c.Text);
    ASSERT_TRUE(got.Error.has_value()) << c.What;
    EXPECT_EQ(got.Error->Kind, c.Kind) << c.What << ": " << DescribeImportError(*got.Error);
    EXPECT_EQ(got.Error->Line, c.Line) << c.What << ": " << DescribeImportError(*got.Error);
  }
}

// Labels that look like the file's own lines come back as they went: a
// name of "*" once read as the line after the name, and the file then as
// one without a frequency; a name that starts with a byte-order mark lost
// it to the file (both found by fuzz_import).
TEST(MaaFile, ALabelLikeTheFilesOwnLinesComesBack) {
  auto design = test::LoadDesign(test::kFixturesDir + "/dipole.yag");
  ASSERT_TRUE(design);
  for (const char* label : {"*", "**", "***Wires***", "28.4", "",
                            "\xEF\xBB\xBF"
                            "BEAM"}) {
    design->Label = FitLabel(label);
    const ImportOutcome got = ImportMaa(ExportMaa(*design).Text);
    ASSERT_FALSE(got.Error.has_value()) << label << ": " << DescribeImportError(*got.Error);
    EXPECT_EQ(got.Design.Label, FitLabel(label));
  }
}

// A source's wire number is checked against the wires before it is used,
// in both layouts of a source, whatever its size: wire 0 once made the
// reader index before its table, and 4294967298 was taken as wire 2.
TEST(MaaFile, RefusesASourceOnAWireTheFileDoesNotHave) {
  const std::string noWires =
      "T\r\n*\r\n14.1\r\n***Wires***\r\n0\r\n***Source***\r\n1, 1\r\n0, 1\r\n***Load***\r\n0, "
      "1\r\n";
  const struct {
    const char* What;
    std::string Text;
    int Line;
    const char* Wire;
  } cases[] = {
      {"no wires at all", noWires, 8, "wire 0"},
      {"wire 0, older layout", Changed("w4b, 0.0, 1.0", "0, 1"), 18, "wire 0"},
      {"a negative wire", Changed("w4b, 0.0, 1.0", "-3, 1"), 18, "wire -3"},
      {"one beyond the wires", Changed("w4b, 0.0, 1.0", "11, 1"), 18, "wire 11"},
      {"2 plus 2 to the 32nd", Changed("w4b, 0.0, 1.0", "4294967298, 1"), 18, "wire 4294967298"},
      {"w0c", Changed("w4b,", "w0c,"), 18, "wire 0"},
      {"w4294967298c", Changed("w4b,", "w4294967298c,"), 18, "wire 4294967298"},
  };
  for (const auto& c : cases) {
    const ImportOutcome got = ImportMaa(c.Text);
    ASSERT_TRUE(got.Error.has_value()) << c.What;
    EXPECT_EQ(got.Error->Kind, ImportErrorKind::SourceNotOnWire)
        << c.What << ": " << DescribeImportError(*got.Error);
    EXPECT_EQ(got.Error->Line, c.Line) << c.What;
    EXPECT_EQ(got.Error->Text, c.Wire) << c.What;
  }
}

// The writer never writes a band high edge first; one typed so is taken in
// order, and the note says so and where.
TEST(MaaFile, TakesAReversedBandInOrderWithANote) {
  const ImportOutcome got = ImportMaa(kTenMetreBeam + "Band: 28.800 - 28.000 MHz\n");
  ASSERT_FALSE(got.Error.has_value()) << DescribeImportError(*got.Error);
  EXPECT_EQ(got.Design.FreqLow, 28.0F);
  EXPECT_EQ(got.Design.FreqHigh, 28.8F);
  ASSERT_EQ(got.Notes.size(), 1U);
  EXPECT_EQ(got.Notes[0], "line 27: the band is given high edge first; taken as 28 to 28.8 MHz");
  EXPECT_TRUE(ImportMaa(kTenMetreBeam + "Band: 28.000 - 28.800 MHz\n").Notes.empty());
}

// A source field of terminal controls (a title sequence, a screen clear, the
// C1 CSI) and one of ten thousand bytes: the refusal quotes each cut short,
// with every control as '?'.
TEST(MaaFile, QuotesAFieldSafelyAndShort) {
  const struct {
    const char* What;
    std::string Field;
    const char* Quoted;
  } cases[] = {
      {"title",
       "w\x1b]0;owned\x07"
       "c",
       "\"w?]0;owned?c\""},
      {"clear", "w\x1b[2Jc", "\"w?[2Jc\""},
      {"C1 CSI",
       "w\xC2\x9B"
       "2Jc",
       "\"w?2Jc\""},
      {"long", std::string(10000, 'x'), "\"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...\""},
  };
  for (const auto& c : cases) {
    const ImportOutcome got = ImportMaa(Changed("w4b,", c.Field + ","));
    ASSERT_TRUE(got.Error.has_value()) << c.What;
    EXPECT_EQ(DescribeImportError(*got.Error),
              "line 18: source: not a number: " + std::string(c.Quoted))
        << c.What;
  }
}

TEST(MaaFile, RefusesToWriteWhatWouldNotReadBack) {
  YagiDesign d;
  d.Numel = 2;
  d.Driven = 1;
  d.FreqLow = 28.0F;
  d.FreqHigh = 29.0F;
  d.MaxSeg(1) = 1;
  d.Seg(1, 1) = {0.5F, 98.0F};
  d.MaxSeg(2) = 1;
  d.Seg(2, 1) = {0.5F, 95.0F};
  d.ElSpace(1) = -10.0F;  // the second element behind the first: they would change places
  EXPECT_EQ(ExportMaa(d).Refused.value_or(""), "the spacing after element 1 is not above 0");
  d.ElSpace(1) = 10.0F;
  d.MaxSeg(2) = 0;
  EXPECT_EQ(ExportMaa(d).Refused.value_or(""), "element 2 has no tubes");
}

}  // namespace
}  // namespace yagi
