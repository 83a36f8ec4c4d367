/*
 * Turns the result of a tolerance study into a text page, a CSV table or a JSON object.
 * WriteTolerance picks one of three writers, and each walks the same result in the same order:
 * nominal figures, sensitivities, then the drawn antennas. The nominal points are the common
 * index: entry p of a cut's changes, of the percentiles and of the shares belongs to nominal point
 * p, so those lists must keep its order and length. Column names and JSON keys come from one table
 * of figures, matched to the values by position.
 */
#include "reports/tolerance_report.h"

#include <cmath>
#include <string>
#include <vector>

#include "numbers/csv_field.h"
#include "numbers/number_format.h"
#include "numbers/safe_text.h"
#include "reports/length_text.h"

namespace yagi {

namespace {

// Headings and values share this width, which is what keeps the columns of the text tables under
// each other.
constexpr std::size_t kWidth = 10;

// Per figure: its heading, unit and JSON key stem, in ToleranceFigure order.
struct FigureName {
  const char* Head;
  const char* Unit;
  const char* Key;
};
// The values carry no names of their own, so the order here decides which heading and key each one
// gets; swapping two entries would mislabel figures without any error. An entry too few would
// leave null pointers, which FigureHeads would then turn into strings.
constexpr FigureName kFigures[kToleranceFigures] = {
    {"Gain", "dBi", "gain_dbi"}, {"F/B", "dB", "fb_db"}, {"F/R", "dB", "fr_db"},
    {"R", "ohm", "r_ohm"},       {"X", "ohm", "x_ohm"},  {"SWR", "", "swr"}};

// An infinite or NaN figure becomes a dash so that the column stays filled; the CSV leaves such a
// field empty instead.
std::string Cell(double v) { return std::isfinite(v) ? Fixed(v, kFigureDecimals) : "-"; }

std::string Length(double inches, LengthUnit unit) {
  return LengthFigure(inches, unit) + " " + std::string(UnitName(unit));
}

std::string DrawWords(ToleranceDraw d) {
  return d == ToleranceDraw::Uniform
             ? "uniform within the tolerance"
             : "normal, the tolerance two standard deviations, cut off at it";
}

// Only the targets that were given appear. With 20 and 1.5 the words are "F/B >= 20.0 dB and SWR
// <= 1.50"; with the SWR alone the joining " and " drops out, because t is still empty.
std::string TargetsWords(const ToleranceHead& h) {
  std::string t;
  if (h.MinFrontBack) t += "F/B >= " + Fixed(*h.MinFrontBack, 1) + " dB";
  if (h.MaxSwr) t += std::string(t.empty() ? "" : " and ") + "SWR <= " + Fixed(*h.MaxSwr, 2);
  return t.empty() ? "no targets given (every analysed antenna counts)" : t;
}

// Takes a fraction, not a percentage: 0.875 gives "87.5 %".
std::string Percent(double share) { return Fixed(100.0 * share, 1) + " %"; }

void WriteRow(std::ostream& out, const std::string& lead, const FigureValues& v) {
  out << lead;
  for (double x : v) out << TableCell(Cell(x), kWidth);
  out << '\n';
}

// The suffix goes inside the cell, before padding, so "Gain/mm" takes the same width as "Gain".
std::string FigureHeads(const char* suffix) {
  std::string heads;
  for (const FigureName& f : kFigures) heads += TableCell(std::string(f.Head) + suffix, kWidth);
  return heads;
}

// The nominal table is always written; the sensitivity and built-antenna sections appear only when
// the result has them.
void WriteText(std::ostream& out, const ToleranceHead& h, const ToleranceResult& r) {
  const TableHead& t = h.Table;
  const LengthUnit u = t.Unit;
  WriteSafeText(out, t.Label);
  out << "\nFile ";
  WriteSafeText(out, t.FileName);
  out << ", band " << Fixed(t.BandLowMhz, 3) << " to " << Fixed(t.BandHighMhz, 3) << " MHz\n"
      << ModelLine(t.Model) << "\nSWR on a " << Fixed(t.Z0Ohm, 1) << " ohm line\n";
  out << "Tolerances: element lengths +-" << Length(h.Spread.LengthInches, u) << ", spacings +-"
      << Length(h.Spread.SpacingInches, u) << ", tube diameters +-"
      << Length(h.Spread.DiameterInches, u) << "; each cut " << DrawWords(h.Spread.Draw) << "\n";
  // This count bounds the loops below that index PerMm, Percentiles and ShareMeetingAt, so each of
  // those needs at least as many entries as Nominal.
  const std::size_t points = r.Nominal.size();

  out << "\nNominal\n" << TableCell("Freq", kWidth) << FigureHeads("") << '\n';
  for (const PointFigures& p : r.Nominal) {
    WriteRow(out, TableCell(Fixed(p.FreqMhz, 4), kWidth), ValuesOf(p));
  }

  if (!r.Sensitivities.empty()) {
    out << "\nSensitivity: the change per mm, from a symmetric difference of +-"
        << Length(h.StepInches, u) << "; critical cuts (*) first: their tolerance moves a "
        << "figure by 0.1 dB of gain, 1 dB of F/B or F/R, or 0.1 of SWR\n";
    out << "   cut                   " << TableCell("Freq", kWidth) << FigureHeads("/mm") << '\n';
    for (const Sensitivity& s : r.Sensitivities) {
      for (std::size_t p = 0; p < points; ++p) {
        // Only a cut's first row names it and carries the mark; its rows for further frequencies
        // start blank, so the table reads in groups.
        std::string lead = p == 0 ? (s.Critical ? " * " : "   ") + CutName(s) : "";
        // Brings every lead to the width of the "cut" heading: " * element 3 length" has 19
        // characters and gets 6 blanks. A lead longer than 25 would be cut off, not pushed out.
        lead.resize(25, ' ');
        WriteRow(out, lead + TableCell(Fixed(r.Nominal[p].FreqMhz, 4), kWidth), s.PerMm[p]);
      }
    }
  }

  // With nothing drawn there are no percentiles to index and no share to state, so the whole
  // section is left out.
  if (r.Samples > 0) {
    out << "\nBuilt antennas: " << r.Samples << " drawn, seed " << h.Seed << ", "
        << r.SamplesRefused << " refused by the model; percentiles 5, 50 and 95 %\n";
    // The five blanks stand over the percentile labels, which are five characters each.
    out << TableCell("Freq", kWidth) << "     " << FigureHeads("") << '\n';
    const char* names[] = {"  5 %", " 50 %", " 95 %"};
    for (std::size_t p = 0; p < points; ++p) {
      const PercentileSet& set = r.Percentiles[p];
      const FigureValues* rows[] = {&set.P5, &set.P50, &set.P95};
      for (int k = 0; k < 3; ++k) {
        // The frequency heads the first of its three lines; the empty cell on the other two still
        // takes up the full column.
        const std::string freq = k == 0 ? Fixed(r.Nominal[p].FreqMhz, 4) : "";
        WriteRow(out, TableCell(freq, kWidth) + names[k], *rows[k]);
      }
    }
    out << "\nMeeting " << TargetsWords(h) << ": " << Percent(r.ShareMeeting)
        << " at every point (";
    for (std::size_t p = 0; p < points; ++p) {
      out << (p == 0 ? "" : ", ") << Percent(r.ShareMeetingAt[p]) << " at "
          << Fixed(r.Nominal[p].FreqMhz, 3) << " MHz";
    }
    out << ")\n";
  }
}

// A figure that is not finite becomes an empty field, so a numeric column never holds a word or a
// dash.
std::vector<std::string> CsvFigures(const FigureValues& v) {
  std::vector<std::string> cells;
  for (double x : v) cells.push_back(std::isfinite(x) ? Fixed(x, kFigureDecimals) : "");
  return cells;
}

// Gets no head, so the tolerances, seed and targets are not in the table.
void WriteCsv(std::ostream& out, const ToleranceResult& r) {
  out << "section,cut,freq_mhz";
  for (const FigureName& f : kFigures) out << ',' << f.Key;
  out << ",critical,share_meeting\n";
  // Builds each data row with the full set of columns. A null v stands for a row without figures
  // and yields kToleranceFigures empty strings, which keeps critical and share_meeting in their
  // places.
  const auto row = [&](const std::string& section, const std::string& cut, const std::string& freq,
                       const FigureValues* v, const std::string& critical,
                       const std::string& share) {
    std::vector<std::string> cells{section, cut, freq};
    const std::vector<std::string> figures =
        v != nullptr ? CsvFigures(*v) : std::vector<std::string>(kToleranceFigures);
    cells.insert(cells.end(), figures.begin(), figures.end());
    cells.push_back(critical);
    cells.push_back(share);
    out << CsvLine(cells);
  };
  const std::size_t points = r.Nominal.size();
  for (const PointFigures& p : r.Nominal) {
    const FigureValues v = ValuesOf(p);
    row("nominal", "", Fixed(p.FreqMhz, 4), &v, "", "");
  }
  for (const Sensitivity& s : r.Sensitivities) {
    for (std::size_t p = 0; p < points; ++p) {
      row("per_mm", CutName(s), Fixed(r.Nominal[p].FreqMhz, 4), &s.PerMm[p],
          s.Critical ? "yes" : "no", "");
    }
  }
  // Stops before the share rows too: a share written without any draws would read as a measured
  // one.
  if (r.Samples == 0) return;
  const char* names[] = {"p5", "p50", "p95"};
  for (std::size_t p = 0; p < points; ++p) {
    const PercentileSet& set = r.Percentiles[p];
    const FigureValues* rows[] = {&set.P5, &set.P50, &set.P95};
    for (int k = 0; k < 3; ++k) row(names[k], "", Fixed(r.Nominal[p].FreqMhz, 4), rows[k], "", "");
  }
  for (std::size_t p = 0; p < points; ++p) {
    row("share", "", Fixed(r.Nominal[p].FreqMhz, 4), nullptr, "", Fixed(r.ShareMeetingAt[p], 4));
  }
  row("share", "", "", nullptr, "", Fixed(r.ShareMeeting, 4));
}

// The suffix tells a figure from its rate of change: "gain_dbi" for a value, "gain_dbi_per_mm" for
// a sensitivity.
ReportJson FiguresJson(const FigureValues& v, const char* suffix) {
  ReportJson j = ReportJson::object();
  for (int f = 0; f < kToleranceFigures; ++f) {
    j[std::string(kFigures[f].Key) + suffix] = JsonNumber(v[f]);
  }
  return j;
}

// Unlike the text, this keeps the same top-level keys whatever was run; an absent section shows as
// an empty array or a null.
void WriteJson(std::ostream& out, const ToleranceHead& h, const ToleranceResult& r) {
  const TableHead& t = h.Table;
  const LengthUnit u = t.Unit;
  ReportJson j = ReportJson::object();
  j["command"] = "tolerance";
  j["file"] = t.FileName;
  j["label"] = t.Label;
  j["band_low_mhz"] = JsonNumber(t.BandLowMhz, 3);
  j["band_high_mhz"] = JsonNumber(t.BandHighMhz, 3);
  j["model"] = std::string(ModelName(t.Model.Kind));
  j["z0_ohm"] = JsonNumber(t.Z0Ohm, 1);
  // Each key and its value are given the same unit u; changing one without the other would label a
  // length wrongly.
  ReportJson tol = ReportJson::object();
  tol[LengthKey("length_", u)] = LengthJson(h.Spread.LengthInches, u);
  tol[LengthKey("spacing_", u)] = LengthJson(h.Spread.SpacingInches, u);
  tol[LengthKey("diameter_", u)] = LengthJson(h.Spread.DiameterInches, u);
  tol["draw"] = h.Spread.Draw == ToleranceDraw::Uniform ? "uniform" : "normal";
  j["tolerance"] = tol;
  j[LengthKey("step_", u)] = LengthJson(h.StepInches, u);
  j["seed"] = h.Seed;
  j["min_fb_db"] = JsonNumber(h.MinFrontBack);
  j["max_swr"] = JsonNumber(h.MaxSwr);
  ReportJson nominal = ReportJson::array();
  for (const PointFigures& p : r.Nominal) {
    ReportJson point = ReportJson::object();
    point["freq_mhz"] = JsonNumber(p.FreqMhz);
    point.update(FiguresJson(ValuesOf(p), ""));
    nominal.push_back(point);
  }
  j["nominal"] = nominal;
  ReportJson sens = ReportJson::array();
  for (const Sensitivity& s : r.Sensitivities) {
    ReportJson c = ReportJson::object();
    c["cut"] = s.What == ToleranceParameter::Length ? "length" : "spacing";
    // The key follows the kind of cut: a length gives "element": 3, a spacing gives "spacing": 2,
    // meaning the gap between elements 2 and 3.
    c[s.What == ToleranceParameter::Length ? "element" : "spacing"] = s.Index;
    c["critical"] = s.Critical;
    c["score"] = JsonNumber(s.Score);
    ReportJson per = ReportJson::array();
    // Runs over the cut's own list but reads the frequency from Nominal, so PerMm must not be the
    // longer of the two.
    for (std::size_t p = 0; p < s.PerMm.size(); ++p) {
      ReportJson point = ReportJson::object();
      point["freq_mhz"] = JsonNumber(r.Nominal[p].FreqMhz);
      point.update(FiguresJson(s.PerMm[p], "_per_mm"));
      per.push_back(point);
    }
    c["points"] = per;
    sens.push_back(c);
  }
  j["sensitivities"] = sens;
  j["samples"] = r.Samples;
  j["samples_refused"] = r.SamplesRefused;
  ReportJson pct = ReportJson::array();
  for (std::size_t p = 0; p < r.Percentiles.size(); ++p) {
    ReportJson point = ReportJson::object();
    point["freq_mhz"] = JsonNumber(r.Nominal[p].FreqMhz);
    point["p5"] = FiguresJson(r.Percentiles[p].P5, "");
    point["p50"] = FiguresJson(r.Percentiles[p].P50, "");
    point["p95"] = FiguresJson(r.Percentiles[p].P95, "");
    point["share_meeting"] = JsonNumber(r.ShareMeetingAt[p]);
    pct.push_back(point);
  }
  j["percentiles"] = pct;
  // Null, not 0, when nothing was drawn: 0 would say that every drawn antenna missed the targets.
  j["share_meeting"] = r.Samples > 0 ? JsonNumber(r.ShareMeeting) : ReportJson();
  out << JsonText(j) << '\n';
}

}  // namespace

// A spacing is numbered by the first of its two elements. The text and CSV use these words; the
// JSON gives kind and number separately.
std::string CutName(const Sensitivity& s) {
  if (s.What == ToleranceParameter::Length) return "element " + std::to_string(s.Index) + " length";
  return "spacing " + std::to_string(s.Index) + "-" + std::to_string(s.Index + 1);
}

void WriteTolerance(std::ostream& out, ReportFormat format, const ToleranceHead& head,
                    const ToleranceResult& result) {
  // There is no default case: a format added to the enum writes nothing until it gets its own case
  // here.
  switch (format) {
    case ReportFormat::Text:
      WriteText(out, head, result);
      return;
    case ReportFormat::Csv:
      WriteCsv(out, result);
      return;
    case ReportFormat::Json:
      WriteJson(out, head, result);
      return;
  }
}

}  // namespace yagi
