// The three importers (NEC-2 deck, MMANA-GAL file, CSV table) on the same
// arbitrary bytes. What must hold:
// - no importer touches memory outside its tables, and no number is
//   converted beyond its type (ASan, UBSan with float-cast-overflow);
// - a refusal is one line of no control character, a quoted field cut
//   short: no longer than kLongestRefusal; so is every note;
// - a design taken is one the data file holds: its counts within the
//   tables, every field passing the file's own checks, and written to a
//   data file it reads back as the same design and writes the same bytes;
// - it survives the round trips the command line offers: exported as a CSV
//   table in every length unit and as an MMANA-GAL file, each imported
//   again gives the same design, the label as each format carries it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "design/yagi_file.h"
#include "exchange/csv_table.h"
#include "exchange/import_error.h"
#include "exchange/maa_file.h"
#include "exchange/nec_import.h"
#include "exchange/text_lines.h"
#include "numbers/safe_text.h"

namespace {

// The longest refusal: the longest of the importers' own words (about 150
// bytes) with two quoted fields of kQuotedFieldBytes and their marks.
constexpr std::size_t kLongestRefusal = 400;

[[noreturn]] void Fail(const char* importer, const char* what, const std::string& detail = {}) {
  std::fprintf(stderr, "fuzz_import: %s: %s %s\n", importer, what, detail.c_str());
  std::abort();
}

// One line a terminal may show: no byte that SafeText would replace.
void CheckShown(const char* importer, const std::string& line) {
  if (line.size() > kLongestRefusal) Fail(importer, "a message too long:", line.substr(0, 200));
  if (yagi::SafeText(line) != line) Fail(importer, "a control in a message:", yagi::SafeText(line));
}

// The label as a format carries it: a line of its own, blanks at either end
// dropped, C0 controls and DEL as '?' (CSV and MMANA-GAL alike), then cut
// or padded to the data file's field.
std::string Carried(const std::string& label) {
  std::string line(yagi::TrimBlanks(yagi::TrimmedLabel(label)));
  for (char& c : line) {
    if (yagi::IsControlCharacter(c)) c = '?';
  }
  return yagi::FitLabel(yagi::TrimBlanks(line));
}

std::string FileText(const yagi::YagiDesign& d) {
  std::ostringstream out;
  WriteDesign(out, d);
  return out.str();
}

// Every record the same float: both are rounded as the file holds them.
bool SameRecords(const yagi::YagiDesign& a, const yagi::YagiDesign& b) {
  if (a.Numel != b.Numel || a.Driven != b.Driven || a.FreqLow != b.FreqLow ||
      a.FreqHigh != b.FreqHigh) {
    return false;
  }
  for (int k = 1; k <= a.Numel; ++k) {
    if (a.MaxSeg(k) != b.MaxSeg(k)) return false;
    for (int j = 1; j <= a.MaxSeg(k); ++j) {
      if (a.Seg(k, j).SegDia != b.Seg(k, j).SegDia || a.Seg(k, j).SegLen != b.Seg(k, j).SegLen) {
        return false;
      }
    }
    if (k < a.Numel && a.ElSpace(k) != b.ElSpace(k)) return false;
  }
  return true;
}

void CheckComesBack(const char* importer, const char* via, const yagi::YagiDesign& d,
                    const yagi::ImportOutcome& back) {
  if (back.Error) {
    Fail(importer, via, "refused its own export: " + yagi::DescribeImportError(*back.Error));
  }
  if (!SameRecords(d, back.Design)) {
    Fail(importer, via,
         "changed the design:\n" + FileText(d) + "\nbecame\n" + FileText(back.Design));
  }
  if (back.Design.Label != Carried(d.Label)) {
    Fail(importer, via, "changed the label: \"" + back.Design.Label + "\"");
  }
  if (!back.Notes.empty()) Fail(importer, via, "noted its own export: " + back.Notes.front());
}

void Check(const char* importer, const yagi::ImportOutcome& got) {
  for (const std::string& note : got.Notes) CheckShown(importer, note);
  if (got.Error) {
    CheckShown(importer, yagi::DescribeImportError(*got.Error));
    return;
  }
  const yagi::YagiDesign& d = got.Design;
  if (d.Numel < 1 || d.Numel > yagi::YagiDesign::kCapacity || d.Driven < 1 || d.Driven > d.Numel) {
    Fail(importer, "a count beyond the tables");
  }
  for (int k = 1; k <= d.Numel; ++k) {
    if (d.MaxSeg(k) < 1 || d.MaxSeg(k) > yagi::kMaxSegments) Fail(importer, "a tube count");
  }
  if (auto e = yagi::CheckFileFields(d)) {
    Fail(importer, "a field the file cannot hold:", yagi::DescribeImportError(*e));
  }

  const std::string text = FileText(d);
  std::istringstream in(text);
  yagi::YagiDesign again;
  if (auto e = ReadDesign(in, again)) {
    Fail(importer, "its data file does not read back:", DescribeReadError("(written)", *e));
  }
  if (!SameRecords(d, again) || again.Label != d.Label) Fail(importer, "its data file differs");
  if (FileText(again) != text) Fail(importer, "its data file is written otherwise the second time");

  for (yagi::LengthUnit unit : {yagi::LengthUnit::Inches, yagi::LengthUnit::Millimetres,
                                yagi::LengthUnit::Centimetres, yagi::LengthUnit::Metres}) {
    CheckComesBack(importer, "a CSV table", d, yagi::ImportCsvTable(yagi::ExportCsvTable(d, unit)));
  }
  const yagi::MaaExport maa = yagi::ExportMaa(d);
  if (maa.Refused) Fail(importer, "no MMANA-GAL file:", *maa.Refused);
  CheckComesBack(importer, "an MMANA-GAL file", d, yagi::ImportMaa(maa.Text));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Check("NEC-2 deck", yagi::ImportNecDeck(text));
  Check("MMANA-GAL file", yagi::ImportMaa(text));
  Check("CSV table", yagi::ImportCsvTable(text));
  return 0;
}
