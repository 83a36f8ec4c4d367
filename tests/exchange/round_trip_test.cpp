// Round trips over the format table (exchange/design_formats.h), so that a
// format added there makes every trip here without a test of its own: each
// sample and fixture design goes out in each format (and each unit, for a
// format that holds none of its own) and comes back the same, or is refused
// where the table below says so and why; the export of an import is the
// export itself, text for text; and a design carried through every format
// in turn comes back to where it started.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "design_checks.h"
#include "exchange/csv_table.h"
#include "exchange/design_formats.h"
#include "exchange/maa_file.h"
#include "exchange/nec_import.h"
#include "nec/nec_deck.h"
#include "numbers/safe_text.h"

namespace yagi {
namespace {

using test::ExpectSameDesign;

constexpr LengthUnit kEveryUnit[] = {LengthUnit::Inches, LengthUnit::Millimetres,
                                     LengthUnit::Centimetres, LengthUnit::Metres};

// A deck of the band, its edges and its middle, as `sorvatik nec --from --to
// --step` writes it; refused where the deck writer refuses the geometry.
DesignExport DeckOf(const YagiDesign& d) {
  const float mid = (d.FreqLow + d.FreqHigh) / 2.0F;
  const std::vector<float> freqs = {d.FreqLow, mid, d.FreqHigh};
  const NecGeometryOutcome g = NecGeometryOf(d, freqs.back(), kDefaultSegmentsPerWavelength);
  if (g.Refused) return {{}, "the deck writer refuses the geometry"};
  std::ostringstream out;
  WriteNecDeck(out, d, "design.yag", g.Geometry, freqs);
  return {out.str(), std::nullopt};
}

// The file of `d` in `f`: the table's writer, or for a format the table
// does not export, the project's own writer of that file. A format with
// neither is a failure: every format in the table makes the trips.
DesignExport FileOf(const DesignFormatInfo& f, const YagiDesign& d, LengthUnit unit) {
  if (f.Write != nullptr) return f.Write(d, unit);
  if (f.Format == DesignFormat::Nec) return DeckOf(d);
  ADD_FAILURE() << f.Name << ": no writer to make the round trip with; give it one here";
  return {{}, "no writer"};
}

// The units a format's file is written in: every unit where it holds none
// of its own.
std::vector<LengthUnit> UnitsOf(const DesignFormatInfo& f) {
  if (f.FileUnit) return {*f.FileUnit};
  return {std::begin(kEveryUnit), std::end(kEveryUnit)};
}

// What a format carries of a label: control characters as '?' (a C1 control
// in UTF-8 becomes one), the label's width kept.
std::string CarriedLabel(const std::string& label) {
  std::string shown = SafeText(label);
  if (shown.size() < label.size()) shown.append(label.size() - shown.size(), ' ');
  return shown;
}

// The fixtures a format cannot carry: refused by its writer (no kind), or
// written and refused by its reader with that kind.
struct Unholdable {
  const char* File;
  DesignFormat Format;
  std::optional<ImportErrorKind> ReadKind;
};
constexpr Unholdable kUnholdable[] = {
    // A spacing of 1e18 inches, and 8 million inches: beyond the data file's field.
    {"far.yag", DesignFormat::Nec, ImportErrorKind::ValueBeyondField},
    {"far.yag", DesignFormat::Csv, ImportErrorKind::ValueBeyondField},
    {"far.yag", DesignFormat::Maa, ImportErrorKind::ValueBeyondField},
    {"far-boom.yag", DesignFormat::Nec, ImportErrorKind::ValueBeyondField},
    {"far-boom.yag", DesignFormat::Csv, ImportErrorKind::ValueBeyondField},
    {"far-boom.yag", DesignFormat::Maa, ImportErrorKind::ValueBeyondField},
    // Elements 0.0001 inch apart, which three decimals cannot tell apart: one
    // place on the boom, where the wires overlap; in a table, whose
    // positions are summed at the file's three decimals, both at 0.
    {"crossing.yag", DesignFormat::Nec, ImportErrorKind::TubesNotJoined},
    {"crossing.yag", DesignFormat::Csv, ImportErrorKind::PositionsNotAscending},
    {"crossing.yag", DesignFormat::Maa, ImportErrorKind::TubesNotJoined},
    // A band from 0 MHz.
    {"thick.yag", DesignFormat::Nec, ImportErrorKind::FrequencyNotPositive},
    {"thick.yag", DesignFormat::Csv, ImportErrorKind::FrequencyNotPositive},
    {"thick.yag", DesignFormat::Maa, std::nullopt},
    // A band from -14 MHz: no wavelength to segment a deck by.
    {"negfreq.yag", DesignFormat::Nec, std::nullopt},
    {"negfreq.yag", DesignFormat::Csv, ImportErrorKind::FrequencyNotPositive},
    {"negfreq.yag", DesignFormat::Maa, std::nullopt},
    // A spacing of 0: two elements in one place.
    {"same.yag", DesignFormat::Nec, std::nullopt},
    {"same.yag", DesignFormat::Csv, ImportErrorKind::PositionsNotAscending},
    {"same.yag", DesignFormat::Maa, std::nullopt},
    // An element without tubes would vanish from the wires.
    {"noseg.yag", DesignFormat::Nec, std::nullopt},
    {"noseg.yag", DesignFormat::Csv, ImportErrorKind::Expected},
    {"noseg.yag", DesignFormat::Maa, std::nullopt},
    // A tube of no length.
    {"zerolen.yag", DesignFormat::Nec, std::nullopt},
    {"zerolen.yag", DesignFormat::Csv, ImportErrorKind::ValueNotPositive},
    {"zerolen.yag", DesignFormat::Maa, std::nullopt},
};

const Unholdable* UnholdableIn(const std::string& file, DesignFormat format) {
  for (const Unholdable& u : kUnholdable) {
    if (file == u.File && format == u.Format) return &u;
  }
  return nullptr;
}

struct NamedDesign {
  std::string Name;
  YagiDesign Design;
};

// Every sample and fixture design the data file reader takes.
std::vector<NamedDesign> SampleDesigns() {
  std::vector<NamedDesign> designs;
  for (const std::string& dir : {test::kExamplesDir, test::kFixturesDir}) {
    for (const auto& path : test::DesignFiles(dir)) {
      if (const auto d = test::LoadDesign(path)) designs.push_back({path.filename().string(), *d});
    }
  }
  return designs;
}

TEST(RoundTrip, EveryDesignComesBackInEveryFormat) {
  ASSERT_GE(DesignFormats().size(), 3U);
  const std::vector<NamedDesign> designs = SampleDesigns();
  for (const DesignFormatInfo& f : DesignFormats()) {
    int checked = 0;
    for (const auto& [name, d] : designs) {
      const Unholdable* u = UnholdableIn(name, f.Format);
      for (LengthUnit unit : UnitsOf(f)) {
        const std::string what =
            name + " as " + std::string(f.Name) + " in " + std::string(UnitName(unit));
        const DesignExport file = FileOf(f, d, unit);
        ASSERT_EQ(file.Refused.has_value(), u != nullptr && !u->ReadKind)
            << what << ": " << file.Refused.value_or("");
        if (file.Refused) continue;
        const ImportOutcome got = ImportDesignText(f.Format, file.Text);
        if (u != nullptr) {
          ASSERT_TRUE(got.Error.has_value()) << what;
          EXPECT_EQ(got.Error->Kind, *u->ReadKind)
              << what << ": " << DescribeImportError(*got.Error);
          continue;
        }
        ASSERT_FALSE(got.Error.has_value()) << what << ": " << DescribeImportError(*got.Error);
        YagiDesign want = d;
        want.Label = CarriedLabel(want.Label);
        ExpectSameDesign(want, got.Design, what);
        // The export of the import is the export, text for text.
        EXPECT_EQ(FileOf(f, got.Design, unit).Text, file.Text) << what;
        ++checked;
      }
    }
    // The six examples and the working fixtures in each unit: a folder read
    // wrongly (none found) must not pass as a success.
    EXPECT_GE(checked, 19 * static_cast<int>(UnitsOf(f).size())) << f.Name;
  }
}

// Two tubes of one diameter side by side in element 1: the wires of a deck
// or an MMANA-GAL file end where the tubes do, and reading them back must
// not join the two into one.
const char* const kSameDiameterTubes =
    "# label: SAME DIA\n# band_mhz: 14, 14.35\n# driven: 2\n"
    "element,pos_in,dia1_in,len1_in,dia2_in,len2_in\n1,0,1.0,50,1.0,50\n2,100,1.0,48,0.75,48\n";

// The data file's text of a design.
std::string DataFileOf(const YagiDesign& d) {
  std::ostringstream out;
  WriteDesign(out, d);
  return out.str();
}

// The data file of the table, and of the table through every format: the
// same bytes.
TEST(RoundTrip, TubesOfOneDiameterStayApart) {
  const ImportOutcome table = ImportCsvTable(kSameDiameterTubes);
  ASSERT_FALSE(table.Error.has_value()) << DescribeImportError(*table.Error);
  ASSERT_EQ(table.Design.MaxSeg(1), 2);
  for (const DesignFormatInfo& f : DesignFormats()) {
    const DesignExport file = FileOf(f, table.Design, LengthUnit::Inches);
    ASSERT_FALSE(file.Refused.has_value()) << f.Name;
    const ImportOutcome back = ImportDesignText(f.Format, file.Text);
    ASSERT_FALSE(back.Error.has_value()) << f.Name << ": " << DescribeImportError(*back.Error);
    EXPECT_EQ(DataFileOf(back.Design), DataFileOf(table.Design)) << f.Name;
  }
}

// The designs every format holds.
std::vector<NamedDesign> DesignsEveryFormatHolds() {
  std::vector<NamedDesign> designs;
  const ImportOutcome same = ImportCsvTable(kSameDiameterTubes);
  EXPECT_FALSE(same.Error.has_value());
  designs.push_back({"same diameter tubes", same.Design});
  for (const NamedDesign& n : SampleDesigns()) {
    const bool everyFormat =
        std::none_of(DesignFormats().begin(), DesignFormats().end(),
                     [&](const DesignFormatInfo& f) { return UnholdableIn(n.Name, f.Format); });
    if (everyFormat) designs.push_back(n);
  }
  return designs;
}

// A design carried from the first format through every other and back into
// the first (deck -> table in centimetres -> MMANA-GAL file -> deck) comes
// back the same.
TEST(RoundTrip, FromFormatToFormat) {
  const std::span<const DesignFormatInfo> formats = DesignFormats();
  const auto designs = DesignsEveryFormatHolds();
  EXPECT_GE(designs.size(), 20U);
  for (const auto& [name, d] : designs) {
    const auto through = [&](const DesignFormatInfo& f, const YagiDesign& from) {
      const DesignExport file = FileOf(f, from, LengthUnit::Centimetres);
      EXPECT_FALSE(file.Refused.has_value()) << name << " as " << f.Name;
      return ImportDesignText(f.Format, file.Text);
    };
    const ImportOutcome first = through(formats.front(), d);
    ASSERT_FALSE(first.Error.has_value()) << name;
    YagiDesign carried = first.Design;
    for (std::size_t i = 1; i <= formats.size(); ++i) {
      const DesignFormatInfo& f = formats[i % formats.size()];
      const ImportOutcome next = through(f, carried);
      ASSERT_FALSE(next.Error.has_value()) << name << " as " << f.Name;
      carried = next.Design;
    }
    // The label is what the formats carry of it (control characters as '?').
    ExpectSameDesign(first.Design, carried, name);
    EXPECT_EQ(carried.Numel, d.Numel) << name;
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
  const std::string deck = DeckOf(*design).Text;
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
    for (const DesignFormatInfo& f : DesignFormats()) {
      EXPECT_TRUE(ImportDesignText(f.Format, text.str()).Error.has_value())
          << path << " " << f.Name;
    }
  }
}

}  // namespace
}  // namespace yagi
