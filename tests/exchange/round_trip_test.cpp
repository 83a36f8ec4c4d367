// Round trips across the formats, on every sample and fixture design that
// all of them hold (each format's own test says which others it refuses and
// why): the export of an import is the export itself, text for text, and a
// design carried deck -> table -> MMANA-GAL file -> deck comes back the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "design_checks.h"
#include "exchange/csv_table.h"
#include "exchange/maa_file.h"
#include "exchange/nec_import.h"
#include "nec/nec_deck.h"

namespace yagi {
namespace {

using test::ExpectSameDesign;

std::string DeckOf(const YagiDesign& d) {
  const NecGeometryOutcome g = NecGeometryOf(d, d.FreqHigh, kDefaultSegmentsPerWavelength);
  std::ostringstream out;
  const std::vector<float> freqs = {d.FreqLow, d.FreqHigh};
  WriteNecDeck(out, d, "design.yag", g.Geometry, freqs);
  return out.str();
}

// Two tubes of one diameter side by side in element 1: the wires of a deck
// or an MMANA-GAL file end where the tubes do, and reading them back must
// not join the two into one.
const char* const kSameDiameterTubes =
    "# label: SAME DIA\n# band_mhz: 14, 14.35\n# driven: 2\n"
    "element,pos_in,dia1_in,len1_in,dia2_in,len2_in\n1,0,1.0,50,1.0,50\n2,100,1.0,48,0.75,48\n";

// The data file's text of a design.
std::string FileOf(const YagiDesign& d) {
  std::ostringstream out;
  WriteDesign(out, d);
  return out.str();
}

// The designs every format holds: those whose deck the writer makes and
// reads back, whose table and MMANA-GAL file read back.
std::vector<std::pair<std::string, YagiDesign>> DesignsEveryFormatHolds() {
  std::vector<std::pair<std::string, YagiDesign>> designs;
  const ImportOutcome same = ImportCsvTable(kSameDiameterTubes);
  EXPECT_FALSE(same.Error.has_value());
  designs.emplace_back("same diameter tubes", same.Design);
  for (const std::string& dir : {test::kExamplesDir, test::kFixturesDir}) {
    for (const auto& path : test::DesignFiles(dir)) {
      const auto d = test::LoadDesign(path);
      if (!d || NecGeometryOf(*d, d->FreqHigh, kDefaultSegmentsPerWavelength).Refused) continue;
      const MaaExport maa = ExportMaa(*d);
      if (maa.Refused || ImportNecDeck(DeckOf(*d)).Error || ImportMaa(maa.Text).Error ||
          ImportCsvTable(ExportCsvTable(*d, LengthUnit::Millimetres)).Error) {
        continue;
      }
      designs.emplace_back(path.filename().string(), *d);
    }
  }
  return designs;
}

TEST(RoundTrip, TheExportOfAnImportIsTheExport) {
  const auto designs = DesignsEveryFormatHolds();
  EXPECT_GE(designs.size(), 20U);
  for (const auto& [name, d] : designs) {
    for (LengthUnit unit : {LengthUnit::Inches, LengthUnit::Millimetres, LengthUnit::Centimetres,
                            LengthUnit::Metres}) {
      const std::string table = ExportCsvTable(d, unit);
      const ImportOutcome back = ImportCsvTable(table);
      ASSERT_FALSE(back.Error.has_value()) << name;
      EXPECT_EQ(ExportCsvTable(back.Design, unit), table) << name << " " << UnitName(unit);
    }
    const std::string maa = ExportMaa(d).Text;
    const ImportOutcome fromMaa = ImportMaa(maa);
    ASSERT_FALSE(fromMaa.Error.has_value()) << name;
    EXPECT_EQ(ExportMaa(fromMaa.Design).Text, maa) << name;
    const std::string deck = DeckOf(d);
    const ImportOutcome fromDeck = ImportNecDeck(deck);
    ASSERT_FALSE(fromDeck.Error.has_value()) << name;
    EXPECT_EQ(DeckOf(fromDeck.Design), deck) << name;
  }
}

// The data file of the table, of its MMANA-GAL file read back and of its
// deck read back: the same bytes.
TEST(RoundTrip, TubesOfOneDiameterStayApart) {
  const ImportOutcome table = ImportCsvTable(kSameDiameterTubes);
  ASSERT_FALSE(table.Error.has_value()) << DescribeImportError(*table.Error);
  ASSERT_EQ(table.Design.MaxSeg(1), 2);
  const ImportOutcome fromMaa = ImportMaa(ExportMaa(table.Design).Text);
  ASSERT_FALSE(fromMaa.Error.has_value()) << DescribeImportError(*fromMaa.Error);
  EXPECT_EQ(FileOf(fromMaa.Design), FileOf(table.Design));
  const ImportOutcome fromDeck = ImportNecDeck(DeckOf(table.Design));
  ASSERT_FALSE(fromDeck.Error.has_value()) << DescribeImportError(*fromDeck.Error);
  EXPECT_EQ(FileOf(fromDeck.Design), FileOf(table.Design));
}

TEST(RoundTrip, FromFormatToFormat) {
  for (const auto& [name, d] : DesignsEveryFormatHolds()) {
    const ImportOutcome fromDeck = ImportNecDeck(DeckOf(d));
    ASSERT_FALSE(fromDeck.Error.has_value()) << name;
    const ImportOutcome fromTable =
        ImportCsvTable(ExportCsvTable(fromDeck.Design, LengthUnit::Centimetres));
    ASSERT_FALSE(fromTable.Error.has_value()) << name;
    const ImportOutcome fromMaa = ImportMaa(ExportMaa(fromTable.Design).Text);
    ASSERT_FALSE(fromMaa.Error.has_value()) << name;
    const ImportOutcome last = ImportNecDeck(DeckOf(fromMaa.Design));
    ASSERT_FALSE(last.Error.has_value()) << name;
    // The label is what a deck can carry of it (control characters as '?').
    ExpectSameDesign(fromDeck.Design, last.Design, name);
    EXPECT_EQ(last.Design.Numel, d.Numel) << name;
  }
}

}  // namespace
}  // namespace yagi

