#include "exchange/csv_table.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <vector>

#include "design/yagi_file.h"
#include "exchange/nec_import.h"
#include "exchange/text_lines.h"
#include "numbers/csv_field.h"
#include "numbers/safe_text.h"

namespace yagi {

namespace {

// The lengths a column holds, or none (element).
enum class ColumnKind { Element, Pos, Space, Dia, Len, Length, WholeDia };

struct Column {
  ColumnKind Kind = ColumnKind::Element;
  int Tube = 0;  // Dia and Len: 1 .. 7
  std::optional<LengthUnit> Unit;
  std::string Name;  // as the header writes it
};

// "dia3_mm" -> Dia, tube 3, millimetres; nullopt for no known column.
std::optional<Column> ParseColumn(std::string_view header) {
  Column c;
  c.Name = std::string(header);
  std::string name = LowerAscii(header);
  const std::size_t underscore = name.rfind('_');
  if (underscore != std::string::npos) {
    const auto unit = ParseUnitName(std::string_view(name).substr(underscore + 1));
    if (!unit) return std::nullopt;
    c.Unit = unit;
    name.resize(underscore);
  }
  const auto numbered = [&](std::string_view stem, ColumnKind kind) {
    if (name.size() != stem.size() + 1 || name.compare(0, stem.size(), stem) != 0) return false;
    const char digit = name.back();
    if (digit < '1' || digit > '0' + kMaxSegments) return false;
    c.Kind = kind;
    c.Tube = digit - '0';
    return true;
  };
  if (name == "element") {
    if (c.Unit) return std::nullopt;
    c.Kind = ColumnKind::Element;
  } else if (name == "pos") {
    c.Kind = ColumnKind::Pos;
  } else if (name == "space") {
    c.Kind = ColumnKind::Space;
  } else if (name == "length") {
    c.Kind = ColumnKind::Length;
  } else if (name == "dia") {
    c.Kind = ColumnKind::WholeDia;
  } else if (!numbered("dia", ColumnKind::Dia) && !numbered("len", ColumnKind::Len)) {
    return std::nullopt;
  }
  return c;
}

std::string Fixed(double value, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  std::string text = buf;
  if (text.find_first_not_of("-0.") == std::string::npos) text = text.substr(text[0] == '-');
  return text;
}

int DecimalsFor(LengthUnit unit) {
  switch (unit) {
    case LengthUnit::Inches:
      return 3;
    case LengthUnit::Millimetres:
      return 3;
    case LengthUnit::Centimetres:
      return 4;
    case LengthUnit::Metres:
      return 6;
  }
  return 6;
}

}  // namespace

ImportOutcome ImportCsvTable(std::string_view text, const CsvImportOptions& options) {
  ImportOutcome out;
  const auto fail = [&](ImportError e) {
    out.Error = std::move(e);
    return out;
  };
  using enum ImportErrorKind;

  std::optional<std::string> label;
  std::optional<BandMhz> band;
  std::optional<int> driven;
  std::optional<LengthUnit> tableUnit;
  std::vector<Column> columns;
  int headerLine = 0;
  struct Row {
    int Line;
    std::vector<std::string_view> Cells;
  };
  std::vector<Row> rows;

  const std::vector<std::string_view> lines = SplitLines(text);
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const int lineNo = static_cast<int>(n) + 1;
    const std::string_view line = TrimBlanks(lines[n]);
    if (line.empty()) continue;
    if (line.front() == '#') {
      const std::string_view body = TrimBlanks(line.substr(1));
      const std::size_t colon = body.find(':');
      if (colon == std::string_view::npos) continue;
      const std::string key = LowerAscii(TrimBlanks(body.substr(0, colon)));
      const std::string_view value = TrimBlanks(body.substr(colon + 1));
      const auto bad = [&] { return MakeImportError(BadHeaderLine, lineNo, {}, 0, 0.0, key); };
      if (key == "label") {
        label = std::string(value);
      } else if (key == "band_mhz" || key == "freq_mhz") {
        const auto fields = SplitFields(value, false);
        std::vector<double> mhz;
        for (std::string_view f : fields) {
          const auto v = ReadNumber(f);
          if (!v) return fail(bad());
          if (!(*v > 0.0)) return fail(MakeImportError(FrequencyNotPositive, lineNo, {}, 0, *v));
          mhz.push_back(*v);
        }
        BandMhz given;
        if (key == "band_mhz" && mhz.size() == 2) {
          given = BandMhz{mhz[0], mhz[1]};
        } else if (key == "freq_mhz" && mhz.size() == 1) {
          given = BandMhz{mhz[0] * (1.0 - kSingleFrequencyHalfBand),
                          mhz[0] * (1.0 + kSingleFrequencyHalfBand)};
        } else {
          return fail(bad());
        }
        if (auto e = TakeBand(given, lineNo, out.Notes)) return fail(*e);
        band = given;
      } else if (key == "driven") {
        const auto v = ReadWholeNumber(value);
        if (!v || *v < 1 || *v > YagiDesign::kCapacity) return fail(bad());
        driven = static_cast<int>(*v);
      } else if (key == "units" || key == "unit") {
        tableUnit = ParseUnitName(value);
        if (!tableUnit) return fail(bad());
      }
      continue;
    }
    if (columns.empty()) {
      headerLine = lineNo;
      for (std::string_view cell : SplitFields(line, true)) {
        auto column = ParseColumn(cell);
        if (!column) {
          return fail(MakeImportError(UnknownColumn, lineNo, "header", 0, 0.0, QuotedField(cell)));
        }
        // A second column of one kind would be read or left out unseen,
        // whatever it holds (dia_in and dia_mm are one column twice).
        for (std::size_t i = 0; i < columns.size(); ++i) {
          if (columns[i].Kind == column->Kind && columns[i].Tube == column->Tube) {
            return fail(MakeImportError(DuplicateColumn, lineNo, "header", 0,
                                        static_cast<double>(i + 1), QuotedField(cell)));
          }
        }
        columns.push_back(*column);
      }
      continue;
    }
    rows.push_back({lineNo, SplitFields(line, true)});
  }
  if (columns.empty()) return fail(MakeImportError(MissingColumn, 0, {}, 0, 0.0, "element"));

