// The yagi data file: the byte layout the writers produce and the reading
// rules that let files from many hands load.
#include "design/yagi_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iomanip>
#include <sstream>

namespace yagi {
namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

YagiDesign TwoElementTest() {
  YagiDesign d;
  d.Label = FitLabel("TWO ELEMENT TEST");
  d.Numel = 2;
  d.Driven = 2;
  d.FreqLow = 14.0F;
  d.FreqHigh = 14.35F;
  d.MaxSeg(1) = 2;
  d.Seg(1, 1) = {1.0F, 60.0F};
  d.Seg(1, 2) = {0.875F, 200.0F};
  d.ElSpace(1) = 96.0F;
  d.MaxSeg(2) = 1;
  d.Seg(2, 1) = {1.0F, 198.0F};
  return d;
}

void ExpectSameDesign(const YagiDesign& a, const YagiDesign& b) {
  EXPECT_EQ(a.Label, b.Label);
  EXPECT_EQ(a.Numel, b.Numel);
  EXPECT_EQ(a.Driven, b.Driven);
  EXPECT_FLOAT_EQ(a.FreqLow, b.FreqLow);
  EXPECT_FLOAT_EQ(a.FreqHigh, b.FreqHigh);
  for (int k = 1; k <= a.Numel; ++k) {
    EXPECT_EQ(a.MaxSeg(k), b.MaxSeg(k)) << "element " << k;
    for (int j = 1; j <= a.MaxSeg(k); ++j) {
      EXPECT_FLOAT_EQ(a.Seg(k, j).SegDia, b.Seg(k, j).SegDia) << k << "," << j;
      EXPECT_FLOAT_EQ(a.Seg(k, j).SegLen, b.Seg(k, j).SegLen) << k << "," << j;
    }
    if (k < a.Numel) {
      EXPECT_FLOAT_EQ(a.ElSpace(k), b.ElSpace(k)) << "spacing " << k;
    }
  }
}

TEST(WriteDesignTest, TwoElementExampleByteForByte) {
  std::ostringstream out;
  WriteDesign(out, TwoElementTest());
  EXPECT_EQ(out.str(), Slurp(YAGI_EXAMPLES_DIR "/two-element-test.yag"));
}

TEST(ReadDesignTest, TwoElementExampleReadsBackWithItsLabelBlanks) {
  std::istringstream in(Slurp(YAGI_EXAMPLES_DIR "/two-element-test.yag"));
  YagiDesign d;
  ASSERT_EQ(ReadDesign(in, d), std::nullopt);
  ExpectSameDesign(d, TwoElementTest());
  EXPECT_EQ(d.Label, "TWO ELEMENT TEST" + std::string(34, ' '));
}

TEST(ReadDesignTest, OnlyValueColumnsCount) {
  // Misspelt keys, wrong element numbers, LF line ends, blanks inside the
  // fields, implied decimals, short lines and trailing garbage.
  const std::string text =
      "TWO ELEMENT TEST\n"
      " Nmuel =  2 elements\n"
      " Drievn =  2\n"
      " FrqeLow =  14000\n"
      " FreqHihg =  14 350\n"
      " Elemnet( 7) MaxSge( 9) = 2 segments\n"
      "   1000\n"
      "  60.000\n"
      "  0.875\n"
      " 200\n"
      " ElSapce(42) =  96000\n"
      " Element( 2) MaxSeg( 2) = 1\n"
      "  1.000\n"
      " 198.000\n"
      "anything after the last record is ignored\n";
  std::istringstream in(text);
  YagiDesign d;
  ASSERT_EQ(ReadDesign(in, d), std::nullopt);
  YagiDesign expected = TwoElementTest();
  expected.Seg(1, 2).SegLen = 0.2F;  // " 200" has no point: 0.200
  ExpectSameDesign(d, expected);
}

TEST(ReadDesignTest, ImpliedDecimalsAndBlankFields) {
  struct Case {
    const char* field;
    float value;
  };
  for (const Case& c : {Case{"  14000", 14.0F}, Case{"      5", 0.005F}, Case{"     -5", -0.005F},
                        Case{"       ", 0.0F}, Case{" 1 4.35", 14.35F}, Case{"  12E1 ", 0.12F},
                        Case{" 1.5E1 ", 15.0F}}) {
    float v = -1.0F;
    EXPECT_TRUE(ReadRealField(std::string(" ") + c.field, 2, 8, v)) << c.field;
    EXPECT_FLOAT_EQ(v, c.value) << c.field;
  }
  float v = 3.0F;
  EXPECT_TRUE(ReadRealField("x", 2, 8, v));  // a short line is padded with blanks
  EXPECT_EQ(v, 0.0F);
  EXPECT_FALSE(ReadRealField(" ****** ", 2, 8, v));
  EXPECT_FALSE(ReadRealField(" 1.2.3", 2, 8, v));
  std::int32_t n = 9;
  EXPECT_TRUE(ReadIntField(" Numel =   ", 10, 11, n));
  EXPECT_EQ(n, 0);
  EXPECT_FALSE(ReadIntField(" Numel = ab", 10, 11, n));
}

TEST(WriteDesignTest, EdgeLayouts) {
  YagiDesign d;
  d.Label = FitLabel("ONE");
  d.Numel = 1;
  d.Driven = 1;
  d.FreqLow = 1000.0F;  // too wide for 7 columns
  d.FreqHigh = 0.5F;
  d.MaxSeg(1) = 0;
  std::ostringstream out;
  WriteDesign(out, d);
  EXPECT_EQ(out.str(),
            "ONE" + std::string(47, ' ') +
                "\r\n Numel =  1\r\n Driven =  1\r\n FreqLow = *******\r\n FreqHigh =   0.500\r\n"
                " Element( 1) MaxSeg( 1) = 0\r\n");
}

TEST(WriteDesignTest, OneElementAndEmptyElementsRoundTrip) {
  // Numel 1: 5 + 1 + 2 MaxSeg lines, no spacing. MaxSeg 0 in the middle: the
  // header is followed directly by the spacing record.
  YagiDesign one;
  one.Label = FitLabel("DIPOLE");
  one.Numel = 1;
  one.Driven = 1;
  one.FreqLow = 28.0F;
  one.FreqHigh = 29.7F;
  one.MaxSeg(1) = 3;
  one.Seg(1, 1) = {1.0F, 50.0F};
  one.Seg(1, 2) = {0.875F, 40.0F};
  one.Seg(1, 3) = {0.75F, 32.125F};
  std::ostringstream out;
  WriteDesign(out, one);
  int lines = 0;
  for (char c : out.str()) lines += c == '\n';
  EXPECT_EQ(lines, 5 + 1 + 6);

  YagiDesign gap = TwoElementTest();
  gap.Numel = 3;
  gap.Driven = 2;
  gap.MaxSeg(2) = 0;
  gap.ElSpace(2) = 80.0F;
  gap.MaxSeg(3) = 1;
  gap.Seg(3, 1) = {0.5F, 190.5F};
  std::ostringstream out2;
  WriteDesign(out2, gap);
  EXPECT_NE(out2.str().find(" Element( 2) MaxSeg( 2) = 0\r\n ElSpace( 2) =  80.000\r\n"),
            std::string::npos);
  for (const YagiDesign* d : {&one, &gap}) {
    std::ostringstream o;
    WriteDesign(o, *d);
    std::istringstream in(o.str());
    YagiDesign back;
    ASSERT_EQ(ReadDesign(in, back), std::nullopt);
    ExpectSameDesign(back, *d);
  }
}

struct MalformedCase {
  const char* name;
  std::string text;
  int line;
  const char* expected;  // part of the message
};

class MalformedFileTest : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedFileTest, SaysWhichLineAndWhatWasExpected) {
  const MalformedCase& c = GetParam();
  std::istringstream in(c.text);
  YagiDesign d;
  const auto error = ReadDesign(in, d);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->Line, c.line);
  EXPECT_NE(error->Expected.find(c.expected), std::string::npos) << error->Expected;
}