namespace yagi {
namespace {

// The text up to (not including) line `lines` of `text`.
std::string FirstLines(const std::string& text, int lines) {
  std::size_t at = 0;
  for (int i = 0; i < lines && at != std::string::npos; ++i) {
    at = text.find('\n', at);
    if (at != std::string::npos) ++at;
  }
  return at == std::string::npos ? text : text.substr(0, at);
}

// How many lines come before the line that `what` starts (a "\n" first:
// the line after that line end).
int LineOf(const std::string& text, const std::string& what) {
  const std::size_t at = text.find(what);
  EXPECT_NE(at, std::string::npos) << what;
  return static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n')) +
         (what.front() == '\n' ? 1 : 0);
}

// Never half a design: a file cut off anywhere before its source (and for a
// deck, before its frequency) is refused, not read as the wires it has.
TEST(RoundTrip, AFileCutShortIsRefused) {
  const auto design = test::LoadDesign(test::kExamplesDir + "/5el-10m.yag");
  ASSERT_TRUE(design);
  const std::string maa = ExportMaa(*design).Text;
  for (int lines = 0; lines <= LineOf(maa, "\nw"); ++lines) {
    EXPECT_TRUE(ImportMaa(FirstLines(maa, lines)).Error.has_value()) << lines << " lines";
  }
  const std::string deck = DeckOf(*design);
  for (int lines = 0; lines <= LineOf(deck, "\nFR"); ++lines) {
    EXPECT_TRUE(ImportNecDeck(FirstLines(deck, lines)).Error.has_value()) << lines << " lines";
  }
}

// Text that is no design at all, including the fixtures made to break the
// design reader (binary bytes, an endless line), gets a refusal from every
// reader, under the sanitizers without a fault.
TEST(RoundTrip, EveryReaderRefusesTextThatIsNoDesign) {
  for (const auto& path : test::DesignFiles(test::kFixturesDir)) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_TRUE(ImportNecDeck(text.str()).Error.has_value()) << path;
    EXPECT_TRUE(ImportMaa(text.str()).Error.has_value()) << path;
    EXPECT_TRUE(ImportCsvTable(text.str()).Error.has_value()) << path;
  }
}

}  // namespace
}  // namespace yagi