  const auto find = [&](ColumnKind kind, int tube = 0) -> int {
    for (std::size_t i = 0; i < columns.size(); ++i) {
      if (columns[i].Kind == kind && columns[i].Tube == tube) return static_cast<int>(i);
    }
    return -1;
  };
  const int elementColumn = find(ColumnKind::Element);
  if (elementColumn < 0) return fail(MakeImportError(MissingColumn, 0, {}, 0, 0.0, "element"));
  const int posColumn = find(ColumnKind::Pos);
  const int spaceColumn = find(ColumnKind::Space);
  if (posColumn < 0 && spaceColumn < 0) {
    return fail(MakeImportError(MissingColumn, 0, {}, 0, 0.0, "pos (or space)"));
  }
  // Only one of two ways to say a thing is read; the other would be left
  // out without a word, however it disagreed.
  if (posColumn >= 0 && spaceColumn >= 0) {
    return fail(MakeImportError(ColumnsConflict, headerLine, "header", 0, 0.0, "pos and space"));
  }
  const bool tubes = find(ColumnKind::Dia, 1) >= 0 || find(ColumnKind::Len, 1) >= 0;
  if (tubes && (find(ColumnKind::Length) >= 0 || find(ColumnKind::WholeDia) >= 0)) {
    return fail(MakeImportError(ColumnsConflict, headerLine, "header", 0, 0.0,
                                "dia1,len1 (the tubes) and length,dia (the whole element)"));
  }
  if (tubes) {
    for (int j = 1; j <= kMaxSegments; ++j) {
      if ((find(ColumnKind::Dia, j) < 0) != (find(ColumnKind::Len, j) < 0)) {
        const std::string missing =
            (find(ColumnKind::Dia, j) < 0 ? "dia" : "len") + std::to_string(j);
        return fail(MakeImportError(MissingColumn, 0, {}, 0, 0.0, missing));
      }
    }
  } else if (find(ColumnKind::Length) < 0 || find(ColumnKind::WholeDia) < 0) {
    return fail(MakeImportError(MissingColumn, 0, {}, 0, 0.0,
                                find(ColumnKind::Length) < 0 ? "length (or dia1,len1)" : "dia"));
  }
  const std::optional<LengthUnit> defaultUnit = tableUnit ? tableUnit : options.Unit;
  if (rows.empty()) return fail(MakeImportError(Expected, 0, {}, 0, 0.0, "a row of element 1"));
  if (rows.size() > static_cast<std::size_t>(YagiDesign::kCapacity)) {
    const Row& r = rows[static_cast<std::size_t>(YagiDesign::kCapacity)];
    return fail(MakeImportError(TooManyElements, r.Line,
                                "row " + std::to_string(YagiDesign::kCapacity + 1), 0,
                                static_cast<double>(rows.size())));
  }

