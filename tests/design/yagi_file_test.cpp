// The yagi data file: the byte layout the writers produce and the reading
// rules that let files from many hands load.
#include "design/yagi_file.h"

#include <gtest/gtest.h>

#include <fstream>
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
    EXPECT_EQ(FitsBandEdgeRecord(c.value), c.bandEdge);
    EXPECT_EQ(FitsSegDiaRecord(c.value), c.segDia);
    EXPECT_EQ(FitsSegLenRecord(c.value), c.segLen);
    EXPECT_EQ(FitsElSpaceRecord(c.value), c.segLen);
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

}  // namespace
}  // namespace yagi
