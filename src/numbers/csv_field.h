// CSV as every table of the programs writes it (RFC 4180): fields separated
// by commas, a field that holds a comma, a double quote or a line break put
// in double quotes with each double quote doubled, every other field as it
// is. A custom ground's name ("15,0.004") is one cell, not two. Records end
// in LF, not the RFC's CR LF: the tables go to terminals and pipes as much
// as to spreadsheets, and every spreadsheet and CSV reader takes LF.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace yagi {

// `text` as one CSV field.
std::string CsvField(std::string_view text);

// One record built field by field: Add() each, then Line().
class CsvRecord {
 public:
  CsvRecord& Add(std::string_view field);
  CsvRecord& Add(std::span<const std::string> fields);
  // The record and its line end.
  std::string Line() const { return text_ + '\n'; }

 private:
  std::string text_;
  bool empty_ = true;
};

// The record of `fields` and its line end.
std::string CsvLine(std::initializer_list<std::string_view> fields);
std::string CsvLine(std::span<const std::string> fields);

}  // namespace yagi
