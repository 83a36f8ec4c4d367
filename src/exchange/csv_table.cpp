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

int DecimalsOf(LengthUnit unit) {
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

using enum ImportErrorKind;

struct Row {
  int Line;
  std::vector<std::string_view> Cells;
};

// What the '#' lines and the header line say, and the rows below them.
struct ScannedTable {
  std::optional<std::string> Label;
  std::optional<BandMhz> Band;
  std::optional<int> Driven;
  std::optional<LengthUnit> Unit;
  std::vector<Column> Columns;
  int HeaderLine = 0;
  std::vector<Row> Rows;
};

// The band_mhz (low, high) or freq_mhz (one frequency: +-0.5 percent
// around it) of a '#' line, held to what a band is.
std::optional<ImportError> ReadBandNote(const std::string& key, std::string_view value, int lineNo,
                                        ScannedTable& t, std::vector<std::string>& notes) {
  const auto bad = MakeImportError(BadHeaderLine, lineNo, {}, 0, 0.0, key);
  std::vector<double> mhz;
  for (std::string_view f : SplitFields(value, false)) {
    const auto v = ReadNumber(f);
    if (!v) return bad;
    if (!(*v > 0.0)) return MakeImportError(FrequencyNotPositive, lineNo, {}, 0, *v);
    mhz.push_back(*v);
  }
  BandMhz given;
  if (key == "band_mhz" && mhz.size() == 2) {
    given = BandMhz{mhz[0], mhz[1]};
  } else if (key == "freq_mhz" && mhz.size() == 1) {
    given = BandMhz{mhz[0] * (1.0 - kSingleFrequencyHalfBand),
                    mhz[0] * (1.0 + kSingleFrequencyHalfBand)};
  } else {
    return bad;
  }
  if (auto e = TakeBand(given, lineNo, notes)) return e;
  t.Band = given;
  return std::nullopt;
}

// A '#' line: "# key: value" for the keys a table knows; any other is a
// free comment.
std::optional<ImportError> ReadNoteLine(std::string_view line, int lineNo, ScannedTable& t,
                                        std::vector<std::string>& notes) {
  const std::string_view body = TrimBlanks(line.substr(1));
  const std::size_t colon = body.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string key = LowerAscii(TrimBlanks(body.substr(0, colon)));
  const std::string_view value = TrimBlanks(body.substr(colon + 1));
  const auto bad = [&] { return MakeImportError(BadHeaderLine, lineNo, {}, 0, 0.0, key); };
  if (key == "label") {
    t.Label = std::string(value);
  } else if (key == "band_mhz" || key == "freq_mhz") {
    return ReadBandNote(key, value, lineNo, t, notes);
  } else if (key == "driven") {
    const auto v = ReadWholeNumber(value);
    if (!v || *v < 1 || *v > YagiDesign::kCapacity) return bad();
    t.Driven = static_cast<int>(*v);
  } else if (key == "units" || key == "unit") {
    t.Unit = ParseUnitName(value);
    if (!t.Unit) return bad();
  }
  return std::nullopt;
}

// The line that names the columns: each a known one, none twice.
std::optional<ImportError> ReadHeaderLine(std::string_view line, int lineNo, ScannedTable& t) {
  t.HeaderLine = lineNo;
  for (std::string_view cell : SplitFields(line, true)) {
    auto column = ParseColumn(cell);
    if (!column) {
      return MakeImportError(UnknownColumn, lineNo, "header", 0, 0.0, QuotedField(cell));
    }
    // A second column of one kind would be read or left out unseen,
    // whatever it holds (dia_in and dia_mm are one column twice).
    for (std::size_t i = 0; i < t.Columns.size(); ++i) {
      if (t.Columns[i].Kind == column->Kind && t.Columns[i].Tube == column->Tube) {
        return MakeImportError(DuplicateColumn, lineNo, "header", 0, static_cast<double>(i + 1),
                               QuotedField(cell));
      }
    }
    t.Columns.push_back(*column);
  }
  return std::nullopt;
}

// The lines of the table: '#' lines, the header line, the rows.
std::optional<ImportError> ScanTable(std::string_view text, ScannedTable& t,
                                     std::vector<std::string>& notes) {
  const std::vector<std::string_view> lines = SplitLines(text);
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const int lineNo = static_cast<int>(n) + 1;
    const std::string_view line = TrimBlanks(lines[n]);
    if (line.empty()) continue;
    std::optional<ImportError> e;
    if (line.front() == '#') {
      e = ReadNoteLine(line, lineNo, t, notes);
    } else if (t.Columns.empty()) {
      e = ReadHeaderLine(line, lineNo, t);
    } else {
      t.Rows.push_back({lineNo, SplitFields(line, true)});
    }
    if (e) return e;
  }
  return std::nullopt;
}