const std::string kHead =
    "LABEL\r\n Numel =  2\r\n Driven =  1\r\n FreqLow =  14.000\r\n FreqHigh =  14.350\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedFileTest,
    ::testing::Values(
        MalformedCase{"Empty", "", 1, "file ends"},
        MalformedCase{"EndsEarly", kHead + " Element( 1) MaxSeg( 1) = 1\r\n  1.000\r\n", 8,
                      "length of segment 1 of element 1"},
        MalformedCase{"NotANumber", kHead + " Element( 1) MaxSeg( 1) = 1\r\n  1.0x0\r\n", 7,
                      "diameter in columns 2-7"},
        MalformedCase{"Asterisks", "L\n Numel =  1\n Driven =  1\n FreqLow = *******\n", 4,
                      "columns 12-18"},
        MalformedCase{"ZeroElements", "L\n Numel =  0\n", 2, "from 1 to 50"},
        MalformedCase{"TooManyElements", "L\n Numel = 51\n", 2, "from 1 to 50"},
        MalformedCase{"NegativeElements", "L\n Numel = -3\n", 2, "from 1 to 50"},
        MalformedCase{"DrivenOutside", "L\n Numel =  2\n Driven =  3\n", 3, "from 1 to 2"},
        MalformedCase{"DrivenZero", "L\n Numel =  2\n Driven =  0\n", 3, "from 1 to 2"},
        MalformedCase{"SegmentsAboveSeven", kHead + " Element( 1) MaxSeg( 1) = 8\r\n", 6,
                      "from 0 to 7"},
        MalformedCase{"SegmentsSign", kHead + " Element( 1) MaxSeg( 1) = -\r\n", 6, "column 27"},
        MalformedCase{"Binary",
                      std::string("\x7f\x45\x4c\x46\x02\x01\x01\0\0\0\0\0", 12) +
                          "\n\xff\xfe\x00\x01 garbage\n",
                      2, "columns 10-11"},
        MalformedCase{"VeryLongLines", std::string(1 << 20, 'x') + "\n" + std::string(1 << 20, '9'),
                      2, "columns 10-11"}),
    [](const auto& param) { return std::string(param.param.name); });

