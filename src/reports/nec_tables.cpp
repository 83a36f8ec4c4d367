#include "reports/nec_tables.h"

#include <vector>

#include "numbers/csv_field.h"
#include "numbers/number_format.h"
#include "numbers/safe_text.h"
#include "reports/refusal_words.h"
#include "results/beam_figures.h"

namespace yagi {

namespace {

using Json = ReportJson;

struct Figure {
  std::optional<double> Model, Nec;
  std::optional<double> Diff() const {
    if (!Model || !Nec) return std::nullopt;
    return *Model - *Nec;
  }
};

std::vector<Figure> FiguresOfRow(const NecCompareRow& r) {
  std::vector<Figure> f(4);
  if (r.Model) {
    f[0].Model = r.Model->ForwardGain;
    f[1].Model = r.Model->FrontBack;
    f[2].Model = r.Model->FeedR;
    f[3].Model = r.Model->FeedX;
  }
  f[0].Nec = r.Nec.ForwardGain;
  f[1].Nec = r.Nec.FrontBack;
  f[2].Nec = r.Nec.FeedR;
  f[3].Nec = r.Nec.FeedX;
  // Over ground: the take-off angle too; the gain is the gain there and
  // the F/B the one at its elevation, on both sides.
  if (r.Nec.TakeOffDeg) {
    f.push_back({r.Model ? r.Model->TakeOffDeg : std::nullopt, r.Nec.TakeOffDeg});
  }
  return f;
}

// The two gains in dBd (over a half-wave dipole's 2.15 dBi), for CSV and
// JSON: the text keeps dBi alone, its table already some twenty columns
// wide, and the difference is the same in either unit.
Figure GainsInDbd(const NecCompareRow& r) {
  Figure f;
  if (r.Model) f.Model = GainDbd(r.Model->ForwardGain);
  f.Nec = GainDbd(r.Nec.ForwardGain);
  return f;
}

// The CSV and JSON keys, model, NEC-2 and difference of each figure.
constexpr const char* kKeys[5][3] = {{"gain_dbi", "nec_gain_dbi", "gain_diff_db"},
                                     {"fb_db", "nec_fb_db", "fb_diff_db"},
                                     {"r_ohm", "nec_r_ohm", "r_diff_ohm"},
                                     {"x_ohm", "nec_x_ohm", "x_diff_ohm"},
                                     {"take_off_deg", "nec_take_off_deg", "take_off_diff_deg"}};
// Keys in use: the take-off angle's only over ground.
std::size_t KeyCount(const TableHead& h) { return h.Model.Ground ? 5 : 4; }

// NEC-2 at its finer segmentation: the keys, and its figures in row i, in
// the order of kKeys.
constexpr const char* kFineKeys[5] = {"nec_fine_gain_dbi", "nec_fine_fb_db", "nec_fine_r_ohm",
                                      "nec_fine_x_ohm", "nec_fine_take_off_deg"};

std::vector<std::optional<double>> FineFigures(const NecComparison& c, std::size_t i) {
  const NecFigures& n = c.Finer->Rows[i];
  std::vector<std::optional<double>> f = {n.ForwardGain, n.FrontBack, n.FeedR, n.FeedX};
  if (n.TakeOffDeg) f.push_back(*n.TakeOffDeg);
  return f;
}

void WriteText(std::ostream& out, const TableHead& h, const NecComparison& c) {
  WriteSafeText(out, h.Label);
  out << '\n' << "File ";
  WriteSafeText(out, h.FileName);
  out << ", band " << Fixed(h.BandLowMhz, 3) << " to " << Fixed(h.BandHighMhz, 3) << " MHz\n";
  out << ModelLine(h.Model) << '\n';
  out << "The model beside NEC-2 (nec2c): " << c.Segments << " segments, "
      << c.SegmentsPerWavelength << " per wavelength at " << Fixed(c.SegmentedAtMhz, 3)
      << " MHz; differences are the model's figure less NEC-2's\n";
  if (c.Stepped) out << SteppedTubesNote(c) << '\n';
  out << '\n';
  const char* heads[] = {"Freq", "Gain",  "NEC Gain", "Gain diff", "F/B",   "NEC F/B", "F/B diff",
                         "R",    "NEC R", "R diff",   "X",         "NEC X", "X diff"};
  const char* units[] = {"MHz", "dBi", "dBi", "dB",  "dB",  "dB", "dB",
                         "ohm", "ohm", "ohm", "ohm", "ohm", "ohm"};
  constexpr std::size_t kWidth = 10;
  const bool ground = h.Model.Ground.has_value();
  for (const char* t : heads) out << TableCell(t, kWidth);
  if (ground) {
    for (const char* t : {"Take-off", "NEC T-off", "T-off diff"}) out << TableCell(t, kWidth);
  }
  // NEC-2 at its finer segmentation, headed with its segments per wavelength.
  const std::string at = c.Finer ? "@" + std::to_string(c.Finer->SegmentsPerWavelength) : "";
  if (c.Finer) {
    for (const char* t : {"Gain", "F/B", "R", "X"}) out << TableCell(t + at, kWidth);
    if (ground) out << TableCell("T-off" + at, kWidth);
  }
  out << '\n';
  for (const char* t : units) out << TableCell(t, kWidth);
  if (ground) {
    for (int i = 0; i < 3; ++i) out << TableCell("deg", kWidth);
  }
  if (c.Finer) {
    for (const char* t : {"dBi", "dB", "ohm", "ohm"}) out << TableCell(t, kWidth);
    if (ground) out << TableCell("deg", kWidth);
  }
  out << '\n';
  for (std::size_t i = 0; i < c.Rows.size(); ++i) {
    const NecCompareRow& r = c.Rows[i];
    out << TableCell(Fixed(r.FreqMhz, kFigureDecimals), kWidth);
    for (const Figure& f : FiguresOfRow(r)) {
      for (const std::optional<double>& v : {f.Model, f.Nec, f.Diff()}) {
        const std::string cell = FigureCell(v);
        out << TableCell(cell.empty() ? "-" : cell, kWidth);
      }
    }
    if (c.Finer) {
      for (const std::optional<double>& v : FineFigures(c, i))
        out << TableCell(FigureCell(v), kWidth);
    }
    out << '\n';
  }
  if (c.Refused) {
    out << "The model refused " << Fixed(c.RefusedAtMhz, 4)
        << " MHz: " << ModelRefusalWords(*c.Refused) << '\n';
  }
}

void WriteCsv(std::ostream& out, const TableHead& h, const NecComparison& c) {
  out << "freq_mhz";
  for (std::size_t i = 0; i < KeyCount(h); ++i) {
    for (const char* k : kKeys[i]) out << ',' << k;
  }
  if (c.Finer) {
    for (std::size_t i = 0; i < KeyCount(h); ++i) out << ',' << kFineKeys[i];
  }
  out << ",gain_dbd,nec_gain_dbd,model\n";
  for (std::size_t i = 0; i < c.Rows.size(); ++i) {
    const NecCompareRow& r = c.Rows[i];
    CsvRecord row;
    row.Add(Fixed(r.FreqMhz, kFigureDecimals));
    for (const Figure& f : FiguresOfRow(r)) {
      row.Add(FigureCell(f.Model)).Add(FigureCell(f.Nec)).Add(FigureCell(f.Diff()));
    }
    if (c.Finer) {
      for (const std::optional<double>& v : FineFigures(c, i)) row.Add(FigureCell(v));
    }
    const Figure dbd = GainsInDbd(r);
    row.Add(FigureCell(dbd.Model)).Add(FigureCell(dbd.Nec));
    out << row.Add(ModelName(h.Model.Kind)).Line();
  }
}

void WriteJson(std::ostream& out, const TableHead& h, const NecComparison& c) {
  Json j;
  j["command"] = "nec";
  j["file"] = h.FileName;
  j["label"] = h.Label;
  j["band_low_mhz"] = JsonNumber(h.BandLowMhz);
  j["band_high_mhz"] = JsonNumber(h.BandHighMhz);
  j["model"] = ModelName(h.Model.Kind);
  if (h.Model.Ground) {
    j["ground"] = GroundName(*h.Model.Ground);
    j["height_m"] = JsonNumber(h.Model.Ground->HeightM, 3);
  }
  j["engine"] = kNecEngine;
  j["segments"] = c.Segments;
  j["segments_per_wavelength"] = c.SegmentsPerWavelength;
  j["segmented_at_mhz"] = JsonNumber(c.SegmentedAtMhz);
  j["stepped"] = c.Stepped;
  j["stepped_note"] = c.Stepped ? Json(SteppedTubesNote(c)) : Json(nullptr);
  if (c.Finer) {
    j["nec_fine"] = {{"segments", c.Finer->Segments},
                     {"segments_per_wavelength", c.Finer->SegmentsPerWavelength}};
  } else {
    j["nec_fine"] = nullptr;
  }
  Json points = Json::array();
  for (std::size_t q = 0; q < c.Rows.size(); ++q) {
    const NecCompareRow& r = c.Rows[q];
    Json p;
    p["freq_mhz"] = JsonNumber(r.FreqMhz);
    const std::vector<Figure> figures = FiguresOfRow(r);
    for (std::size_t i = 0; i < figures.size(); ++i) {
      p[kKeys[i][0]] = JsonNumber(figures[i].Model);
      p[kKeys[i][1]] = JsonNumber(figures[i].Nec);
      p[kKeys[i][2]] = JsonNumber(figures[i].Diff());
    }
    if (c.Finer) {
      const std::vector<std::optional<double>> fine = FineFigures(c, q);
      for (std::size_t i = 0; i < fine.size(); ++i) p[kFineKeys[i]] = JsonNumber(fine[i]);
    }
    const Figure dbd = GainsInDbd(r);
    p["gain_dbd"] = JsonNumber(dbd.Model);
    p["nec_gain_dbd"] = JsonNumber(dbd.Nec);
    points.push_back(std::move(p));
  }
  j["points"] = std::move(points);
  if (c.Refused) {
    j["refusal"] = {{"freq_mhz", JsonNumber(c.RefusedAtMhz)},
                    {"reason", ModelRefusalWords(*c.Refused)}};
  } else {
    j["refusal"] = nullptr;
  }
  out << JsonText(j) << '\n';
}

}  // namespace

std::string SteppedTubesNote(const NecComparison& c) {
  std::string at = std::to_string(c.SegmentsPerWavelength);
  if (c.Finer) {
    at += " and " + std::to_string(c.Finer->SegmentsPerWavelength) + " per wavelength side by side";
  } else {
    at += " per wavelength only, twice that passing its segment limit";
  }
  return "Stepped tubes: NEC-2's thin-wire model errs at a change of diameter and its figures "
         "drift with its segmentation (here at " +
         at +
         "); trust the model's figures, whose steps converge with its own segments (within "
         "0.5 ohm and 0.01 dB from its default to eight times it).";
}

void WriteComparison(std::ostream& out, ReportFormat format, const TableHead& head,
                     const NecComparison& c) {
  switch (format) {
    case ReportFormat::Text:
      WriteText(out, head, c);
      break;
    case ReportFormat::Csv:
      WriteCsv(out, head, c);
      break;
    case ReportFormat::Json:
      WriteJson(out, head, c);
      break;
  }
}

}  // namespace yagi