// Where each column the rows are read by is; -1 where there is none.
struct ColumnPlan {
  const std::vector<Column>* Columns = nullptr;
  int Element = -1;
  int Pos = -1;
  int Space = -1;
  bool Tubes = false;  // dia1,len1 ... rather than length,dia

  int Find(ColumnKind kind, int tube = 0) const {
    for (std::size_t i = 0; i < Columns->size(); ++i) {
      if ((*Columns)[i].Kind == kind && (*Columns)[i].Tube == tube) return static_cast<int>(i);
    }
    return -1;
  }
};

// The columns a table must have, and none that say one thing two ways.
std::optional<ImportError> PlanColumns(const ScannedTable& t, ColumnPlan& plan) {
  plan.Columns = &t.Columns;
  if (t.Columns.empty()) return MakeImportError(MissingColumn, 0, {}, 0, 0.0, "element");
  plan.Element = plan.Find(ColumnKind::Element);
  if (plan.Element < 0) return MakeImportError(MissingColumn, 0, {}, 0, 0.0, "element");
  plan.Pos = plan.Find(ColumnKind::Pos);
  plan.Space = plan.Find(ColumnKind::Space);
  if (plan.Pos < 0 && plan.Space < 0) {
    return MakeImportError(MissingColumn, 0, {}, 0, 0.0, "pos (or space)");
  }
  // Only one of two ways to say a thing is read; the other would be left
  // out without a word, however it disagreed.
  if (plan.Pos >= 0 && plan.Space >= 0) {
    return MakeImportError(ColumnsConflict, t.HeaderLine, "header", 0, 0.0, "pos and space");
  }
  plan.Tubes = plan.Find(ColumnKind::Dia, 1) >= 0 || plan.Find(ColumnKind::Len, 1) >= 0;
  const bool whole = plan.Find(ColumnKind::Length) >= 0 || plan.Find(ColumnKind::WholeDia) >= 0;
  if (plan.Tubes && whole) {
    return MakeImportError(ColumnsConflict, t.HeaderLine, "header", 0, 0.0,
                           "dia1,len1 (the tubes) and length,dia (the whole element)");
  }
  if (plan.Tubes) {
    for (int j = 1; j <= kMaxSegments; ++j) {
      if ((plan.Find(ColumnKind::Dia, j) < 0) != (plan.Find(ColumnKind::Len, j) < 0)) {
        const std::string missing =
            (plan.Find(ColumnKind::Dia, j) < 0 ? "dia" : "len") + std::to_string(j);
        return MakeImportError(MissingColumn, 0, {}, 0, 0.0, missing);
      }
    }
  } else if (plan.Find(ColumnKind::Length) < 0 || plan.Find(ColumnKind::WholeDia) < 0) {
    return MakeImportError(MissingColumn, 0, {}, 0, 0.0,
                           plan.Find(ColumnKind::Length) < 0 ? "length (or dia1,len1)" : "dia");
  }
  if (t.Rows.empty()) return MakeImportError(Expected, 0, {}, 0, 0.0, "a row of element 1");
  if (t.Rows.size() > static_cast<std::size_t>(YagiDesign::kCapacity)) {
    const Row& r = t.Rows[static_cast<std::size_t>(YagiDesign::kCapacity)];
    return MakeImportError(TooManyElements, r.Line,
                           "row " + std::to_string(YagiDesign::kCapacity + 1), 0,
                           static_cast<double>(t.Rows.size()));
  }
  return std::nullopt;
}

// The cells of row `K` (1-based), read by the plan.
struct RowReader {
  const ColumnPlan& Plan;
  const Row& TheRow;
  int K;
  std::optional<LengthUnit> DefaultUnit;  // the table's, else the caller's
  std::string Item = "row " + std::to_string(K);

  // A cell's text; empty beyond the row's last comma.
  std::string_view Cell(int column) const {
    if (column < 0 || static_cast<std::size_t>(column) >= TheRow.Cells.size()) return {};
    return TheRow.Cells[static_cast<std::size_t>(column)];
  }