// The analyzer shows the place and the expectation on two records, the
// optimizer both on one line; the words are the same.
TEST(DescribeReadErrorTest, PlaceAndExpectationAloneAndOnOneLine) {
  std::istringstream in("L\n Numel = 51\n");
  YagiDesign d;
  const auto error = ReadDesign(in, d);
  ASSERT_TRUE(error.has_value());
  const ReadErrorText parts = DescribeReadErrorInParts("big.yag", *error);
  EXPECT_EQ(parts.Place, "File big.yag, line 2:");
  EXPECT_EQ(parts.Expectation, "expected an element count from 1 to 50 in columns 10-11");
  EXPECT_EQ(DescribeReadError("big.yag", *error),
            "File big.yag, line 2: expected an element count from 1 to 50 in columns 10-11");
  // The name is shown as given, trailing blanks and all.
  EXPECT_EQ(DescribeReadErrorInParts("x.yag ", DesignReadError{4, "a low band edge"}).Place,
            "File x.yag , line 4:");
}

TEST(ReadDesignTest, OptimizerMayIgnoreTheDrivenRecord) {
  std::istringstream in(
      "L\n Numel =  2\n Driven =  0\n FreqLow = 14\n FreqHigh = 14\n"
      " Element( 1) MaxSeg( 1) = 0\n ElSpace( 1) = 1\n Element( 2) MaxSeg( 2) = 0\n");
  OptimizerDesign d;
  EXPECT_EQ(ReadDesign(in, d, /*checkDriven=*/false), std::nullopt);
  std::istringstream big("L\n Numel = 36\n");
  EXPECT_TRUE(ReadDesign(big, d, false).has_value());  // beyond the optimizer's 35
}

