// CSV fields as RFC 4180 writes them: the quoting of each kind of field
// against the RFC's own rules (section 2, items 5 to 7), and whole records
// read back by a reader written from the RFC's grammar, field for field.
#include "numbers/csv_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace yagi {
namespace {

struct FieldCase {
  const char* Text;
  const char* Written;
};
constexpr FieldCase kFields[] = {
    {"14.2000", "14.2000"},                // nothing to quote
    {"", ""},                              // an empty field stays empty
    {"15,0.004", "\"15,0.004\""},          // a comma: quoted (item 6)
    {"say \"hi\"", "\"say \"\"hi\"\"\""},  // a double quote doubled, and quoted (item 7)
    {"two\nlines", "\"two\nlines\""},      // a line break: quoted (item 6)
    {"cr\r", "\"cr\r\""},                  // a carriage return likewise
    {" blank ", " blank "},                // blanks are part of the field (item 4)
    {"caf\xc3\xa9", "caf\xc3\xa9"},        // other bytes as they are
};

TEST(CsvField, QuotesExactlyWhatTheRfcQuotes) {
  for (const FieldCase& c : kFields) EXPECT_EQ(CsvField(c.Text), c.Written) << c.Text;
}

// RFC 4180's grammar: records of fields separated by commas, a field either
// plain (no comma, quote, CR or LF) or in quotes, where "" is one quote.
// Records end in LF here (or CR LF); an error is an empty result.
std::vector<std::vector<std::string>> ReadCsv(const std::string& text) {
  std::vector<std::vector<std::string>> records;
  std::vector<std::string> record;
  std::string field;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '"') {
      for (++i;; ++i) {
        if (i >= text.size()) return {};
        if (text[i] == '"') {
          if (i + 1 < text.size() && text[i + 1] == '"') {
            field += '"';
            ++i;
          } else {
            ++i;
            break;
          }
        } else {
          field += text[i];
        }
      }
    } else {
      while (i < text.size() && text[i] != ',' && text[i] != '\n' && text[i] != '\r') {
        if (text[i] == '"') return {};  // a quote inside a plain field
        field += text[i++];
      }
    }
    record.push_back(field);
    field.clear();
    if (i < text.size() && text[i] == ',') {
      ++i;
      continue;
    }
    if (i < text.size() && text[i] == '\r') ++i;
    if (i >= text.size() || text[i] != '\n') return {};
    ++i;
    records.push_back(record);
    record.clear();
  }
  return records;
}

TEST(CsvField, RecordsReadBackFieldForField) {
  std::vector<std::string> fields;
  for (const FieldCase& c : kFields) fields.emplace_back(c.Text);
  CsvRecord built;
  for (const std::string& f : fields) built.Add(f);
  const std::string text =
      CsvLine({"freq_mhz", "ground"}) + CsvLine(fields) + built.Line() + CsvLine({"", ""});
  const auto records = ReadCsv(text);
  ASSERT_EQ(records.size(), 4U) << text;
  EXPECT_EQ(records[0], (std::vector<std::string>{"freq_mhz", "ground"}));
  EXPECT_EQ(records[1], fields);
  EXPECT_EQ(records[2], fields);
  // Two empty fields are one comma, not nothing.
  EXPECT_EQ(records[3], (std::vector<std::string>{"", ""}));
}

}  // namespace
}  // namespace yagi