  ImportError Error(ImportErrorKind kind, std::string text = {}, double value = 0.0) const {
    return MakeImportError(kind, TheRow.Line, Item, K, value, std::move(text));
  }

  // A length cell in inches: nothing for an empty cell, `error` set for a bad one.
  std::optional<double> Length(int column, std::optional<ImportError>& error) const {
    const std::string_view text = Cell(column);
    if (text.empty()) return std::nullopt;
    const Column& c = (*Plan.Columns)[static_cast<std::size_t>(column)];
    const std::optional<LengthUnit> unit = c.Unit ? c.Unit : DefaultUnit;
    // A bare number needs the column's unit; a cell with its own does not.
    const bool bare =
        std::isdigit(static_cast<unsigned char>(text.back())) != 0 || text.back() == '.';
    if (bare && !unit) {
      error = Error(NoUnit, c.Name);
      return std::nullopt;
    }
    const LengthOutcome got = ParseLength(text, unit.value_or(LengthUnit::Inches));
    if (got.Error || got.Length.Kind != LengthKind::Inches) {
      error = Error(Unreadable, QuotedField(text) + " in the column " + c.Name);
      return std::nullopt;
    }
    return got.Length.Value;
  }
};

// The element's number, which must be the row's.
std::optional<ImportError> ReadElementNumber(const RowReader& row) {
  const auto element = ReadWholeNumber(row.Cell(row.Plan.Element));
  if (!element) {
    return row.Error(Unreadable,
                     QuotedField(row.Cell(row.Plan.Element)) + " in the column " +
                         (*row.Plan.Columns)[static_cast<std::size_t>(row.Plan.Element)].Name);
  }
  if (*element != row.K) return row.Error(ElementOrder, {}, static_cast<double>(*element));
  return std::nullopt;
}

// The element's place: a position beyond the one before, or the spacing to
// the next element (none after the last).
std::optional<ImportError> ReadPlace(const RowReader& row, const ScannedTable& t,
                                     std::vector<double>& posInches, YagiDesign& d) {
  std::optional<ImportError> error;
  const int k = row.K;
  if (row.Plan.Pos >= 0) {
    const auto pos = row.Length(row.Plan.Pos, error);
    if (error) return error;
    if (!pos) return row.Error(Expected, "a position");
    if (!posInches.empty() && !(*pos > posInches.back())) return row.Error(PositionsNotAscending);
    posInches.push_back(*pos);
    if (k > 1) d.ElSpace(k - 1) = DesignFloat(*pos - posInches[posInches.size() - 2]);
  } else if (k < d.Numel) {
    const auto space = row.Length(row.Plan.Space, error);
    if (error) return error;
    if (!space || !(*space > 0.0)) {
      return MakeImportError(PositionsNotAscending, t.Rows[static_cast<std::size_t>(k)].Line,
                             "row " + std::to_string(k + 1), k + 1);
    }
    d.ElSpace(k) = DesignFloat(*space);
  }
  return std::nullopt;
}

// The tubes of one half from the boom outward, each a diameter and a
// length, the unused pairs empty.
std::optional<ImportError> ReadTubes(const RowReader& row, YagiDesign& d) {
  std::optional<ImportError> error;
  int count = 0;
  bool ended = false;
  for (int j = 1; j <= kMaxSegments; ++j) {
    const int diaColumn = row.Plan.Find(ColumnKind::Dia, j);
    if (diaColumn < 0) break;
    const auto dia = row.Length(diaColumn, error);
    const auto len = row.Length(row.Plan.Find(ColumnKind::Len, j), error);
    if (error) return error;
    if (!dia && !len) {
      ended = true;
      continue;
    }
    if (!dia || !len || ended) {
      return row.Error(Expected, "a diameter and a length for every tube from tube 1 out (tube " +
                                     std::to_string(j) + ")");
    }
    d.Seg(row.K, j) = {DesignFloat(*dia), DesignFloat(*len)};
    count = j;
  }
  if (count == 0) return row.Error(Expected, "a tube (dia1 and len1)");
  d.MaxSeg(row.K) = count;
  return std::nullopt;
}

// The whole element, tip to tip, of one diameter: one tube of half its length.
std::optional<ImportError> ReadWholeElement(const RowReader& row, YagiDesign& d) {
  std::optional<ImportError> error;
  const auto whole = row.Length(row.Plan.Find(ColumnKind::Length), error);
  const auto dia = row.Length(row.Plan.Find(ColumnKind::WholeDia), error);
  if (error) return error;
  if (!whole || !dia) return row.Error(Expected, "an element length and a diameter");
  d.MaxSeg(row.K) = 1;
  d.Seg(row.K, 1) = {DesignFloat(*dia), DesignFloat(*whole / 2.0)};
  return std::nullopt;
}

