// The yagi data file: one value per line in fixed columns, lines ending in
// CR LF. Each record kind is described once by its key text, value column and
// width (design/yagi_records.h); the writers and the reader both follow that
// description.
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
#include "design/yagi_records.h"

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

// ---- field readers over one line (columns counted from 1) -----------------
// The text of columns first..last of a line, padded with blanks.
std::string FieldText(std::string_view line, int first, int last);
// An integer field; false when it holds something else.
bool ReadIntField(std::string_view line, int first, int last, std::int32_t& value);
// A real field; false when it holds something else.
bool ReadRealField(std::string_view line, int first, int last, float& value);
// The value columns of a record of that kind.
bool ReadRecordValue(std::string_view line, RecordKind kind, std::int32_t& value);
bool ReadRecordValue(std::string_view line, RecordKind kind, float& value);

// A real value as the file holds it: rounded to its record's decimals, as
// the writer puts it and the reader takes it back. A value the field cannot
// hold (it would be written as asterisks) is returned as it is.
float AsFileHolds(RecordKind kind, float value);

// A line of a data file without its line end, cut at a length no record
// needs, so that a huge or binary file cannot exhaust memory.
bool ReadFileLine(std::istream& in, std::string& line);

// Why a file could not be taken: its 1-based line and what was expected there.
struct DesignReadError {
  int Line = 0;
  std::string Expected;
};

// A read error told in two parts: where, "File NAME, line N:", and what the
// line should have held, "expected ...". A dialog may show them on records of
// their own; the one-line form joins them with a blank.
struct ReadErrorText {
  std::string Place;
  std::string Expectation;
};
ReadErrorText DescribeReadErrorInParts(std::string_view fileName, const DesignReadError& error);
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
// 1 to the element count. On success the slots the file does not fill are
// zero. On an error `d` holds a partial design: read into a copy and take it
// only on success.
template <int C>
std::optional<DesignReadError> ReadDesign(std::istream& in, YagiDesignOf<C>& d,
                                          bool checkDriven = true) {
  using enum RecordKind;
  std::string line;
  int lineNo = 0;
  const auto next = [&](const std::string& what) -> std::optional<DesignReadError> {
    ++lineNo;
    if (!ReadFileLine(in, line)) return DesignReadError{lineNo, what + ", but the file ends"};
    return std::nullopt;
  };
  const auto bad = [&](std::string what) { return DesignReadError{lineNo, std::move(what)}; };
  // The next line as a record of `kind` of element k, segment j, its value
  // into `value`.
  const auto read = [&](RecordKind kind, auto& value, int k = 0,
                        int j = 0) -> std::optional<DesignReadError> {
    if (auto e = next(RecordName(kind, k, j))) return e;
    if (!ReadRecordValue(line, kind, value)) return bad(ValueExpected(kind, k, j));
    return std::nullopt;
  };

  if (auto e = next(RecordName(Label))) return e;
  d.Label = FieldText(line, Record(Label).FirstColumn, LastColumn(Record(Label)));

  if (auto e = read(Numel, d.Numel)) return e;
  if (d.Numel < 1 || d.Numel > C) return bad(RangeExpected(Numel, 1, C));
  if (auto e = read(Driven, d.Driven)) return e;
  if (checkDriven && (d.Driven < 1 || d.Driven > d.Numel)) {
    return bad(RangeExpected(Driven, 1, d.Numel));
  }
  if (auto e = read(FreqLow, d.FreqLow)) return e;
  if (auto e = read(FreqHigh, d.FreqHigh)) return e;

  for (int k = 1; k <= d.Numel; ++k) {
    if (auto e = read(ElementHeader, d.MaxSeg(k), k)) return e;
    if (d.MaxSeg(k) < 0 || d.MaxSeg(k) > kMaxSegments) {
      return bad(RangeExpected(ElementHeader, 0, kMaxSegments, k));
    }
    for (int j = 1; j <= d.MaxSeg(k); ++j) {
      if (auto e = read(SegDia, d.Seg(k, j).SegDia, k, j)) return e;
      if (auto e = read(SegLen, d.Seg(k, j).SegLen, k, j)) return e;
    }
    if (k < d.Numel) {
      if (auto e = read(ElSpace, d.ElSpace(k), k)) return e;
    }
  }
  d.ClearUnusedSlots();
  return std::nullopt;
}

}  // namespace yagi
