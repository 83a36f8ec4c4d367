#include "exchange/design_formats.h"

#include <array>
#include <string>
#include <vector>

#include "exchange/csv_table.h"
#include "exchange/design_import.h"
#include "exchange/maa_file.h"
#include "numbers/listed_text.h"
#include "numbers/text_case.h"

namespace yagi {

namespace {

DesignExport WriteCsvTable(const YagiDesign& d, LengthUnit unit) {
  return {ExportCsvTable(d, unit), std::nullopt};
}

// MMANA-GAL files are in metres whatever the caller shows.
DesignExport WriteMaa(const YagiDesign& d, LengthUnit /*unit*/) {
  MaaExport made = ExportMaa(d);
  return {std::move(made.Text), std::move(made.Refused)};
}

constexpr std::string_view kNecExtensions[] = {".nec"};
constexpr std::string_view kCsvExtensions[] = {".csv"};
constexpr std::string_view kMaaExtensions[] = {".maa"};

// In the order of the enum, so that FormatInfo can index it.
constexpr std::array<DesignFormatInfo, 3> kFormats = {{
    {DesignFormat::Nec, "nec", kNecExtensions, "NEC-2 deck", "a", LengthUnit::Metres,
     ImportNecDesign, nullptr},
    {DesignFormat::Csv, "csv", kCsvExtensions, "CSV table", "a", std::nullopt, ImportCsvDesign,
     WriteCsvTable},
    {DesignFormat::Maa, "maa", kMaaExtensions, "MMANA-GAL file", "an", LengthUnit::Metres,
     ImportMaaDesign, WriteMaa},
}};
constexpr bool InEnumOrder() {
  for (std::size_t i = 0; i < kFormats.size(); ++i) {
    if (static_cast<std::size_t>(kFormats[i].Format) != i) return false;
  }
  return true;
}
static_assert(InEnumOrder());

}  // namespace

std::span<const DesignFormatInfo> DesignFormats() { return kFormats; }

const DesignFormatInfo& FormatInfo(DesignFormat format) {
  return kFormats[static_cast<std::size_t>(format)];
}

std::optional<DesignFormat> DesignFormatNamed(std::string_view name) {
  for (const DesignFormatInfo& f : kFormats) {
    if (f.Name == name) return f.Format;
  }
  return std::nullopt;
}

std::optional<DesignFormat> DesignFormatOfName(std::string_view fileName) {
  const std::string lower = LowerAscii(fileName);
  for (const DesignFormatInfo& f : kFormats) {
    for (std::string_view extension : f.Extensions) {
      if (lower.ends_with(extension)) return f.Format;
    }
  }
  return std::nullopt;
}

bool FormatDoes(const DesignFormatInfo& f, FormatUse use) {
  return use == FormatUse::Read ? f.Read != nullptr : f.Write != nullptr;
}

std::string FormatNamesText(FormatUse use) {
  std::vector<std::string> names;
  for (const DesignFormatInfo& f : kFormats) {
    if (FormatDoes(f, use)) names.emplace_back(f.Name);
  }
  return Listed(names, " or ");
}

std::string FormatExtensionsText(FormatUse use, std::string_view separator,
                                 std::string_view before) {
  std::string text;
  for (const DesignFormatInfo& f : kFormats) {
    if (!FormatDoes(f, use)) continue;
    if (!text.empty()) text += separator;
    text += before;
    text += f.Extensions.front();
  }
  return text;
}

ImportOutcome ImportDesignText(DesignFormat format, std::string_view text,
                               const DesignImportOptions& options) {
  return FormatInfo(format).Read(text, options);
}

DesignExport ExportDesignText(DesignFormat format, const YagiDesign& d, LengthUnit unit) {
  const DesignFormatInfo& f = FormatInfo(format);
  if (f.Write == nullptr) {
    return {{}, std::string(f.Article) + " " + std::string(f.Noun) + " is not exported"};
  }
  return f.Write(d, unit);
}

}  // namespace yagi