// The fit tests say exactly when a record is written without asterisks, so
// that what they accept is what the reader can take back.
TEST(RecordFitTest, AgreesWithTheWrittenRecordAtTheFieldEdges) {
  struct Case {
    float value;
    bool bandEdge, segDia, segLen;
  };
  const Case cases[] = {
      {999.999F, true, false, true},    {999.9994F, true, false, true},
      {999.9996F, false, false, false}, {1000.0F, false, false, false},
      {1296.0F, false, false, false},   {99.999F, true, true, true},
      {99.9996F, true, false, true},    {100.0F, true, false, true},
      {-9.999F, true, true, true},      {-10.0F, true, false, true},
      {-99.999F, true, false, true},    {-100.0F, false, false, false},
      {0.0F, true, true, true},         {0.0004F, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(FitsRecord(RecordKind::FreqLow, c.value), c.bandEdge);
    EXPECT_EQ(FitsRecord(RecordKind::FreqHigh, c.value), c.bandEdge);
    EXPECT_EQ(FitsRecord(RecordKind::SegDia, c.value), c.segDia);
    EXPECT_EQ(FitsRecord(RecordKind::SegLen, c.value), c.segLen);
    EXPECT_EQ(FitsRecord(RecordKind::ElSpace, c.value), c.segLen);
    std::ostringstream low, dia, len, space;
    WriteFreqLowRecord(low, c.value);
    WriteSegDiaRecord(dia, c.value);
    WriteSegLenRecord(len, c.value);
    WriteElSpaceRecord(space, 1, c.value);
    EXPECT_EQ(low.str().find('*') == std::string::npos, c.bandEdge);
    EXPECT_EQ(dia.str().find('*') == std::string::npos, c.segDia);
    EXPECT_EQ(len.str().find('*') == std::string::npos, c.segLen);
    EXPECT_EQ(space.str().find('*') == std::string::npos, c.segLen);
  }
}

// Each real field at the edges its width and decimals give it: the largest
// and smallest values are written in full and read back equal, one step
// beyond them does not fit and is written as asterisks. The edges are typed
// here, not taken from the record table, so a changed width shows.
struct FieldEdgeCase {
  RecordKind kind;
  float largest, smallest;            // the edges the field holds
  float aboveLargest, belowSmallest;  // one step of the last decimal beyond
  const char* largestLine;
  const char* smallestLine;
  const char* asteriskLine;
  const char* firstTooLarge;  // in the entry dialog's range text
};

const FieldEdgeCase kFieldEdges[] = {
    {RecordKind::FreqLow, 999.999F, -99.999F, 1000.0F, -100.0F, " FreqLow = 999.999",
     " FreqLow = -99.999", " FreqLow = *******", "1000"},
    {RecordKind::FreqHigh, 999.999F, -99.999F, 1000.0F, -100.0F, " FreqHigh = 999.999",
     " FreqHigh = -99.999", " FreqHigh = *******", "1000"},
    {RecordKind::SegDia, 99.999F, -9.999F, 100.0F, -10.0F, " 99.999", " -9.999", " ******", "100"},
    {RecordKind::SegLen, 999.999F, -99.999F, 1000.0F, -100.0F, " 999.999", " -99.999", " *******",
     "1000"},
    {RecordKind::ElSpace, 999.999F, -99.999F, 1000.0F, -100.0F, " ElSpace( 1) = 999.999",
     " ElSpace( 1) = -99.999", " ElSpace( 1) = *******", "1000"},
};

// The one record of that kind, as WriteDesign writes it for element 1.
std::string RecordLine(RecordKind kind, float value) {
  std::ostringstream out;
  switch (kind) {
    case RecordKind::FreqLow:
      WriteFreqLowRecord(out, value);
      break;
    case RecordKind::FreqHigh:
      WriteFreqHighRecord(out, value);
      break;
    case RecordKind::SegDia:
      WriteSegDiaRecord(out, value);
      break;
    case RecordKind::SegLen:
      WriteSegLenRecord(out, value);
      break;
    case RecordKind::ElSpace:
      WriteElSpaceRecord(out, 1, value);
      break;
    default:
      ADD_FAILURE() << "not a real record";
  }
  std::string line = out.str();
  EXPECT_TRUE(line.ends_with("\r\n")) << line;
  if (line.ends_with("\r\n")) line.resize(line.size() - 2);
  return line;
}

// A two-element design with every real field set to `value`.
YagiDesign AllRealFields(float value) {
  YagiDesign d = TwoElementTest();
  d.FreqLow = d.FreqHigh = value;
  for (int k = 1; k <= d.Numel; ++k) {
    for (int j = 1; j <= d.MaxSeg(k); ++j) d.Seg(k, j) = {value, value};
  }
  d.ElSpace(1) = value;
  return d;
}

// The field of `d` that the record of that kind holds (element 1, segment 2).
float& RealField(YagiDesign& d, RecordKind kind) {
  switch (kind) {
    case RecordKind::FreqLow:
      return d.FreqLow;
    case RecordKind::FreqHigh:
      return d.FreqHigh;
    case RecordKind::SegDia:
      return d.Seg(1, 2).SegDia;
    case RecordKind::SegLen:
      return d.Seg(1, 2).SegLen;
    default:  // RecordKind::ElSpace
      return d.ElSpace(1);
  }
}

TEST(RecordFieldEdgeTest, EdgesAreWrittenAndReadBackAndOneStepBeyondIsRefused) {
  for (const FieldEdgeCase& c : kFieldEdges) {
    SCOPED_TRACE(c.largestLine);
    EXPECT_TRUE(FitsRecord(c.kind, c.largest));
    EXPECT_TRUE(FitsRecord(c.kind, c.smallest));
    EXPECT_FALSE(FitsRecord(c.kind, c.aboveLargest));
    EXPECT_FALSE(FitsRecord(c.kind, c.belowSmallest));

    EXPECT_EQ(RecordLine(c.kind, c.largest), c.largestLine);
    EXPECT_EQ(RecordLine(c.kind, c.smallest), c.smallestLine);
    EXPECT_EQ(RecordLine(c.kind, c.aboveLargest), c.asteriskLine);
    EXPECT_EQ(RecordLine(c.kind, c.belowSmallest), c.asteriskLine);

    for (const float edge : {c.largest, c.smallest}) {
      float back = 0.0F;
      EXPECT_TRUE(ReadRecordValue(RecordLine(c.kind, edge), c.kind, back));
      EXPECT_EQ(back, edge);
    }
    float back = 0.0F;
    EXPECT_FALSE(ReadRecordValue(c.asteriskLine, c.kind, back));

    // The entry dialog's range text: "from -9.999 to 99.999", "below 1000".
    std::ostringstream largest, smallest;
    largest << std::fixed << std::setprecision(3) << c.largest;
    smallest << std::fixed << std::setprecision(3) << c.smallest;
    EXPECT_EQ(LargestValueText(c.kind), largest.str());
    EXPECT_EQ(SmallestValueText(c.kind), smallest.str());
    EXPECT_EQ(FirstTooLargeText(c.kind), c.firstTooLarge);
  }
}

TEST(RecordFieldEdgeTest, AWholeDesignAtTheEdgesReadsBackEqual) {
  for (const bool atLargest : {true, false}) {
    SCOPED_TRACE(atLargest ? "largest" : "smallest");
    // The diameter's edges are narrower than the others': set them apart.
    YagiDesign d = AllRealFields(atLargest ? 999.999F : -99.999F);
    for (int k = 1; k <= d.Numel; ++k) {
      for (int j = 1; j <= d.MaxSeg(k); ++j) d.Seg(k, j).SegDia = atLargest ? 99.999F : -9.999F;
    }
    std::ostringstream out;
    WriteDesign(out, d);
    EXPECT_EQ(out.str().find('*'), std::string::npos) << out.str();
    std::istringstream in(out.str());
    YagiDesign back;
    ASSERT_EQ(ReadDesign(in, back), std::nullopt) << out.str();
    ExpectSameDesign(back, d);
  }
  // One step beyond in any one field makes the file unreadable at that field.
  for (const FieldEdgeCase& c : kFieldEdges) {
    SCOPED_TRACE(c.asteriskLine);
    YagiDesign d = TwoElementTest();
    RealField(d, c.kind) = c.aboveLargest;
    std::ostringstream out;
    WriteDesign(out, d);
    EXPECT_NE(out.str().find(std::string(c.asteriskLine) + "\r\n"), std::string::npos);
    std::istringstream in(out.str());
    YagiDesign back;
    EXPECT_TRUE(ReadDesign(in, back).has_value());
  }
}

// Integer fields hold whole numbers of their width.
TEST(RecordFieldEdgeTest, IntegerFields) {
  struct Case {
    RecordKind kind;
    float value;
    bool fits;
  };
  const Case cases[] = {
      {RecordKind::Numel, 99.0F, true},          {RecordKind::Numel, 100.0F, false},
      {RecordKind::Numel, -9.0F, true},          {RecordKind::Numel, -10.0F, false},
      {RecordKind::Driven, 2.5F, false},         {RecordKind::Driven, 0.0F, true},
      {RecordKind::ElementHeader, 9.0F, true},   {RecordKind::ElementHeader, 10.0F, false},
      {RecordKind::ElementHeader, -1.0F, false}, {RecordKind::Label, 1.0F, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(FitsRecord(c.kind, c.value), c.fits) << static_cast<int>(c.kind);
  }
}

// The messages name each record and its columns as a user counts them.
TEST(RecordMessagesTest, NameEachRecordAndItsColumns) {
  using enum RecordKind;
  struct Case {
    std::string got;
    const char* want;
  };
  const Case cases[] = {
      {RecordName(Label), "the label line"},
      {RecordName(Numel), "the element count"},
      {RecordName(Driven), "the driven element"},
      {RecordName(FreqLow), "the low band edge"},
      {RecordName(FreqHigh), "the high band edge"},
      {RecordName(ElementHeader, 3), "the header of element 3"},
      {RecordName(SegDia, 3, 2), "the diameter of segment 2 of element 3"},
      {RecordName(SegLen, 12, 7), "the length of segment 7 of element 12"},
      {RecordName(ElSpace, 4), "the spacing after element 4"},
      {ValueExpected(Numel), "a whole number in columns 10-11 (element count)"},
      {ValueExpected(Driven), "a whole number in columns 11-12 (driven element)"},
      {ValueExpected(FreqLow), "a number in columns 12-18 (low band edge, MHz)"},
      {ValueExpected(FreqHigh), "a number in columns 13-19 (high band edge, MHz)"},
      {ValueExpected(ElementHeader, 3), "a segment count in column 27 (element 3)"},
      {ValueExpected(SegDia, 3, 2), "a diameter in columns 2-7 (segment 2 of element 3)"},
      {ValueExpected(SegLen, 3, 2), "a length in columns 2-8 (segment 2 of element 3)"},
      {ValueExpected(ElSpace, 4), "a spacing in columns 16-22 (element 4 to the next)"},
      {RangeExpected(Numel, 1, 35), "an element count from 1 to 35 in columns 10-11"},
      {RangeExpected(Driven, 1, 2), "a driven element from 1 to 2 in columns 11-12"},
      {RangeExpected(ElementHeader, 0, 7, 5),
       "a segment count from 0 to 7 in column 27 (element 5)"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

// A design read over one that filled every slot keeps nothing of it: the
// slots beyond each element's segments, the elements beyond Numel and the
// spacings from the last element on are zero, whatever was there.
TEST(ReadDesignTest, ReadingOverAFullerDesignLeavesNothingOfIt) {
  const std::string files[] = {
      Slurp(YAGI_EXAMPLES_DIR "/two-element-test.yag"),
      // An element without segments clears its whole row.
      "L\n Numel =  2\n Driven =  1\n FreqLow = 14\n FreqHigh = 14\n"
      " Element( 1) MaxSeg( 1) = 0\n ElSpace( 1) = 1\n Element( 2) MaxSeg( 2) = 1\n"
      " 1.0\n 100.0\n",
  };
  for (const std::string& text : files) {
    SCOPED_TRACE(text.substr(0, 20));
    YagiDesign d;
    for (int k = 1; k <= YagiDesign::kCapacity; ++k) {
      d.MaxSeg(k) = kMaxSegments;
      for (int j = 1; j <= kMaxSegments; ++j) d.Seg(k, j) = {9.0F, 99.0F};
      d.ElSpace(k) = 48.0F;
    }
    std::istringstream in(text);
    ASSERT_EQ(ReadDesign(in, d), std::nullopt);
    for (int k = 1; k <= YagiDesign::kCapacity; ++k) {
      if (k > d.Numel) {
        EXPECT_EQ(d.MaxSeg(k), 0) << "element " << k;
      }
      for (int j = d.MaxSeg(k) + 1; j <= kMaxSegments; ++j) {
        EXPECT_EQ(d.Seg(k, j).SegDia, 0.0F) << k << "," << j;
        EXPECT_EQ(d.Seg(k, j).SegLen, 0.0F) << k << "," << j;
      }
      if (k >= d.Numel) {
        EXPECT_EQ(d.ElSpace(k), 0.0F) << "spacing " << k;
      }
    }
    // What the file says is all there.
    for (int j = 1; j <= d.MaxSeg(2); ++j) EXPECT_NE(d.Seg(2, j).SegLen, 0.0F);
    EXPECT_NE(d.ElSpace(1), 0.0F);
  }
}

// A typed value is kept as its record holds it: the value the written line
// reads back as. The expected values are the lines' own digits; a value the
// field cannot hold (written as asterisks) is left as it is.
TEST(AsFileHoldsTest, TheValueTheWrittenRecordReadsBackAs) {
  struct Case {
    RecordKind kind;
    float typed;
    float held;
  };
  const Case cases[] = {
      {RecordKind::FreqLow, 14.0004F, 14.0F},   {RecordKind::FreqHigh, 14.3496F, 14.35F},
      {RecordKind::FreqLow, 0.0001F, 0.0F},     {RecordKind::ElSpace, 0.0001F, 0.0F},
      {RecordKind::ElSpace, 96.0126F, 96.013F}, {RecordKind::SegDia, 0.87549F, 0.875F},
      {RecordKind::SegDia, 1.0004F, 1.0F},      {RecordKind::SegLen, 213.9996F, 214.0F},
      {RecordKind::SegLen, -0.0004F, 0.0F},     {RecordKind::SegLen, 60.0F, 60.0F},
      {RecordKind::SegDia, 100.0F, 100.0F},     {RecordKind::FreqLow, 999.9996F, 999.9996F},
      {RecordKind::ElSpace, -100.0F, -100.0F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(Record(c.kind).What) + " " + std::to_string(c.typed));
    EXPECT_FLOAT_EQ(AsFileHolds(c.kind, c.typed), c.held);
    // Holding it again changes nothing.
    EXPECT_FLOAT_EQ(AsFileHolds(c.kind, AsFileHolds(c.kind, c.typed)), c.held);
  }
}

}  // namespace
}  // namespace yagi
