// Element tables in CSV (every design going out in each unit and coming
// back: round_trip_test.cpp): the sample table of examples/ against the
// design worked by hand from its millimetres; the header conventions one
// case each; one small table per refusal.
#include "exchange/csv_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "design_checks.h"

namespace yagi {
namespace {

using test::ExpectSameDesign;

// The two-element sample in millimetres, worked by hand: 60 in = 1524 mm,
// 0.875 in = 22.225 mm, 200 in = 5080 mm, 96 in = 2438.4 mm, 198 in =
// 5029.2 mm; the second element has one tube, so its second pair is empty.
// Fifty elements 999.999 inches apart, the widest spacing the file holds:
// the float nearest 999.999 is 2.3e-5 above it, and positions summed from
// those floats drifted by half a thousandth within 22 elements, so that a
// spacing read back from two rounded positions became 1000.000 (found by
// fuzz_import).
TEST(CsvTable, PositionsDoNotDriftOverTheWidestSpacings) {
  YagiDesign d;
  d.Label = FitLabel("WIDE");
  d.Numel = YagiDesign::kCapacity;
  d.Driven = 1;
  d.FreqLow = 28.0F;
  d.FreqHigh = 29.0F;
  for (int k = 1; k <= d.Numel; ++k) {
    d.MaxSeg(k) = 1;
    d.Seg(k, 1) = {1.0F, 100.0F};
    if (k < d.Numel) d.ElSpace(k) = 999.999F;
  }
  for (LengthUnit unit :
       {LengthUnit::Inches, LengthUnit::Millimetres, LengthUnit::Centimetres, LengthUnit::Metres}) {
    const ImportOutcome got = ImportCsvTable(ExportCsvTable(d, unit));
    ASSERT_FALSE(got.Error.has_value())
        << UnitName(unit) << ": " << DescribeImportError(*got.Error);
    ExpectSameDesign(d, got.Design, std::string(UnitName(unit)));
  }
}

TEST(CsvTable, WritesTheTableAsDocumented) {
  const auto design = test::LoadDesign(test::kExamplesDir + "/two-element-test.yag");
  ASSERT_TRUE(design);
  EXPECT_EQ(ExportCsvTable(*design, LengthUnit::Millimetres),
            "# label: TWO ELEMENT TEST\n"
            "# band_mhz: 14.000, 14.350\n"
            "# driven: 2\n"
            "element,pos_mm,dia1_mm,len1_mm,dia2_mm,len2_mm\n"
            "1,0.000,25.400,1524.000,22.225,5080.000\n"
            "2,2438.400,25.400,5029.200,,\n");
}

// The published 7-element 2 m design of examples/, in millimetres, to the
// file's three decimals: half of 1030 mm is 20.2756 in, 8 mm is 0.31496 in,
// 325 mm is 12.7953 in, 12 mm is 0.47244 in, half of 970 mm is 19.0945 in,
// 560 - 325 = 235 mm is 9.2520 in, 2980 - 2405 = 575 mm is 22.6378 in.
TEST(CsvTable, ReadsThePublishedExample) {
  std::ifstream in(test::kExamplesDir + "/7el-2m-dk7zb.csv");
  ASSERT_TRUE(in);
  const ImportOutcome got = ImportCsvTable(in);
  ASSERT_FALSE(got.Error.has_value()) << DescribeImportError(*got.Error);
  const YagiDesign& d = got.Design;
  EXPECT_EQ(d.Label, FitLabel("7 EL 2 M 28 OHM YAGI, 8 MM ELEMENTS"));
  EXPECT_EQ(d.Numel, 7);
  EXPECT_EQ(d.Driven, 2);
  EXPECT_EQ(d.FreqLow, 144.0F);
  EXPECT_EQ(d.FreqHigh, 146.0F);
  for (int k = 1; k <= 7; ++k) EXPECT_EQ(d.MaxSeg(k), 1) << k;
  EXPECT_EQ(d.Seg(1, 1).SegLen, 20.276F);
  EXPECT_EQ(d.Seg(1, 1).SegDia, 0.315F);
  EXPECT_EQ(d.Seg(2, 1).SegLen, 19.094F);
  EXPECT_EQ(d.Seg(2, 1).SegDia, 0.472F);
  EXPECT_EQ(d.ElSpace(1), 12.795F);
  EXPECT_EQ(d.ElSpace(2), 9.252F);
  EXPECT_EQ(d.ElSpace(6), 22.638F);
}

// One element of two tubes, 1 inch and 0.5 inch, 10 and 20 inches a half,
// and 30 inches in front of it a second of one 0.5 inch tube 25 inches a
// half: the same design in every header convention.
YagiDesign Expected() {
  YagiDesign d;
  d.Label = FitLabel("T");
  d.Numel = 2;
  d.Driven = 1;
  d.FreqLow = 28.0F;
  d.FreqHigh = 29.0F;
  d.MaxSeg(1) = 2;
  d.Seg(1, 1) = {1.0F, 10.0F};
  d.Seg(1, 2) = {0.5F, 20.0F};
  d.ElSpace(1) = 30.0F;
  d.MaxSeg(2) = 1;
  d.Seg(2, 1) = {0.5F, 25.0F};
  return d;
}

TEST(CsvTable, HeaderConventions) {
  const std::string head = "# label: T\n# band_mhz: 29, 28\n# driven: 1\n";
  const struct {
    const char* What;
    std::string Table;
    CsvImportOptions Options = {};
  } cases[] = {
      {"units in the column names", head + "element,pos_in,dia1_in,len1_in,dia2_in,len2_in\n"
                                           "1,0,1,10,0.5,20\n2,30,0.5,25,,\n"},
      {"a units line, columns in another order and case",
       head + "# units: "
              "mm\nLen1,Element,DIA1,pos,len2,dia2\n254,1,25.4,100,508,12.7\n635,2,12.7,862,,\n"},
      {"the caller's unit",
       head + "element,pos,dia1,len1,dia2,len2\n1,0,1,10,0.5,20\n2,30,0.5,25\n",
       {LengthUnit::Inches, std::nullopt, std::nullopt, std::nullopt}},
      {"spacings instead of positions",
       head + "element,space_cm,dia1_cm,len1_cm,dia2_cm,len2_cm\n1,76.2,2.54,25.4,1.27,50.8\n"
              "2,,1.27,63.5\n"},
      {"units in the cells, mixed",
       head +
           "element,pos_m,dia1_mm,len1_in,dia2,len2\n1,0,25.4,10,0.5in,20in\n2,762mm,12.7,25,,\n"},
      {"comments, blank lines, CR LF and a byte-order mark",
       "\xEF\xBB\xBF# label: T\r\n# a free comment: kept out\r\n\r\n# band_mhz: 28, 29\r\n"
       "# driven: 1\r\nelement,pos_in,dia1_in,len1_in,dia2_in,len2_in\r\n1,0,1,10,0.5,20\r\n"
       "2,30,0.5,25,,\r\n"},
      {"the caller's label, band and driven element",
       "element,pos_in,dia1_in,len1_in,dia2_in,len2_in\n1,0,1,10,0.5,20\n2,30,0.5,25,,\n",
       {std::nullopt, BandMhz{28.0, 29.0}, "T", 1}},
  };
  for (const auto& c : cases) {
    const ImportOutcome got = ImportCsvTable(c.Table, c.Options);
    ASSERT_FALSE(got.Error.has_value()) << c.What << ": " << DescribeImportError(*got.Error);
    ExpectSameDesign(Expected(), got.Design, c.What);
  }
}

// Whole elements, tip to tip, and one frequency for the band: 28.5 MHz
// +-0.5 percent is 28.3575 to 28.6425, half-way values that three decimals
// hold as one neighbour or the other, as the float nearest them falls.
TEST(CsvTable, WholeElementsAndOneFrequency) {
  const ImportOutcome got = ImportCsvTable(
      "# freq_mhz: 28.5\n# driven: 2\nelement,pos_in,length_in,dia_in\n1,0,200,1\n2,60,190,1\n");
  ASSERT_FALSE(got.Error.has_value()) << DescribeImportError(*got.Error);
  EXPECT_EQ(got.Design.Seg(1, 1).SegLen, 100.0F);
  EXPECT_EQ(got.Design.Seg(2, 1).SegLen, 95.0F);
  EXPECT_EQ(got.Design.ElSpace(1), 60.0F);
  EXPECT_NEAR(got.Design.FreqLow, 28.3575, 0.0006);   // 28.357 or 28.358
  EXPECT_NEAR(got.Design.FreqHigh, 28.6425, 0.0006);  // 28.642 or 28.643
}

struct RefusalCase {
  const char* What;
  std::string Table;
  ImportErrorKind Kind;
  int Line;  // 0: the error belongs to no line
};

TEST(CsvTable, RefusesWhatItCannotTake) {
  const std::string head = "# band_mhz: 28, 29\n# driven: 1\n";
  const RefusalCase cases[] = {
      {"unknown column", head + "element,pos_in,diameter_in\n", ImportErrorKind::UnknownColumn, 3},
      {"unknown unit", head + "element,pos_ft,dia1_in,len1_in\n", ImportErrorKind::UnknownColumn,
       3},
      {"no position", head + "element,dia1_in,len1_in\n1,1,10\n", ImportErrorKind::MissingColumn,
       0},
      {"a diameter without its length", head + "element,pos_in,dia1_in\n1,0,1\n",
       ImportErrorKind::MissingColumn, 0},
      {"no unit", head + "element,pos,dia1,len1\n1,0,1,10\n", ImportErrorKind::NoUnit, 4},
      {"bad units line", head + "# units: furlongs\n", ImportErrorKind::BadHeaderLine, 3},
      {"bad band", "# band_mhz: 28\n", ImportErrorKind::BadHeaderLine, 1},
      {"out of order", head + "element,pos_in,dia1_in,len1_in\n1,0,1,10\n3,20,1,10\n",
       ImportErrorKind::ElementOrder, 5},
      {"not ascending", head + "element,pos_in,dia1_in,len1_in\n1,0,1,10\n2,0,1,10\n",
       ImportErrorKind::PositionsNotAscending, 5},
      {"no spacing", head + "element,space_in,dia1_in,len1_in\n1,,1,10\n2,,1,10\n",
       ImportErrorKind::PositionsNotAscending, 5},
      {"bad cell", head + "element,pos_in,dia1_in,len1_in\n1,0,one,10\n",
       ImportErrorKind::Unreadable, 4},
      {"wavelengths", head + "element,pos_in,dia1_in,len1_in\n1,0,1,0.25wl\n",
       ImportErrorKind::Unreadable, 4},
      {"half a pair", head + "element,pos_in,dia1_in,len1_in,dia2_in,len2_in\n1,0,1,10,0.5,\n",
       ImportErrorKind::Expected, 4},
      {"a tube after a gap",
       head + "element,pos_in,dia1_in,len1_in,dia2_in,len2_in,dia3_in,len3_in\n1,0,1,10,,,0.5,5\n",
       ImportErrorKind::Expected, 4},
      {"no band", "# driven: 1\nelement,pos_in,dia1_in,len1_in\n1,0,1,10\n",
       ImportErrorKind::NoFrequency, 0},
      {"no driven element", "# band_mhz: 28, 29\nelement,pos_in,dia1_in,len1_in\n1,0,1,10\n",
       ImportErrorKind::NoDriven, 0},
      {"driven beyond",
       "# band_mhz: 28, 29\n# driven: 3\nelement,pos_in,dia1_in,len1_in\n1,0,1,10\n",
       ImportErrorKind::DrivenOutside, 0},
      {"a 3 m tube", head + "element,pos_mm,dia1_mm,len1_mm\n1,0,3000,500\n",
       ImportErrorKind::ValueBeyondField, 4},
      {"no rows", head + "element,pos_in,dia1_in,len1_in\n", ImportErrorKind::Expected, 0},
      {"nothing", "", ImportErrorKind::MissingColumn, 0},
      // A column given twice, or one thing given two ways, is not taken
      // with one of them quietly left out.
      {"two dia columns", head + "element,pos_in,length_in,dia_in,dia_in\n1,0,20,1,2\n",
       ImportErrorKind::DuplicateColumn, 3},
      {"dia1 twice in two units", head + "element,pos_in,dia1_in,len1_in,DIA1_mm\n1,0,1,10,25\n",
       ImportErrorKind::DuplicateColumn, 3},
      {"pos and space", head + "element,pos_in,space_in,dia1_in,len1_in\n1,0,10,1,10\n",
       ImportErrorKind::ColumnsConflict, 3},
      {"tubes and whole elements",
       head + "element,pos_in,dia1_in,len1_in,length_in,dia_in\n1,0,1,10,30,1\n",
       ImportErrorKind::ColumnsConflict, 3},
      // Numbers that name an element are compared whole, never cut to an
      // int first: 2 to the 32nd plus 1 is not element 1.
      {"element 2 to the 32nd plus 1", head + "element,pos_in,dia1_in,len1_in\n4294967297,0,1,10\n",
       ImportErrorKind::ElementOrder, 4},
      {"driven 2 to the 32nd plus 1",
       "# band_mhz: 28, 29\n# driven: 4294967297\nelement,pos_in,dia1_in,len1_in\n1,0,1,10\n",
       ImportErrorKind::BadHeaderLine, 2},
      {"a band beyond the file", "# band_mhz: 14, 1e300\n", ImportErrorKind::FrequencyBeyondField,
       1},
      {"a band from below 0", "# band_mhz: -5, 1e300\n", ImportErrorKind::FrequencyNotPositive, 1},
      {"a length beyond a float", head + "element,pos_in,dia1_in,len1_in\n1,0,1,1e300\n",
       ImportErrorKind::ValueBeyondField, 4},
      {"a spacing beyond a float",
       head + "element,pos_in,dia1_in,len1_in\n1,-1e300,1,10\n2,1e300,1,10\n",
       ImportErrorKind::ValueBeyondField, 4},
  };
  for (const RefusalCase& c : cases) {
    const ImportOutcome got = ImportCsvTable(c.Table);
    ASSERT_TRUE(got.Error.has_value()) << c.What;
    EXPECT_EQ(got.Error->Kind, c.Kind) << c.What << ": " << DescribeImportError(*got.Error);
    EXPECT_EQ(got.Error->Line, c.Line) << c.What << ": " << DescribeImportError(*got.Error);
  }
}

// The caller's driven element is held to the table's elements as the
// table's own line is: neither 0 nor below nor beyond the rows.
TEST(CsvTable, RefusesACallersDrivenElementOutsideTheTable) {
  const std::string table =
      "# band_mhz: 28, 29\nelement,pos_in,dia1_in,len1_in\n1,0,1,10\n2,5,1,10\n";
  for (int driven : {0, -1, 3}) {
    CsvImportOptions options;
    options.Driven = driven;
    const ImportOutcome got = ImportCsvTable(table, options);
    ASSERT_TRUE(got.Error.has_value()) << driven;
    EXPECT_EQ(got.Error->Kind, ImportErrorKind::DrivenOutside) << driven;
  }
}

// A band typed high edge first has always been taken in order; the note
// now says so, and where.
TEST(CsvTable, TakesAReversedBandInOrderWithANote) {
  const ImportOutcome got = ImportCsvTable(
      "# label: T\n# band_mhz: 29, 28\n# driven: 1\nelement,pos_in,dia1_in,len1_in\n1,0,1,10\n");
  ASSERT_FALSE(got.Error.has_value()) << DescribeImportError(*got.Error);
  EXPECT_EQ(got.Design.FreqLow, 28.0F);
  EXPECT_EQ(got.Design.FreqHigh, 29.0F);
  ASSERT_EQ(got.Notes.size(), 1U);
  EXPECT_EQ(got.Notes[0], "line 2: the band is given high edge first; taken as 28 to 29 MHz");
}

// A header of terminal controls (a title sequence, a screen clear, the C1
// CSI) and a header cell of ten thousand bytes: the refusal quotes each cut
// short, every control as '?'.
TEST(CsvTable, QuotesTheTableSafelyAndShort) {
  const std::string head = "# band_mhz: 28, 29\n# driven: 1\n";
  const struct {
    const char* What;
    std::string Table;
    std::string Words;
  } cases[] = {
      {"a title sequence", head + "element,pos_in,\x1b]0;owned\x07\n",
       "line 3: header: no column is called \"?]0;owned?\""},
      {"a screen clear", head + "element,\x1b[2J\n",
       "line 3: header: no column is called \"?[2J\""},
      {"C1 CSI",
       head + "element,\xC2\x9B"
              "2J\n",
       "line 3: header: no column is called \"?2J\""},
      {"a long cell", head + "element," + std::string(10000, 'p') + "\n",
       "line 3: header: no column is called \"" + std::string(40, 'p') + "...\""},
      {"a bad cell", head + "element,pos_in,dia1_in,len1_in\n1,0,\x1b[2J,10\n",
       "line 4: row 1: not a number: \"?[2J\" in the column dia1_in"},
  };
  for (const auto& c : cases) {
    const ImportOutcome got = ImportCsvTable(c.Table);
    ASSERT_TRUE(got.Error.has_value()) << c.What;
    EXPECT_EQ(DescribeImportError(*got.Error), c.Words) << c.What;
  }
}

TEST(CsvTable, RefusesMoreThanFiftyRows) {
  std::string table = "# band_mhz: 28, 29\n# driven: 1\nelement,pos_in,dia1_in,len1_in\n";
  for (int k = 1; k <= 51; ++k)
    table += std::to_string(k) + "," + std::to_string(10 * k) + ",1,10\n";
  const ImportOutcome got = ImportCsvTable(table);
  ASSERT_TRUE(got.Error.has_value());
  EXPECT_EQ(DescribeImportError(*got.Error),
            "line 54: row 51: 51 elements, more than the 50 a design holds");
}

}  // namespace
}  // namespace yagi