  YagiDesign& d = out.Design;
  d.Numel = static_cast<int>(rows.size());
  std::vector<double> posInches;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const Row& row = rows[r];
    const int k = static_cast<int>(r) + 1;
    const std::string item = "row " + std::to_string(k);
    // A cell's text; empty beyond the row's last comma.
    const auto cell = [&](int column) -> std::string_view {
      if (column < 0 || static_cast<std::size_t>(column) >= row.Cells.size()) return {};
      return row.Cells[static_cast<std::size_t>(column)];
    };
    // A length cell in inches; nullopt for an empty cell, an error for a bad one.
    std::optional<ImportError> cellError;
    const auto length = [&](int column) -> std::optional<double> {
      const std::string_view cellText = cell(column);
      if (cellText.empty()) return std::nullopt;
      const Column& c = columns[static_cast<std::size_t>(column)];
      const std::optional<LengthUnit> unit = c.Unit ? c.Unit : defaultUnit;
      // A bare number needs the column's unit; a cell with its own does not.
      const bool bare =
          std::isdigit(static_cast<unsigned char>(cellText.back())) != 0 || cellText.back() == '.';
      if (bare && !unit) {
        cellError = MakeImportError(NoUnit, row.Line, item, k, 0.0, c.Name);
        return std::nullopt;
      }
      const LengthOutcome got = ParseLength(cellText, unit.value_or(LengthUnit::Inches));
      if (got.Error || got.Length.Kind != LengthKind::Inches) {
        cellError = MakeImportError(Unreadable, row.Line, item, k, 0.0,
                                    QuotedField(cellText) + " in the column " + c.Name);
        return std::nullopt;
      }
      return got.Length.Value;
    };
    const auto element = ReadWholeNumber(cell(elementColumn));
    if (!element || *element != k) {
      if (!element) {
        return fail(MakeImportError(Unreadable, row.Line, item, k, 0.0,
                                    QuotedField(cell(elementColumn)) + " in the column " +
                                        columns[static_cast<std::size_t>(elementColumn)].Name));
      }
      return fail(MakeImportError(ElementOrder, row.Line, item, k, static_cast<double>(*element)));
    }

    if (posColumn >= 0) {
      const auto pos = length(posColumn);
      if (cellError) return fail(*cellError);
      if (!pos) return fail(MakeImportError(Expected, row.Line, item, k, 0.0, "a position"));
      if (!posInches.empty() && !(*pos > posInches.back())) {
        return fail(MakeImportError(PositionsNotAscending, row.Line, item, k));
      }
      posInches.push_back(*pos);
      if (k > 1) d.ElSpace(k - 1) = DesignFloat(*pos - posInches[posInches.size() - 2]);
    } else if (k < d.Numel) {
      const auto space = length(spaceColumn);
      if (cellError) return fail(*cellError);
      if (!space || !(*space > 0.0)) {
        return fail(MakeImportError(PositionsNotAscending, rows[r + 1].Line,
                                    "row " + std::to_string(k + 1), k + 1));
      }
      d.ElSpace(k) = DesignFloat(*space);
    }

