#include "numbers/csv_field.h"

namespace yagi {

std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

CsvRecord& CsvRecord::Add(std::string_view field) {
  if (!empty_) text_ += ',';
  empty_ = false;
  text_ += CsvField(field);
  return *this;
}

CsvRecord& CsvRecord::Add(std::span<const std::string> fields) {
  for (const std::string& f : fields) Add(f);
  return *this;
}

std::string CsvLine(std::initializer_list<std::string_view> fields) {
  CsvRecord r;
  for (std::string_view f : fields) r.Add(f);
  return r.Line();
}

std::string CsvLine(std::span<const std::string> fields) { return CsvRecord().Add(fields).Line(); }

}  // namespace yagi