// The rows into the design's elements, rear first.
std::optional<ImportError> ReadRows(const ScannedTable& t, const ColumnPlan& plan,
                                    std::optional<LengthUnit> defaultUnit, YagiDesign& d) {
  d.Numel = static_cast<int>(t.Rows.size());
  std::vector<double> posInches;
  for (std::size_t r = 0; r < t.Rows.size(); ++r) {
    const RowReader row{plan, t.Rows[r], static_cast<int>(r) + 1, defaultUnit};
    std::optional<ImportError> e = ReadElementNumber(row);
    if (!e) e = ReadPlace(row, t, posInches, d);
    if (!e) e = plan.Tubes ? ReadTubes(row, d) : ReadWholeElement(row, d);
    if (e) return e;
  }
  return std::nullopt;
}

// What the table does not say, from the caller; then the design as the
// data file holds it, a field's refusal named by the row it came from.
std::optional<ImportError> FinishDesign(const ScannedTable& t, const CsvImportOptions& options,
                                        YagiDesign& d) {
  const std::optional<std::string> label = t.Label ? t.Label : options.Label;
  const std::optional<BandMhz> band = t.Band ? t.Band : options.Band;
  const std::optional<int> driven = t.Driven ? t.Driven : options.Driven;
  if (!band) return MakeImportError(NoFrequency);
  if (!driven) return MakeImportError(NoDriven);
  if (*driven < 1 || *driven > d.Numel) {
    return MakeImportError(DrivenOutside, 0, {}, 0, static_cast<double>(*driven));
  }
  d.Label = FitLabel(label.value_or(std::string()));
  d.Driven = *driven;
  d.FreqLow = DesignFloat(band->Low);
  d.FreqHigh = DesignFloat(band->High);
  d.ClearUnusedSlots();
  auto e = FinishFileFields(d, options.Precision);
  if (e && e->Element > 0) {
    const Row& row = t.Rows[static_cast<std::size_t>(e->Element - 1)];
    e->Line = row.Line;
    e->Item = "row " + std::to_string(e->Element);
  }
  return e;
}

}  // namespace

ImportOutcome ImportCsvTable(std::string_view text, const CsvImportOptions& options) {
  ImportOutcome out;
  ScannedTable table;
  ColumnPlan plan;
  std::optional<ImportError> e = ScanTable(text, table, out.Notes);
  if (!e) e = PlanColumns(table, plan);
  if (!e) e = ReadRows(table, plan, table.Unit ? table.Unit : options.Unit, out.Design);
  if (!e) e = FinishDesign(table, options, out.Design);
  out.Error = std::move(e);
  return out;
}

ImportOutcome ImportCsvTable(std::istream& in, const CsvImportOptions& options) {
  const std::string text = ReadAllText(in);
  return ImportCsvTable(std::string_view(text), options);
}

