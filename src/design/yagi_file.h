// The yagi data file: one value per line in fixed columns, lines ending in
// CR LF. Each record kind is described once by its key text, value column and
// width; the writers and the reader both follow that description.
//
// Reading takes the value columns only: keys and element numbers inside the
// keys are never compared, blanks inside a field count for nothing, an
// all-blank field is 0, a real without a decimal point has three implied
// decimals, a short line is padded with blanks, and anything after the last
// expected record is ignored. Lines may end in CR LF or LF.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "design/yagi_design.h"

namespace yagi {

// ---- record writers: each appends one line -------------------------------
void WriteLabelRecord(std::ostream& out, std::string_view label);
void WriteNumelRecord(std::ostream& out, std::int32_t numel);
void WriteDrivenRecord(std::ostream& out, std::int32_t driven);
void WriteFreqLowRecord(std::ostream& out, float freqLow);
void WriteFreqHighRecord(std::ostream& out, float freqHigh);
void WriteElementHeaderRecord(std::ostream& out, int k, std::int32_t maxSeg);
void WriteSegDiaRecord(std::ostream& out, float segDia);
void WriteSegLenRecord(std::ostream& out, float segLen);
void WriteElSpaceRecord(std::ostream& out, int k, float elSpace);

// Whether a value can be written in its record's field, and so be read back:
// one that does not fit is written as asterisks (1000 MHz or more, a diameter
// of 100 inches or more, a length or spacing of 1000 inches or more, and
// negative values with one digit fewer).
bool FitsBandEdgeRecord(float freqMhz);
bool FitsSegDiaRecord(float segDia);
bool FitsSegLenRecord(float segLen);
bool FitsElSpaceRecord(float elSpace);

// ---- field readers over one line (columns counted from 1) -----------------
// The text of columns first..last of a line, padded with blanks.
std::string FieldText(std::string_view line, int first, int last);
// An integer field; false when it holds something else.
bool ReadIntField(std::string_view line, int first, int last, std::int32_t& value);
// A real field; false when it holds something else.
bool ReadRealField(std::string_view line, int first, int last, float& value);

// A line of a data file without its line end, cut at a length no record
// needs, so that a huge or binary file cannot exhaust memory.
bool ReadFileLine(std::istream& in, std::string& line);

// Why a file could not be taken: its 1-based line and what was expected there.
struct DesignReadError {
  int Line = 0;
  std::string Expected;
};

std::string DescribeReadError(std::string_view fileName, const DesignReadError& error);

// Writes every record in file order.
template <int C>
void WriteDesign(std::ostream& out, const YagiDesignOf<C>& d) {
  WriteLabelRecord(out, d.Label);
  WriteNumelRecord(out, d.Numel);
  WriteDrivenRecord(out, d.Driven);
  WriteFreqLowRecord(out, d.FreqLow);
  WriteFreqHighRecord(out, d.FreqHigh);
  for (int k = 1; k <= d.Numel; ++k) {
    WriteElementHeaderRecord(out, k, d.MaxSeg(k));
    for (int j = 1; j <= d.MaxSeg(k); ++j) {
      WriteSegDiaRecord(out, d.Seg(k, j).SegDia);
      WriteSegLenRecord(out, d.Seg(k, j).SegLen);
    }
    if (k < d.Numel) WriteElSpaceRecord(out, k, d.ElSpace(k));
  }
}

// Fills `d` from a file positioned at its start. Refuses, before any table is
// touched beyond its size, an element count outside 1 to the capacity, a
// segment count outside 0 to 7 and (when `checkDriven`) a fed element outside
// 1 to the element count. On an error `d` holds a partial design: read into a
// copy and take it only on success.
template <int C>
std::optional<DesignReadError> ReadDesign(std::istream& in, YagiDesignOf<C>& d,
                                          bool checkDriven = true) {
  std::string line;
  int lineNo = 0;
  const auto next = [&](const char* what) -> std::optional<DesignReadError> {
    ++lineNo;
    if (!ReadFileLine(in, line)) {
      return DesignReadError{lineNo, std::string(what) + ", but the file ends"};
    }
    return std::nullopt;
  };
  const auto bad = [&](std::string what) { return DesignReadError{lineNo, std::move(what)}; };

  if (auto e = next("the label line")) return e;
  d.Label = FieldText(line, 1, kLabelLength);

  if (auto e = next("the element count")) return e;
  if (!ReadIntField(line, 10, 11, d.Numel))
    return bad("a whole number in columns 10-11 (element count)");
  if (d.Numel < 1 || d.Numel > C) {
    return bad("an element count from 1 to " + std::to_string(C) + " in columns 10-11");
  }
  if (auto e = next("the driven element")) return e;
  if (!ReadIntField(line, 11, 12, d.Driven))
    return bad("a whole number in columns 11-12 (driven element)");
  if (checkDriven && (d.Driven < 1 || d.Driven > d.Numel)) {
    return bad("a driven element from 1 to " + std::to_string(d.Numel) + " in columns 11-12");
  }
  if (auto e = next("the low band edge")) return e;
  if (!ReadRealField(line, 12, 18, d.FreqLow))
    return bad("a number in columns 12-18 (low band edge, MHz)");
  if (auto e = next("the high band edge")) return e;
  if (!ReadRealField(line, 13, 19, d.FreqHigh))
    return bad("a number in columns 13-19 (high band edge, MHz)");

  for (int k = 1; k <= d.Numel; ++k) {
    const std::string el = "element " + std::to_string(k);
    if (auto e = next(("the header of " + el).c_str())) return e;
    if (!ReadIntField(line, 27, 27, d.MaxSeg(k))) {
      return bad("a segment count in column 27 (" + el + ")");
    }
    if (d.MaxSeg(k) < 0 || d.MaxSeg(k) > kMaxSegments) {
      return bad("a segment count from 0 to 7 in column 27 (" + el + ")");
    }
    for (int j = 1; j <= d.MaxSeg(k); ++j) {
      const std::string sg = "segment " + std::to_string(j) + " of " + el;
      if (auto e = next(("the diameter of " + sg).c_str())) return e;
      if (!ReadRealField(line, 2, 7, d.Seg(k, j).SegDia)) {
        return bad("a diameter in columns 2-7 (" + sg + ")");
      }
      if (auto e = next(("the length of " + sg).c_str())) return e;
      if (!ReadRealField(line, 2, 8, d.Seg(k, j).SegLen)) {
        return bad("a length in columns 2-8 (" + sg + ")");
      }
    }
    if (k < d.Numel) {
      if (auto e = next(("the spacing after " + el).c_str())) return e;
      if (!ReadRealField(line, 16, 22, d.ElSpace(k))) {
        return bad("a spacing in columns 16-22 (" + el + " to the next)");
      }
    }
  }
  return std::nullopt;
}

}  // namespace yagi