    if (tubes) {
      int count = 0;
      bool ended = false;
      for (int j = 1; j <= kMaxSegments; ++j) {
        const int diaColumn = find(ColumnKind::Dia, j);
        if (diaColumn < 0) break;
        const auto dia = length(diaColumn);
        const auto len = length(find(ColumnKind::Len, j));
        if (cellError) return fail(*cellError);
        if (!dia && !len) {
          ended = true;
          continue;
        }
        if (!dia || !len || ended) {
          return fail(
              MakeImportError(Expected, row.Line, item, k, 0.0,
                              "a diameter and a length for every tube from tube 1 out (tube " +
                                  std::to_string(j) + ")"));
        }
        d.Seg(k, j) = {DesignFloat(*dia), DesignFloat(*len)};
        count = j;
      }
      if (count == 0) {
        return fail(MakeImportError(Expected, row.Line, item, k, 0.0, "a tube (dia1 and len1)"));
      }
      d.MaxSeg(k) = count;
    } else {
      const auto whole = length(find(ColumnKind::Length));
      const auto dia = length(find(ColumnKind::WholeDia));
      if (cellError) return fail(*cellError);
      if (!whole || !dia) {
        return fail(
            MakeImportError(Expected, row.Line, item, k, 0.0, "an element length and a diameter"));
      }
      d.MaxSeg(k) = 1;
      d.Seg(k, 1) = {DesignFloat(*dia), DesignFloat(*whole / 2.0)};
    }
  }

  if (!label) label = options.Label;
  if (!band) band = options.Band;
  if (!driven) driven = options.Driven;
  if (!band) return fail(MakeImportError(NoFrequency));
  if (!driven) return fail(MakeImportError(NoDriven));
  if (*driven < 1 || *driven > d.Numel) {
    return fail(MakeImportError(DrivenOutside, 0, {}, 0, static_cast<double>(*driven)));
  }
  d.Label = FitLabel(label.value_or(std::string()));
  d.Driven = *driven;
  d.FreqLow = DesignFloat(band->Low);
  d.FreqHigh = DesignFloat(band->High);
  d.ClearUnusedSlots();
  RoundAsFileHolds(d);
  if (auto e = CheckFileFields(d)) {
    if (e->Element > 0) {
      const Row& row = rows[static_cast<std::size_t>(e->Element - 1)];
      e->Line = row.Line;
      e->Item = "row " + std::to_string(e->Element);
    }
    return fail(*e);
  }
  return out;
}

ImportOutcome ImportCsvTable(std::istream& in, const CsvImportOptions& options) {
  const std::string text = ReadAllText(in);
  return ImportCsvTable(std::string_view(text), options);
}

std::string ExportCsvTable(const YagiDesign& d, LengthUnit unit) {
  const int decimals = DecimalsFor(unit);
  const std::string suffix = "_" + std::string(UnitName(unit));
  std::string text;
  text += "# label: " + SafeText(TrimBlanks(d.Label)) + "\n";
  text += "# band_mhz: " + Fixed(d.FreqLow, 3) + ", " + Fixed(d.FreqHigh, 3) + "\n";
  text += "# driven: " + std::to_string(d.Driven) + "\n";
  int tubes = 0;
  for (int k = 1; k <= d.Numel; ++k) tubes = std::max(tubes, d.MaxSeg(k));
  text += "element,pos" + suffix;
  for (int j = 1; j <= tubes; ++j) {
    text += ",dia" + std::to_string(j) + suffix + ",len" + std::to_string(j) + suffix;
  }
  text += "\n";
  // Positions summed in whole thousandths of an inch, the spacings as the
  // file holds them: a float spacing is off its three decimals by up to
  // half its last bit (2.3e-5 inch at 999.999), and fifty of them summed
  // as floats would drift across a rounding of the position. Whole numbers
  // add exactly in a double up to 2^53.
  double posThousandths = 0.0;
  for (int k = 1; k <= d.Numel; ++k) {
    if (k > 1) posThousandths += std::round(static_cast<double>(d.ElSpace(k - 1)) * 1000.0);
    const double posInches = posThousandths / 1000.0;
    CsvRecord row;
    row.Add(std::to_string(k)).Add(Fixed(FromInches(posInches, unit), decimals));
    for (int j = 1; j <= tubes; ++j) {
      if (j <= d.MaxSeg(k)) {
        row.Add(Fixed(FromInches(d.Seg(k, j).SegDia, unit), decimals))
            .Add(Fixed(FromInches(d.Seg(k, j).SegLen, unit), decimals));
      } else {
        row.Add("").Add("");
      }
    }
    text += row.Line();
  }
  return text;
}

}  // namespace yagi