std::string ExportCsvTable(const YagiDesign& d, LengthUnit unit, ImportPrecision precision) {
  const int decimals = DecimalsOf(unit);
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
  // add exactly in a double up to 2^53. A design held at another file's
  // precision is summed as it is, in double, unless its spacings are all on
  // the thousandths (a data file's design tuned into a table in inches).
  bool onThousandths = true;
  for (int k = 1; precision == ImportPrecision::OwnFile && k < d.Numel; ++k) {
    onThousandths = onThousandths && AsFileHolds(RecordKind::ElSpace, d.ElSpace(k)) == d.ElSpace(k);
  }
  double posThousandths = 0.0;
  double posSum = 0.0;
  for (int k = 1; k <= d.Numel; ++k) {
    if (k > 1) {
      posThousandths += std::round(static_cast<double>(d.ElSpace(k - 1)) * 1000.0);
      posSum += static_cast<double>(d.ElSpace(k - 1));
    }
    const double posInches = onThousandths ? posThousandths / 1000.0 : posSum;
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

int CsvDecimals(LengthUnit unit) { return DecimalsOf(unit); }

std::optional<LengthUnit> CsvTableUnit(std::string_view text, std::optional<LengthUnit> fallback) {
  ScannedTable t;
  std::vector<std::string> notes;
  // A table that does not read has no unit of its own; its reader says why.
  if (ScanTable(text, t, notes)) return fallback;
  if (t.Unit) return t.Unit;
  for (const Column& c : t.Columns) {
    if ((c.Kind == ColumnKind::Pos || c.Kind == ColumnKind::Space) && c.Unit) return c.Unit;
  }
  for (const Column& c : t.Columns) {
    if (c.Unit) return c.Unit;
  }
  return fallback;
}

namespace {

// One cell of a length written again: its own unit suffix kept ("12.7mm"),
// else in its column's unit, else in inches with a suffix.
std::string LengthCell(std::string_view old, std::optional<LengthUnit> columnUnit, double inches) {
  std::size_t digitsEnd = old.size();
  while (digitsEnd > 0 && std::isalpha(static_cast<unsigned char>(old[digitsEnd - 1])) != 0) {
    --digitsEnd;
  }
  const std::string_view suffix = old.substr(digitsEnd);
  if (!suffix.empty()) {
    if (const auto own = ParseUnitName(suffix)) {
      return Fixed(FromInches(inches, *own), DecimalsOf(*own)) + std::string(suffix);
    }
  }
  if (columnUnit && suffix.empty()) {
    return Fixed(FromInches(inches, *columnUnit), DecimalsOf(*columnUnit));
  }
  return Fixed(inches, DecimalsOf(LengthUnit::Inches)) + "in";
}

std::string BandLine(const YagiDesign& d) {
  return "# band_mhz: " + Fixed(d.FreqLow, 3) + ", " + Fixed(d.FreqHigh, 3);
}

// The key of a "# key: value" line, lower case; empty for any other line.
std::string NoteKey(std::string_view line) {
  line = TrimBlanks(line);
  if (line.empty() || line.front() != '#') return {};
  const std::string_view body = line.substr(1);
  const std::size_t colon = body.find(':');
  if (colon == std::string_view::npos) return {};
  return LowerAscii(TrimBlanks(body.substr(0, colon)));
}

}  // namespace

std::optional<std::string> RewriteCsvTable(std::string_view original,
                                           const CsvImportOptions& options, const YagiDesign& d) {
  ScannedTable t;
  ColumnPlan plan;
  std::vector<std::string> notes;
  if (ScanTable(original, t, notes) || PlanColumns(t, plan)) return std::nullopt;
  CsvImportOptions again = options;
  again.Precision = ImportPrecision::OwnFile;
  const ImportOutcome read = ImportCsvTable(original, again);
  if (read.Error) return std::nullopt;
  const YagiDesign& before = read.Design;
  if (d.Numel != before.Numel) return std::nullopt;
  int tubeColumns = 0;
  while (tubeColumns < kMaxSegments && plan.Find(ColumnKind::Dia, tubeColumns + 1) >= 0) {
    ++tubeColumns;
  }
  for (int k = 1; k <= d.Numel; ++k) {
    if (d.MaxSeg(k) < 1 || d.MaxSeg(k) > (plan.Tubes ? tubeColumns : 1)) return std::nullopt;
  }
  const std::optional<LengthUnit> tableUnit = t.Unit ? t.Unit : options.Unit;
  const auto unitOf = [&](std::size_t column) {
    return t.Columns[column].Unit ? t.Columns[column].Unit : tableUnit;
  };

  // The positions as the table gives them, in inches; a spacing that is
  // unchanged keeps the table's own difference, so that a row after an
  // edit moves by exactly the change.
  std::vector<double> newPos(static_cast<std::size_t>(d.Numel) + 1, 0.0);
  std::vector<bool> posKept(static_cast<std::size_t>(d.Numel) + 1, true);
  if (plan.Pos >= 0) {
    std::vector<double> oldPos(newPos.size(), 0.0);
    for (int k = 1; k <= d.Numel; ++k) {
      const Row& row = t.Rows[static_cast<std::size_t>(k - 1)];
      const RowReader reader{plan, row, k, tableUnit};
      std::optional<ImportError> error;
      oldPos[static_cast<std::size_t>(k)] = reader.Length(plan.Pos, error).value_or(0.0);
    }
    newPos[1] = oldPos[1];
    for (int k = 2; k <= d.Numel; ++k) {
      const auto i = static_cast<std::size_t>(k);
      const bool same = d.ElSpace(k - 1) == before.ElSpace(k - 1);
      newPos[i] = newPos[i - 1] + (same ? oldPos[i] - oldPos[i - 1] : d.ElSpace(k - 1));
      posKept[i] = posKept[i - 1] && same;
    }
  }

  const std::string eol = original.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
  std::string text;
  const std::vector<std::string_view> lines = SplitLines(original);
  std::size_t nextRow = 0;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const int lineNo = static_cast<int>(n) + 1;
    if (lineNo == t.HeaderLine) {
      // What the table left to its reader's options goes in, so that the
      // text alone reads back as the design.
      if (!t.Label && !TrimBlanks(d.Label).empty()) {
        text += "# label: " + SafeText(TrimBlanks(d.Label)) + eol;
      }
      if (!t.Band) text += BandLine(d) + eol;
      if (!t.Driven) text += "# driven: " + std::to_string(d.Driven) + eol;
      bool bare = false;
      for (const Column& c : t.Columns) bare = bare || (c.Kind != ColumnKind::Element && !c.Unit);
      if (!t.Unit && bare && options.Unit) {
        text += "# units: " + std::string(UnitName(*options.Unit)) + eol;
      }
    }
    const std::string key = NoteKey(lines[n]);
    if (key == "label" && TrimBlanks(d.Label) != TrimBlanks(before.Label)) {
      text += "# label: " + SafeText(TrimBlanks(d.Label)) + eol;
      continue;
    }
    if ((key == "band_mhz" || key == "freq_mhz") &&
        (d.FreqLow != before.FreqLow || d.FreqHigh != before.FreqHigh)) {
      text += BandLine(d) + eol;
      continue;
    }
    if (key == "driven" && d.Driven != before.Driven) {
      text += "# driven: " + std::to_string(d.Driven) + eol;
      continue;
    }
    if (nextRow >= t.Rows.size() || t.Rows[nextRow].Line != lineNo) {
      text += std::string(lines[n]) + eol;
      continue;
    }
    const Row& row = t.Rows[nextRow++];
    const int k = static_cast<int>(nextRow);
    std::vector<std::string> cells(row.Cells.begin(), row.Cells.end());
    cells.resize(std::max(cells.size(), t.Columns.size()));
    bool changed = false;
    const auto put = [&](std::size_t column, float now, float was, double inches) {
      if (now == was) return;
      cells[column] = LengthCell(cells[column], unitOf(column), inches);
      changed = true;
    };
    for (std::size_t c = 0; c < t.Columns.size(); ++c) {
      const Column& col = t.Columns[c];
      const int j = col.Tube;
      switch (col.Kind) {
        case ColumnKind::Element:
          break;
        case ColumnKind::Pos:
          if (!posKept[static_cast<std::size_t>(k)]) {
            cells[c] = LengthCell(cells[c], unitOf(c), newPos[static_cast<std::size_t>(k)]);
            changed = true;
          }
          break;
        case ColumnKind::Space:
          if (k < d.Numel) put(c, d.ElSpace(k), before.ElSpace(k), d.ElSpace(k));
          break;
        case ColumnKind::Dia:
        case ColumnKind::Len: {
          const bool dia = col.Kind == ColumnKind::Dia;
          if (j > d.MaxSeg(k)) {
            changed = changed || !cells[c].empty();
            cells[c].clear();
            break;
          }
          const TaperSegment now = d.Seg(k, j);
          const TaperSegment was = j <= before.MaxSeg(k) ? before.Seg(k, j) : TaperSegment{};
          if (dia) {
            put(c, now.SegDia, was.SegDia, now.SegDia);
          } else {
            put(c, now.SegLen, was.SegLen, now.SegLen);
          }
          break;
        }
        case ColumnKind::Length:
          put(c, d.Seg(k, 1).SegLen, before.Seg(k, 1).SegLen, 2.0 * d.Seg(k, 1).SegLen);
          break;
        case ColumnKind::WholeDia:
          put(c, d.Seg(k, 1).SegDia, before.Seg(k, 1).SegDia, d.Seg(k, 1).SegDia);
          break;
      }
    }
    if (!changed) {
      text += std::string(lines[n]) + eol;
      continue;
    }
    while (!cells.empty() && cells.back().empty() && cells.size() > t.Columns.size()) {
      cells.pop_back();
    }
    std::string line;
    for (std::size_t c = 0; c < cells.size(); ++c) {
      if (c > 0) line += ',';
      line += cells[c];
    }
    text += line + eol;
  }
  return text;
}

}  // namespace yagi
