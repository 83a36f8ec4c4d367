// The format table itself: each row findable by its name and by its
// extensions in any case, no name or extension given to two formats, and a
// format without a writer refused by the export rather than written empty.
#include "exchange/design_formats.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

namespace yagi {
namespace {

TEST(DesignFormats, EveryRowIsFoundByItsNameAndItsExtensions) {
  std::set<std::string_view> names;
  std::set<std::string_view> extensions;
  for (const DesignFormatInfo& f : DesignFormats()) {
    EXPECT_EQ(FormatInfo(f.Format).Name, f.Name);
    EXPECT_TRUE(names.insert(f.Name).second) << f.Name << " twice";
    EXPECT_EQ(DesignFormatNamed(f.Name), f.Format) << f.Name;
    ASSERT_FALSE(f.Extensions.empty()) << f.Name;
    EXPECT_NE(f.Read, nullptr) << f.Name;
    for (std::string_view e : f.Extensions) {
      ASSERT_TRUE(e.starts_with('.')) << e;
      EXPECT_TRUE(extensions.insert(e).second) << e << " twice";
      std::string upper(e);
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      EXPECT_EQ(DesignFormatOfName("dir/beam" + std::string(e)), f.Format) << e;
      EXPECT_EQ(DesignFormatOfName("BEAM" + upper), f.Format) << upper;
    }
  }
  EXPECT_FALSE(DesignFormatNamed("yag").has_value());
  EXPECT_FALSE(DesignFormatOfName("beam.yag").has_value());
  EXPECT_FALSE(DesignFormatOfName("nec").has_value()) << "a name without its dot";
}

TEST(DesignFormats, TheListsAMessageGives) {
  EXPECT_EQ(FormatNamesText(FormatUse::Read), "nec, csv or maa");
  EXPECT_EQ(FormatNamesText(FormatUse::Write), "csv or maa");
  EXPECT_EQ(FormatExtensionsText(FormatUse::Read), ".nec, .csv, .maa");
  EXPECT_EQ(FormatExtensionsText(FormatUse::Read, "|", "FILE"), "FILE.nec|FILE.csv|FILE.maa");
}

TEST(DesignFormats, AFormatWithoutAWriterRefusesTheExport) {
  YagiDesign d;
  for (const DesignFormatInfo& f : DesignFormats()) {
    if (f.Write != nullptr) continue;
    const DesignExport made = ExportDesignText(f.Format, d, LengthUnit::Inches);
    ASSERT_TRUE(made.Refused.has_value()) << f.Name;
    EXPECT_TRUE(made.Text.empty());
  }
}

}  // namespace
}  // namespace yagi
