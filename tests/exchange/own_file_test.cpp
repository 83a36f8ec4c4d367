// A design worked on in its own file: read at that file's precision (not the
// data file's thousandth of an inch), written back into the table it came
// from cell by cell, its rounding into the data file said in one line, and
// the step a tuner rounds to for each kind of file.
#include "exchange/own_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "design/yagi_file.h"
#include "exchange/csv_table.h"
#include "numbers/number_format.h"

namespace yagi {
namespace {

// Three elements in millimetres, two tubes each, a free comment: every
// length one the data file's thousandth of an inch moves (6 mm is 0.23622
// in, held as 0.236 = 5.9944 mm).
const std::string kTable =
    "# label: METRIC TEST\n"
    "# band_mhz: 144, 146\n"
    "# driven: 2\n"
    "# units: mm\n"
    "# a free comment, kept\n"
    "element,pos,dia1,len1,dia2,len2\n"
    "1,0,10,300,6,210.5\n"
    "2,400,10,300,6,190\n"
    "3,950.25,10,300,6,180\n";

YagiDesign Read(const std::string& text, DesignImportOptions options = {}) {
  const OwnRead read = ReadOwnFile(DesignFormat::Csv, text, options);
  EXPECT_FALSE(read.Outcome.Error.has_value())
      << (read.Outcome.Error ? DescribeImportError(*read.Outcome.Error) : "");
  return read.Outcome.Design;
}

double Mm(float inches) { return FromInches(inches, LengthUnit::Millimetres); }

// The thousandth of an inch nearest `mm`, in millimetres: what the data file holds.
double DataFileMm(double mm) { return std::round(mm / 25.4 * 1000.0) / 1000.0 * 25.4; }

TEST(OwnFile, HoldsMetricLengthsThatTheDataFileRounds) {
  struct Case {
    const char* What;
    float (*Inches)(const YagiDesign&);
    double Mm;  // as the table writes it
  };
  const Case cases[] = {
      {"element 1, tube 2 diameter", [](const YagiDesign& d) { return d.Seg(1, 2).SegDia; }, 6.0},
      {"element 1, tube 2 length", [](const YagiDesign& d) { return d.Seg(1, 2).SegLen; }, 210.5},
      {"element 3, tube 1 length", [](const YagiDesign& d) { return d.Seg(3, 1).SegLen; }, 300.0},
      {"spacing 2-3", [](const YagiDesign& d) { return d.ElSpace(2); }, 550.25},
  };
  const YagiDesign own = Read(kTable);
  const ImportOutcome rounded = ImportDesignText(DesignFormat::Csv, kTable);
  ASSERT_FALSE(rounded.Error.has_value());
  for (const Case& c : cases) {
    // A float's half last bit at these lengths is below 2e-5 mm (21.7 in:
    // 9.5e-7 in); nothing of the table's thousandth of a millimetre is lost.
    EXPECT_NEAR(Mm(c.Inches(own)), c.Mm, 2e-5) << c.What;
    // The import for the data file holds the nearest thousandth of an inch,
    // worked from the millimetres; its change is what the own file keeps.
    EXPECT_NEAR(Mm(c.Inches(rounded.Design)), DataFileMm(c.Mm), 2e-5) << c.What;
  }
  // 6 mm is the case the data file shows as 5.99: 0.236 in = 5.9944 mm.
  EXPECT_NEAR(Mm(rounded.Design.Seg(1, 2).SegDia), 5.9944, 1e-6);
}

TEST(OwnFile, RewritesOnlyTheCellsThatChanged) {
  const auto mm = [](double v) { return static_cast<float>(v / 25.4); };
  struct Case {
    const char* What;
    std::function<void(YagiDesign&)> Edit;
    std::optional<std::string> Rows;  // the text from the header line on; none: no rewrite
  };
  const std::string header = "element,pos,dia1,len1,dia2,len2\n";
  const Case cases[] = {
      {"nothing changed", [](YagiDesign&) {},
       header + "1,0,10,300,6,210.5\n2,400,10,300,6,190\n"
                "3,950.25,10,300,6,180\n"},
      {"a tip", [&](YagiDesign& d) { d.Seg(3, 2).SegLen = mm(175.125); },
       header + "1,0,10,300,6,210.5\n2,400,10,300,6,190\n3,950.25,10,300,6,175.125\n"},
      // The elements in front move by exactly the change; the rear stays.
      {"a spacing", [&](YagiDesign& d) { d.ElSpace(1) = mm(420.0); },
       header + "1,0,10,300,6,210.5\n2,420.000,10,300,6,190\n3,970.250,10,300,6,180\n"},
      {"a tube removed",
       [](YagiDesign& d) {
         d.Seg(1, 2) = {};
         d.MaxSeg(1) = 1;
       },
       header + "1,0,10,300,,\n2,400,10,300,6,190\n3,950.25,10,300,6,180\n"},
      {"an element fewer", [](YagiDesign& d) { d.Numel = 2; }, std::nullopt},
      {"a third tube, which the table has no columns for",
       [](YagiDesign& d) {
         d.MaxSeg(1) = 3;
         d.Seg(1, 3) = {0.2F, 2.0F};
       },
       std::nullopt},
  };
  for (const Case& c : cases) {
    YagiDesign d = Read(kTable);
    c.Edit(d);
    const std::optional<std::string> text = RewriteCsvTable(kTable, {}, d);
    ASSERT_EQ(text.has_value(), c.Rows.has_value()) << c.What;
    if (!text) continue;
    // The notes, the free comment and the header as they were.
    const std::size_t head = kTable.find(header);
    EXPECT_EQ(text->substr(0, head), kTable.substr(0, head)) << c.What;
    EXPECT_EQ(text->substr(head), *c.Rows) << c.What;
    // And it reads back as the design edited.
    const YagiDesign back = Read(*text);
    for (int k = 1; k <= d.Numel; ++k) {
      ASSERT_EQ(back.MaxSeg(k), d.MaxSeg(k)) << c.What;
      for (int j = 1; j <= d.MaxSeg(k); ++j) {
        // Written with a thousandth of a millimetre, read back as a float.
        EXPECT_NEAR(Mm(back.Seg(k, j).SegLen), Mm(d.Seg(k, j).SegLen), 5e-4) << c.What;
      }
    }
  }
}

TEST(OwnFile, RewriteKeepsLineEndsAndAddsWhatTheCallerGave) {
  // CR LF in, CR LF out.
  std::string crlf;
  for (char ch : kTable) {
    if (ch == '\n') crlf += '\r';
    crlf += ch;
  }
  YagiDesign d = Read(crlf);
  d.FreqHigh = 148.0F;
  const std::optional<std::string> text = RewriteCsvTable(crlf, {}, d);
  ASSERT_TRUE(text.has_value());
  EXPECT_NE(text->find("# band_mhz: 144.000, 148.000\r\n"), std::string::npos) << *text;
  EXPECT_EQ(text->find("144, 146"), std::string::npos) << *text;

  // A table that names neither band nor unit took both from the caller:
  // written back, it says them, and reads as the same design alone.
  const std::string bare = "# driven: 1\nelement,pos,length,dia\n1,0,1000,8\n2,400,950,8\n";
  DesignImportOptions options;
  options.Unit = LengthUnit::Millimetres;
  options.DefaultBand = BandMhz{430.0, 440.0};
  const OwnRead read = ReadOwnFile(DesignFormat::Csv, bare, options);
  ASSERT_FALSE(read.Outcome.Error.has_value());
  const DesignExport written = WriteOwnFile(read.File, read.Outcome.Design);
  ASSERT_FALSE(written.Refused.has_value());
  EXPECT_NE(written.Text.find("# band_mhz: 430.000, 440.000\n# units: mm\nelement,"),
            std::string::npos)
      << written.Text;
  const YagiDesign alone = Read(written.Text);
  EXPECT_EQ(alone.FreqLow, 430.0F);
  EXPECT_EQ(alone.Seg(2, 1).SegLen, read.Outcome.Design.Seg(2, 1).SegLen);
}

TEST(OwnFile, DataFileRoundingNamesTheLargestChange) {
  const YagiDesign d = Read(kTable);
  // Worked from the table's millimetres: each value against the nearest
  // thousandth of an inch.
  struct Value {
    std::string Where;
    double Mm;
  };
  const Value values[] = {
      {"element 1, tube 1 diameter", 10},       {"element 1, tube 1 length", 300},
      {"element 1, tube 2 diameter", 6},        {"element 1, tube 2 length", 210.5},
      {"element 2, tube 2 length", 190},        {"element 3, tube 2 length", 180},
      {"the spacing of elements 1 and 2", 400}, {"the spacing of elements 2 and 3", 550.25},
  };
  double most = 0.0;
  std::string where;
  for (const Value& v : values) {
    const double change = std::fabs(DataFileMm(v.Mm) - v.Mm);
    if (change > most) {
      most = change;
      where = v.Where;
    }
  }
  const std::optional<std::string> said = DataFileRounding(d, LengthUnit::Millimetres);
  ASSERT_TRUE(said.has_value());
  EXPECT_EQ(*said, "rounded to the data file's thousandths of an inch: the largest change " +
                       Fixed(most, 4) + " mm (" + where + ")");

  // A design on the thousandths already moves by nothing: no line.
  YagiDesign onGrid = d;
  RoundAsFileHolds(onGrid);
  EXPECT_FALSE(DataFileRounding(onGrid, LengthUnit::Millimetres).has_value());

  // Half a micrometre is the line: an MMANA-GAL file written from a data
  // file holds 1.001 in as 0.025425 m, 0.4 um off, which says nothing;
  // 0.025424 m is 1.4 um off 1.001 in and is said.
  struct Case {
    double Metres;
    bool Said;
  };
  for (const Case& c : {Case{0.025425, false}, Case{0.025424, true}}) {
    YagiDesign near = onGrid;
    near.Seg(1, 1).SegLen = static_cast<float>(ToInches(c.Metres, LengthUnit::Metres));
    EXPECT_EQ(DataFileRounding(near, LengthUnit::Metres).has_value(), c.Said) << c.Metres;
  }
}

TEST(OwnFile, TheStepIsAThousandthOfTheFilesUnit) {
  struct Case {
    OwnFile File;
    double Inches;
  };
  const auto file = [](std::optional<DesignFormat> f, LengthUnit u) {
    OwnFile o;
    o.Format = f;
    o.Unit = u;
    return o;
  };
  const Case cases[] = {
      {OwnFile{}, 0.001},
      {file(DesignFormat::Csv, LengthUnit::Millimetres), 0.001 / 25.4},
      {file(DesignFormat::Csv, LengthUnit::Centimetres), 0.0001 / 2.54},
      {file(DesignFormat::Csv, LengthUnit::Metres), 1e-6 / 0.0254},
      {file(DesignFormat::Csv, LengthUnit::Inches), 0.001},
      {file(DesignFormat::Maa, LengthUnit::Metres), 1e-6 / 0.0254},
  };
  for (const Case& c : cases) {
    // One power of ten and one division by the exact factor: a few bits.
    EXPECT_NEAR(OwnFileStepInches(c.File), c.Inches, c.Inches * 1e-14);
  }
}

}  // namespace
}  // namespace yagi
