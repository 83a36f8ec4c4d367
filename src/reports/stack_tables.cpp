#include "reports/stack_tables.h"

#include <string>

#include "numbers/csv_field.h"
#include "numbers/light_speed.h"
#include "numbers/number_format.h"
#include "numbers/safe_text.h"
#include "reports/refusal_words.h"
#include "results/beam_figures.h"

namespace yagi {

namespace {

using Json = ReportJson;

constexpr int kOhmDecimals = 2;
constexpr int kMetreDecimals = 3;

double Wavelengths(const StackFigures& s) { return s.SpacingM * s.FreqMhz / kLightSpeedMMhz; }

// An optional figure: its digits, or `none` where the pattern has none.
std::string Maybe(const std::optional<double>& v, int decimals, const std::string& none) {
  return v ? Fixed(*v, decimals) : none;
}

constexpr const char* kCombiner =
    "fed in phase at equal voltages (an ideal combiner of equal lines); the gain over the power "
    "all the feeds take";
constexpr const char* kMultiplied =
    "Mult: one beam's pattern times the array factor of two points, its directivity over the "
    "sphere (no coupling)";

std::string RuleWords(const StackReport& r) {
  return "Rule of thumb D = lambda / (2 sin(BW/2)), BW the beam's -3 dB H-plane beamwidth " +
         Fixed(*r.BeamwidthDeg, 1) + " deg: " + Fixed(*r.RuleOfThumbM, kMetreDecimals) + " m";
}

void WriteText(std::ostream& out, const StackReport& r) {
  WriteSafeText(out, r.Table.Label);
  out << "\nFile ";
  WriteSafeText(out, r.Table.FileName);
  out << ", band " << Fixed(r.Table.BandLowMhz, 3) << " to " << Fixed(r.Table.BandHighMhz, 3)
      << " MHz\n";
  out << ModelLine(r.Table.Model) << '\n';
  if (r.Beams == 1) {
    out << "The beam alone in free space, as a stack of one\n";
  } else {
    out << r.Beams << " beams one above the other in free space, solved as one structure, "
        << kCombiner << "\n";
  }
  out << kMultiplied << "\n\n";
  const char* heads[] = {"Freq", "Spacing", "Spacing", "Gain", "Gain",     "F/B",
                         "F/Sh", "F/Sv",    "BW H",    "R1",   "X1",       "R2",
                         "X2",   "Single",  "R",       "X",    "Stacking", "Mult"};
  const char* units[] = {"MHz", "m",   "wl",  "dBi", "dBd", "dB",  "dB",  "dB", "deg",
                         "ohm", "ohm", "ohm", "ohm", "dBi", "ohm", "ohm", "dB", "dBi"};
  std::string hl;
  std::string ul;
  for (std::size_t i = 0; i < std::size(heads); ++i) {
    hl += TableCell(heads[i], 9);
    ul += TableCell(units[i], 9);
  }
  out << hl << '\n' << ul << '\n';
  for (const StackFigures& s : r.Rows) {
    const double gain = s.Stack.ForwardGain;
    std::string line =
        TableCell(Fixed(s.FreqMhz, 3), 9) + TableCell(Fixed(s.SpacingM, kMetreDecimals), 9) +
        TableCell(Fixed(Wavelengths(s), 3), 9) + TableCell(Fixed(gain, 2), 9) +
        TableCell(Fixed(GainDbd(gain), 2), 9) + TableCell(Fixed(s.Stack.FrontBack, 2), 9) +
        TableCell(Maybe(s.Stack.SidelobeH, 2, "-"), 9) +
        TableCell(Maybe(s.Stack.SidelobeV, 2, "-"), 9) +
        TableCell(Maybe(s.Stack.BeamwidthH, 1, "-"), 9);
    for (std::size_t b = 0; b < 2; ++b) {
      line += b < s.Feeds.size() ? TableCell(Fixed(s.Feeds[b].R, kOhmDecimals), 9) +
                                       TableCell(Fixed(s.Feeds[b].X, kOhmDecimals), 9)
                                 : TableCell("-", 9) + TableCell("-", 9);
    }
    line += TableCell(Fixed(s.Single.ForwardGain, 2), 9) +
            TableCell(Fixed(s.Single.FeedR, kOhmDecimals), 9) +
            TableCell(Fixed(s.Single.FeedX, kOhmDecimals), 9) +
            TableCell(Fixed(s.StackingGainDb, 2), 9) + TableCell(Fixed(s.MultipliedGainDb, 2), 9);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out << line << '\n';
  }
  if (r.Study && !r.Rows.empty()) {
    const StackFigures& best = r.Rows[r.Best];
    out << "\nHighest gain " << Fixed(best.Stack.ForwardGain, 2) << " dBi at "
        << Fixed(best.SpacingM, kMetreDecimals) << " m (" << Fixed(Wavelengths(best), 3) << " wl)";
    // A highest at either end of the spacings studied is no maximum found:
    // the gain may go on rising beyond it.
    const bool atEdge = r.Rows.size() > 1 && (r.Best == 0 || r.Best + 1 == r.Rows.size());
    if (atEdge) out << ", at the end of the spacings studied: the highest may lie beyond it";
    out << '\n';
    if (r.RuleOfThumbM) out << RuleWords(r) << '\n';
  }
  if (r.Refused) {
    out << "Refused at " << Fixed(r.RefusedAtMhz, 4) << " MHz, spacing "
        << Fixed(r.RefusedAtM, kMetreDecimals) << " m: " << ModelRefusalWords(*r.Refused) << '\n';
  }
}

void WriteCsv(std::ostream& out, const StackReport& r) {
  out << "freq_mhz,spacing_m,spacing_wl,gain_dbi,gain_dbd,fb_db,fsh_db,fsv_db,beamwidth_e_deg,"
         "beamwidth_h_deg,feed1_r,feed1_x,feed2_r,feed2_x,single_gain_dbi,single_r,single_x,"
         "stacking_gain_db,multiplied_gain_dbi,best,model\n";
  for (std::size_t i = 0; i < r.Rows.size(); ++i) {
    const StackFigures& s = r.Rows[i];
    const double gain = s.Stack.ForwardGain;
    std::vector<std::string> f = {Fixed(s.FreqMhz, 4),
                                  Fixed(s.SpacingM, 4),
                                  Fixed(Wavelengths(s), 4),
                                  Fixed(gain, 4),
                                  Fixed(GainDbd(gain), 4),
                                  Fixed(s.Stack.FrontBack, 4),
                                  Maybe(s.Stack.SidelobeH, 4, ""),
                                  Maybe(s.Stack.SidelobeV, 4, ""),
                                  Maybe(s.Stack.BeamwidthE, 2, ""),
                                  Maybe(s.Stack.BeamwidthH, 2, "")};
    for (std::size_t b = 0; b < 2; ++b) {
      f.push_back(b < s.Feeds.size() ? Fixed(s.Feeds[b].R, 4) : "");
      f.push_back(b < s.Feeds.size() ? Fixed(s.Feeds[b].X, 4) : "");
    }
    f.push_back(Fixed(s.Single.ForwardGain, 4));
    f.push_back(Fixed(s.Single.FeedR, 4));
    f.push_back(Fixed(s.Single.FeedX, 4));
    f.push_back(Fixed(s.StackingGainDb, 4));
    f.push_back(Fixed(s.MultipliedGainDb, 4));
    f.push_back(r.Study && i == r.Best ? "1" : "0");
    f.emplace_back(ModelName(r.Table.Model.Kind));
    out << CsvLine(f);
  }
}

void WriteJson(std::ostream& out, const StackReport& r) {
  Json j;
  j["command"] = "stack";
  j["file"] = r.Table.FileName;
  j["label"] = r.Table.Label;
  j["band_low_mhz"] = JsonNumber(r.Table.BandLowMhz);
  j["band_high_mhz"] = JsonNumber(r.Table.BandHighMhz);
  j["model"] = ModelName(r.Table.Model.Kind);
  j["layout"] = r.Beams == 1 ? "1" : "2v";
  j["combiner"] = "equal voltages";
  Json rows = Json::array();
  for (const StackFigures& s : r.Rows) {
    const double gain = s.Stack.ForwardGain;
    Json feeds = Json::array();
    for (const StackFigures::Feed& f : s.Feeds) {
      feeds.push_back({{"r", JsonNumber(f.R)}, {"x", JsonNumber(f.X)}});
    }
    rows.push_back({{"freq_mhz", JsonNumber(s.FreqMhz)},
                    {"spacing_m", JsonNumber(s.SpacingM)},
                    {"spacing_wl", JsonNumber(Wavelengths(s))},
                    {"gain_dbi", JsonNumber(gain)},
                    {"gain_dbd", JsonNumber(GainDbd(gain))},
                    {"fb_db", JsonNumber(s.Stack.FrontBack)},
                    {"fsh_db", JsonNumber(s.Stack.SidelobeH)},
                    {"fsv_db", JsonNumber(s.Stack.SidelobeV)},
                    {"beamwidth_e_deg", JsonNumber(s.Stack.BeamwidthE)},
                    {"beamwidth_h_deg", JsonNumber(s.Stack.BeamwidthH)},
                    {"feeds", std::move(feeds)},
                    {"single",
                     {{"gain_dbi", JsonNumber(s.Single.ForwardGain)},
                      {"r", JsonNumber(s.Single.FeedR)},
                      {"x", JsonNumber(s.Single.FeedX)}}},
                    {"stacking_gain_db", JsonNumber(s.StackingGainDb)},
                    {"multiplied_gain_dbi", JsonNumber(s.MultipliedGainDb)}});
  }
  j["points"] = std::move(rows);
  if (r.Study && !r.Rows.empty()) {
    j["best_spacing_m"] = JsonNumber(r.Rows[r.Best].SpacingM);
    j["rule_of_thumb_m"] = JsonNumber(r.RuleOfThumbM);
    j["rule_beamwidth_deg"] = JsonNumber(r.BeamwidthDeg);
  }
  if (r.Refused) {
    j["refusal"] = {{"freq_mhz", JsonNumber(r.RefusedAtMhz)},
                    {"spacing_m", JsonNumber(r.RefusedAtM)},
                    {"reason", ModelRefusalWords(*r.Refused)}};
  } else {
    j["refusal"] = nullptr;
  }
  out << JsonText(j) << '\n';
}

}  // namespace

void WriteStack(std::ostream& out, ReportFormat format, const StackReport& report) {
  switch (format) {
    case ReportFormat::Text:
      WriteText(out, report);
      break;
    case ReportFormat::Csv:
      WriteCsv(out, report);
      break;
    case ReportFormat::Json:
      WriteJson(out, report);
      break;
  }
}

}  // namespace yagi
