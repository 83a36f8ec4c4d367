#include "reports/point_tables.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <vector>

#include "numbers/csv_field.h"
#include "numbers/light_speed.h"
#include "numbers/number_format.h"
#include "numbers/safe_text.h"
#include "reports/length_text.h"
#include "reports/refusal_words.h"
#include "results/beam_figures.h"

namespace yagi {

namespace {

using Json = ReportJson;

constexpr int kDecimals = kFigureDecimals;

// Rows of the pattern file: 1, 3, ..., 179 degrees from forward.
constexpr int kFirstRow = 1;
constexpr int kRowStep = 2;

Json Number(double value, int decimals = kDecimals) { return JsonNumber(value, decimals); }
Json Number(const std::optional<double>& value, int decimals = kDecimals) {
  return JsonNumber(value, decimals);
}
std::string Dump(const Json& j) { return JsonText(j); }
std::string Cell(const std::optional<double>& value, int decimals = kDecimals) {
  return FigureCell(value, decimals);
}

// ---- analyze and sweep -----------------------------------------------------

struct Column {
  std::string Head;
  std::string Unit;
};

// The network of a table's match, if it has one.
const MatchingNetwork* NetworkOf(const TableHead& head) {
  return head.Match != nullptr ? head.Match->Network.get() : nullptr;
}

// Without a match the JSON still holds its key, null, as it always has.
constexpr const char* kNoMatchKey = "gamma";

std::vector<std::string> Cells(const PointFigures& p, bool matched, bool ground = false,
                               bool lossy = false) {
  std::vector<std::string> c = {Cell(p.FreqMhz),
                                Cell(p.ForwardGain),
                                Cell(GainDbd(p.ForwardGain)),
                                Cell(p.FrontBack),
                                Cell(p.FrontRear),
                                Cell(p.FeedR),
                                Cell(p.FeedX),
                                Cell(p.Swr),
                                Cell(p.BeamwidthE, kDegreeDecimals),
                                Cell(p.BeamwidthH, kDegreeDecimals),
                                Cell(p.SidelobeH),
                                Cell(p.SidelobeV)};
  if (matched) c.push_back(p.SwrMatched ? Cell(*p.SwrMatched) : std::string());
  if (lossy) c.push_back(Cell(p.Efficiency));
  if (ground) c.push_back(Cell(p.TakeOffDeg, kDegreeDecimals));
  return c;
}

// Over ground: the ground's name (a custom ground's "EPS,SIGMA" one cell)
// and the boom's height, metres.
void AddGroundCells(CsvRecord& row, const ModelChoice& m) {
  row.Add(GroundName(*m.Ground)).Add(Fixed(m.Ground->HeightM, 3));
}

Json GroundJson(const GroundPlane& g) {
  Json j;
  j["name"] = GroundName(g);
  j["perfect"] = g.Kind == GroundKind::Perfect;
  if (g.Kind == GroundKind::Real) {
    j["permittivity"] = Number(g.Permittivity);
    j["conductivity_s_m"] = Number(g.ConductivitySm, 6);
  }
  if (std::isfinite(g.HeightM)) j["height_m"] = Number(g.HeightM, 3);
  return j;
}

void WritePointsCsv(std::ostream& out, const TableHead& head,
                    std::span<const PointFigures> points) {
  const MatchingNetwork* network = NetworkOf(head);
  const bool ground = head.Model.Ground.has_value();
  const bool lossy = head.Model.ConductivitySm > 0.0;
  out << PointsCsvHeader(network) << (lossy ? ",efficiency" : "")
      << (ground ? ",take_off_deg,ground,height_m" : "") << ",model\n";
  const std::string_view model = ModelName(head.Model.Kind);
  for (const PointFigures& p : points) {
    CsvRecord row;
    row.Add(Cells(p, network != nullptr, ground, lossy));
    if (ground) AddGroundCells(row, head.Model);
    out << row.Add(model).Line();
  }
}

// Where the match was designed, then its parts in the network's order.
Json MatchJson(const StudyMatch& m, LengthUnit unit) {
  Json j;
  j["design_freq_mhz"] = Number(m.DesignFreqMhz);
  PutMatchParts(j, m.Network->Parts(), unit);
  return j;
}

Json HeadJson(const std::string& command, const TableHead& head) {
  Json j;
  j["command"] = command;
  j["file"] = head.FileName;
  j["label"] = head.Label;
  j["band_low_mhz"] = Number(head.BandLowMhz);
  j["band_high_mhz"] = Number(head.BandHighMhz);
  j["model"] = ModelName(head.Model.Kind);
  if (head.Model.Ground) j["ground"] = GroundJson(*head.Model.Ground);
  return j;
}

// The figures' keys, in the order the tables keep; the pattern's have no SWR.
void PutFigures(Json& j, const PointFigures& p, bool swr) {
  j["freq_mhz"] = Number(p.FreqMhz);
  j["gain_dbi"] = Number(p.ForwardGain);
  j["gain_dbd"] = Number(GainDbd(p.ForwardGain));
  j["fb_db"] = Number(p.FrontBack);
  j["fr_db"] = Number(p.FrontRear);
  j["r_ohm"] = Number(p.FeedR);
  j["x_ohm"] = Number(p.FeedX);
  if (swr) j["swr"] = Number(p.Swr);
  j["bw_e_deg"] = Number(p.BeamwidthE, kDegreeDecimals);
  j["bw_h_deg"] = Number(p.BeamwidthH, kDegreeDecimals);
  j["fsh_db"] = Number(p.SidelobeH);
  j["fsv_db"] = Number(p.SidelobeV);
  if (p.TakeOffDeg) j["take_off_deg"] = Number(p.TakeOffDeg, kDegreeDecimals);
  if (p.Efficiency) j["efficiency"] = Number(p.Efficiency);
}

Json PointJson(const PointFigures& p, const MatchingNetwork* network) {
  Json j;
  PutFigures(j, p, true);
  if (network != nullptr) {
    j[MatchedSwrKey(*network)] = p.SwrMatched ? Number(*p.SwrMatched) : Json(nullptr);
  }
  return j;
}

void WritePointsJson(std::ostream& out, const std::string& command, const TableHead& head,
                     std::span<const PointFigures> points, const PointTable& table) {
  const MatchingNetwork* network = NetworkOf(head);
  Json j = HeadJson(command, head);
  j["z0_ohm"] = Number(head.Z0Ohm);
  if (network != nullptr) {
    j[std::string(network->Key())] = MatchJson(*head.Match, head.Unit);
  } else {
    j[kNoMatchKey] = nullptr;
  }
  Json list = Json::array();
  for (const PointFigures& p : points) list.push_back(PointJson(p, network));
  j["points"] = std::move(list);
  if (table.Refused) {
    j["refusal"] = {{"freq_mhz", Number(table.RefusedAtMhz)},
                    {"reason", ModelRefusalWords(*table.Refused)}};
  } else {
    j["refusal"] = nullptr;
  }
  out << Dump(j) << '\n';
}

// The table is read at a terminal: the label and name from the file show
// their control characters as '?', as the dialogs show them.
void WriteTextHead(std::ostream& out, const TableHead& head) {
  WriteSafeText(out, head.Label);
  out << '\n' << "File ";
  WriteSafeText(out, head.FileName);
  out << ", band " << Fixed(head.BandLowMhz, 3) << " to " << Fixed(head.BandHighMhz, 3) << " MHz\n";
  out << ModelLine(head.Model) << '\n';
}

void WritePointsText(std::ostream& out, const TableHead& head, std::span<const PointFigures> points,
                     const PointTable& table) {
  const MatchingNetwork* network = NetworkOf(head);
  WriteTextHead(out, head);
  const bool ground = head.Model.Ground.has_value();
  if (ground) {
    out << "Gain at the take-off angle, F/B at its elevation, BW E in azimuth there, BW H in "
           "elevation\n";
  }
  out << "F/Sh, F/Sv: the strongest sidelobe below forward in the horizontal (E) and vertical (H) "
         "planes, the rear lobe left out"
      << (ground ? "; F/Sh in azimuth at take-off" : "") << '\n';
  out << "SWR on a " << Fixed(head.Z0Ohm, 1) << " ohm line";
  if (network != nullptr) {
    out << "; " << network->Words() << " designed at " << Fixed(head.Match->DesignFreqMhz, 3)
        << " MHz: ";
    out << MatchPartsLine(*network, head.Unit);
  }
  out << "\n\n";
  std::vector<Column> columns = {{"Freq", "MHz"}, {"Gain", "dBi"}, {"Gain", "dBd"}, {"F/B", "dB"},
                                 {"F/R", "dB"},   {"R", "ohm"},    {"X", "ohm"},    {"SWR", ""},
                                 {"BW E", "deg"}, {"BW H", "deg"}, {"F/Sh", "dB"},  {"F/Sv", "dB"}};
  if (network != nullptr) columns.push_back({MatchedSwrHeading(*network), ""});
  const bool lossy = head.Model.ConductivitySm > 0.0;
  if (lossy) columns.push_back({"Eff", ""});  // radiated over taken power
  if (ground) {
    // Over ground: the gain at take-off, F/B at its elevation, the azimuth
    // (E) and elevation (H) beamwidths.
    columns.push_back({"Take-off", "deg"});
  }
  constexpr std::size_t kWidth = 10;
  std::string heads;
  std::string units;
  for (const Column& c : columns) {
    heads += TableCell(c.Head, kWidth);
    units += TableCell(c.Unit, kWidth);
  }
  // The SWR columns have no unit: the units line ends where its last one does.
  units.erase(units.find_last_not_of(' ') + 1);
  out << heads << '\n' << units << '\n';
  for (const PointFigures& p : points) {
    for (const std::string& cell : Cells(p, network != nullptr, ground, lossy)) {
      out << TableCell(cell.empty() ? "-" : cell, kWidth);
    }
    out << '\n';
  }
  if (table.Refused) {
    out << "Refused at " << Fixed(table.RefusedAtMhz, 4)
        << " MHz: " << ModelRefusalWords(*table.Refused) << '\n';
  }
}

// ---- pattern ---------------------------------------------------------------

// The sidelobes' line of a pattern's head.
std::string SidelobeLine(const PointFigures& p) {
  const auto db = [](const std::optional<double>& s) {
    return s ? Fixed(*s, kDecimals) + " dB" : std::string("none");
  };
  std::string line = "Sidelobes below forward (rear lobe left out): F/Sh " + db(p.SidelobeH);
  if (!p.TakeOffDeg) line += ", F/Sv " + db(p.SidelobeV);
  return line;
}

// The tubes' loss, as the gain already includes it.
std::string EfficiencyLine(double efficiency) {
  return "Efficiency " + Fixed(efficiency, kDecimals) + " (the tubes' loss " +
         Fixed(-10.0 * std::log10(efficiency), kDecimals) + " dB, in the gain above)";
}

double Relative(float belowForwardDb) { return -static_cast<double>(belowForwardDb); }

void WritePatternText(std::ostream& out, const TableHead& head, const PointFigures& p,
                      const RadiationTables& r) {
  WriteTextHead(out, head);
  out << "Freq " << Fixed(p.FreqMhz, 4) << " MHz, gain " << Fixed(p.ForwardGain, 4) << " dBi ("
      << Fixed(GainDbd(p.ForwardGain), 4) << " dBd), F/B " << Fixed(p.FrontBack, 4) << " dB, F/R "
      << Fixed(p.FrontRear, 4) << " dB\n";
  const auto width = [](const std::optional<double>& bw) {
    return bw ? Fixed(*bw, kDegreeDecimals) + " deg" : std::string("none");
  };
  out << "-3 dB beamwidth: E-plane " << width(p.BeamwidthE) << ", H-plane " << width(p.BeamwidthH)
      << "\n";
  out << SidelobeLine(p) << "\n";
  if (p.Efficiency) out << EfficiencyLine(*p.Efficiency) << '\n';
  out << '\n';
  out << "     Angle         E         H\n";
  out << "       deg        dB        dB\n";
  for (int a = kFirstRow; a < kPatternDirections; a += kRowStep) {
    const auto i = static_cast<std::size_t>(a);
    out << TableCell(std::to_string(a), 10) << TableCell(Fixed(Relative(r.EPlaneDb[i]), 4), 10)
        << TableCell(Fixed(Relative(r.HPlaneDb[i]), 4), 10) << '\n';
  }
}

void WritePatternCsv(std::ostream& out, const TableHead& head, const RadiationTables& r) {
  out << "angle_deg,e_db,h_db,model\n";
  const std::string_view model = ModelName(head.Model.Kind);
  for (int a = kFirstRow; a < kPatternDirections; a += kRowStep) {
    const auto i = static_cast<std::size_t>(a);
    out << CsvLine({std::to_string(a), Fixed(Relative(r.EPlaneDb[i]), 4),
                    Fixed(Relative(r.HPlaneDb[i]), 4), model});
  }
}

void WritePatternJson(std::ostream& out, const TableHead& head, const PointFigures& p,
                      const RadiationTables& r) {
  Json j = HeadJson("pattern", head);
  PutFigures(j, p, false);
  Json rows = Json::array();
  for (int a = kFirstRow; a < kPatternDirections; a += kRowStep) {
    const auto i = static_cast<std::size_t>(a);
    rows.push_back({{"angle_deg", a},
                    {"e_db", Number(Relative(r.EPlaneDb[i]))},
                    {"h_db", Number(Relative(r.HPlaneDb[i]))}});
  }
  j["rows"] = std::move(rows);
  out << Dump(j) << '\n';
}

// ---- pattern over ground ---------------------------------------------------

// Both cuts by angle: the elevation cut's elevation above the forward
// horizon and the azimuth cut's azimuth from forward, each 0 to 180. The
// elevation cut may have several rows a degree (a high beam's lobes are
// close); the azimuth cut is by whole degrees and its cell stays empty in
// the rows between.
namespace {

// The decimals that show every step of n a degree exactly.
int StepDecimals(int n) { return n == 1 ? 0 : (10 % n == 0 ? 1 : 2); }

std::string GroundAngleText(const GroundFigures& g, int q) {
  const int n = g.ElevationStepsPerDegree;
  if (n == 1) return std::to_string(q);
  return Fixed(static_cast<double>(q) / n, StepDecimals(n));
}

// The azimuth cell of elevation row q: only on whole degrees.
std::optional<float> GroundAzimuthAt(const GroundFigures& g, int q) {
  const int n = g.ElevationStepsPerDegree;
  if (q % n != 0) return std::nullopt;
  return g.AzimuthDbi[static_cast<std::size_t>(q / n)];
}

}  // namespace

void WriteGroundPatternText(std::ostream& out, const TableHead& head, const PointFigures& p,
                            const GroundFigures& g) {
  WriteTextHead(out, head);
  const auto width = [](const std::optional<double>& bw) {
    return bw ? Fixed(*bw, kDegreeDecimals) + " deg" : std::string("none");
  };
  out << "Freq " << Fixed(p.FreqMhz, 4) << " MHz, take-off " << Fixed(g.TakeOffDeg, 2)
      << " deg, gain there " << Fixed(g.GainDbi, 4) << " dBi (" << Fixed(GainDbd(g.GainDbi), 4)
      << " dBd), F/B at that elevation " << Fixed(g.FrontBackDb, 4) << " dB\n";
  out << "R " << Fixed(p.FeedR, 4) << " ohm, X " << Fixed(p.FeedX, 4) << " ohm, SWR "
      << Fixed(p.Swr, 4) << "; -3 dB beamwidth: elevation " << width(g.ElevationBeamwidthDeg)
      << ", azimuth at take-off " << width(p.BeamwidthE) << "\n";
  out << SidelobeLine(p) << " in azimuth at take-off\n";
  if (p.Efficiency) out << EfficiencyLine(*p.Efficiency) << '\n';
  out << '\n';
  out << "     Angle Elevation   Azimuth\n";
  out << "       deg       dBi       dBi\n";
  for (int q = 0; q < g.ElevationDirections; ++q) {
    const std::optional<float> azimuth = GroundAzimuthAt(g, q);
    out << TableCell(GroundAngleText(g, q), 10)
        << TableCell(Fixed(g.ElevationDbi[static_cast<std::size_t>(q)], 4), 10)
        << TableCell(azimuth ? Fixed(*azimuth, 4) : std::string(), 10) << '\n';
  }
}

void WriteGroundPatternCsv(std::ostream& out, const TableHead& head, const GroundFigures& g) {
  out << "angle_deg,elevation_dbi,azimuth_dbi,take_off_deg,ground,height_m,model\n";
  const std::string_view model = ModelName(head.Model.Kind);
  for (int q = 0; q < g.ElevationDirections; ++q) {
    const std::optional<float> azimuth = GroundAzimuthAt(g, q);
    CsvRecord row;
    row.Add(GroundAngleText(g, q))
        .Add(Fixed(g.ElevationDbi[static_cast<std::size_t>(q)], 4))
        .Add(azimuth ? Fixed(*azimuth, 4) : std::string())
        .Add(Fixed(g.TakeOffDeg, kDegreeDecimals));
    AddGroundCells(row, head.Model);
    out << row.Add(model).Line();
  }
}

void WriteGroundPatternJson(std::ostream& out, const TableHead& head, const PointFigures& p,
                            const GroundFigures& g) {
  Json j = HeadJson("pattern", head);
  PutFigures(j, p, true);
  j["bw_elevation_deg"] = Number(g.ElevationBeamwidthDeg, kDegreeDecimals);
  Json rows = Json::array();
  const int n = g.ElevationStepsPerDegree;
  for (int q = 0; q < g.ElevationDirections; ++q) {
    Json row = Json::object();
    if (n == 1) {
      row["angle_deg"] = q;
    } else {
      row["angle_deg"] = Number(static_cast<double>(q) / n, StepDecimals(n));
    }
    row["elevation_dbi"] = Number(g.ElevationDbi[static_cast<std::size_t>(q)]);
    if (const std::optional<float> azimuth = GroundAzimuthAt(g, q)) {
      row["azimuth_dbi"] = Number(*azimuth);
    }
    rows.push_back(std::move(row));
  }
  j["rows"] = std::move(rows);
  out << Dump(j) << '\n';
}

// ---- heights ---------------------------------------------------------------

void WriteHeightsText(std::ostream& out, const TableHead& head, const HeightsTable& t) {
  WriteTextHead(out, head);
  out << "Freq " << Fixed(t.FreqMhz, 4) << " MHz; gain at the take-off angle, F/B and F/Sh "
      << "(the rear lobe left out) in azimuth at its elevation; SWR on a " << Fixed(head.Z0Ohm, 1)
      << " ohm line\n\n";
  const char* heads[] = {"Height", "Height", "Take-off", "Gain", "Gain",
                         "F/B",    "F/Sh",   "R",        "X",    "SWR"};
  const char* units[] = {"m", "wl", "deg", "dBi", "dBd", "dB", "dB", "ohm", "ohm", ""};
  std::string h;
  std::string u;
  for (std::size_t i = 0; i < std::size(heads); ++i) {
    h += TableCell(heads[i], 10);
    u += TableCell(units[i], 10);
  }
  u.erase(u.find_last_not_of(' ') + 1);
  out << h << '\n' << u << '\n';
  for (const HeightOutcome& o : t.Heights) {
    const PointFigures& p = o.Figures;
    out << TableCell(Fixed(o.HeightM, 3), 10) << TableCell(Fixed(o.HeightM / t.WaveM, 4), 10)
        << TableCell(Cell(p.TakeOffDeg, kDegreeDecimals), 10) << TableCell(Cell(p.ForwardGain), 10)
        << TableCell(Cell(GainDbd(p.ForwardGain)), 10) << TableCell(Cell(p.FrontBack), 10)
        << TableCell(Cell(p.SidelobeH), 10) << TableCell(Cell(p.FeedR), 10)
        << TableCell(Cell(p.FeedX), 10) << TableCell(Cell(p.Swr), 10) << '\n';
  }
  if (t.Refused) {
    out << "Refused at " << Fixed(t.RefusedAtM, 3) << " m: " << ModelRefusalWords(*t.Refused)
        << '\n';
  }
}

void WriteHeightsCsv(std::ostream& out, const TableHead& head, const HeightsTable& t) {
  out << "height_m,height_wl,take_off_deg,gain_dbi,gain_dbd,fb_db,fsh_db,r_ohm,x_ohm,swr,freq_mhz,"
         "ground,model\n";
  const std::string ground = GroundName(*head.Model.Ground);
  for (const HeightOutcome& o : t.Heights) {
    const PointFigures& p = o.Figures;
    out << CsvLine({Fixed(o.HeightM, 3), Fixed(o.HeightM / t.WaveM, 4),
                    Cell(p.TakeOffDeg, kDegreeDecimals), Cell(p.ForwardGain),
                    Cell(GainDbd(p.ForwardGain)), Cell(p.FrontBack), Cell(p.SidelobeH),
                    Cell(p.FeedR), Cell(p.FeedX), Cell(p.Swr), Cell(p.FreqMhz), ground,
                    ModelName(head.Model.Kind)});
  }
}

void WriteHeightsJson(std::ostream& out, const TableHead& head, const HeightsTable& t) {
  Json j = HeadJson("heights", head);
  j["freq_mhz"] = Number(t.FreqMhz);
  j["z0_ohm"] = Number(head.Z0Ohm);
  Json list = Json::array();
  for (const HeightOutcome& o : t.Heights) {
    const PointFigures& p = o.Figures;
    list.push_back({{"height_m", Number(o.HeightM, 3)},
                    {"height_wl", Number(o.HeightM / t.WaveM)},
                    {"take_off_deg", Number(p.TakeOffDeg, kDegreeDecimals)},
                    {"gain_dbi", Number(p.ForwardGain)},
                    {"gain_dbd", Number(GainDbd(p.ForwardGain))},
                    {"fb_db", Number(p.FrontBack)},
                    {"fsh_db", Number(p.SidelobeH)},
                    {"r_ohm", Number(p.FeedR)},
                    {"x_ohm", Number(p.FeedX)},
                    {"swr", Number(p.Swr)}});
  }
  j["heights"] = std::move(list);
  if (t.Refused) {
    j["refusal"] = {{"height_m", Number(t.RefusedAtM, 3)},
                    {"reason", ModelRefusalWords(*t.Refused)}};
  } else {
    j["refusal"] = nullptr;
  }
  out << Dump(j) << '\n';
}

}  // namespace

HeightsTable HeightsTableOf(const std::vector<HeightOutcome>& outcomes, float freqMhz) {
  HeightsTable t;
  t.FreqMhz = freqMhz;
  t.WaveM = kLightSpeedMMhz / freqMhz;
  for (const HeightOutcome& o : outcomes) {
    if (o.Refused) {
      t.Refused = o.Refused;
      t.RefusedAtM = o.HeightM;
      break;
    }
    t.Heights.push_back(o);
  }
  return t;
}

void WriteHeights(std::ostream& out, ReportFormat format, const TableHead& head,
                  const HeightsTable& table) {
  switch (format) {
    case ReportFormat::Text:
      WriteHeightsText(out, head, table);
      break;
    case ReportFormat::Csv:
      WriteHeightsCsv(out, head, table);
      break;
    case ReportFormat::Json:
      WriteHeightsJson(out, head, table);
      break;
  }
}

std::string MatchPartText(const MatchPart& part, LengthUnit unit) {
  switch (part.Quantity) {
    case PartQuantity::Inches:
      return LengthFigure(part.Value, unit) + ' ' + std::string(UnitName(unit));
    case PartQuantity::Picofarads:
      return Fixed(part.Value, 3) + " pF";
    case PartQuantity::Nanohenries:
      return Fixed(part.Value, 1) + " nH";
    case PartQuantity::Degrees:
      return Fixed(part.Value, 1) + " deg";
    case PartQuantity::Ohms:
      return Fixed(part.Value, 1) + " ohm";
    case PartQuantity::Ratio:
      return Fixed(part.Value, 3);
  }
  return {};
}

std::string MatchPartsLine(const MatchingNetwork& network, LengthUnit unit) {
  std::string line;
  for (const MatchPart& part : network.Parts()) {
    if (!part.TextBefore.empty()) line += part.TextBefore + MatchPartText(part, unit);
  }
  return line;
}

void PutMatchParts(ReportJson& j, std::span<const MatchPart> parts, LengthUnit unit) {
  for (const MatchPart& part : parts) {
    // The lengths as the figures: 4 decimals in inches, as many in other units.
    if (part.Quantity == PartQuantity::Inches) {
      j[LengthKey(part.Key, unit)] = LengthJson(part.Value, unit, kDecimals);
    } else {
      j[part.Key] = Number(part.Value);
    }
  }
}

std::string PointsCsvHeader(const MatchingNetwork* network) {
  std::string h =
      "freq_mhz,gain_dbi,gain_dbd,fb_db,fr_db,r_ohm,x_ohm,swr,bw_e_deg,bw_h_deg,fsh_db,fsv_db";
  if (network != nullptr) h += "," + MatchedSwrKey(*network);
  return h;
}

TableHead HeadOf(const YagiDesign& d, const std::string& fileName, float z0Ohm,
                 const ModelChoice& model) {
  TableHead head;
  head.Model = model;
  head.FileName = fileName;
  head.Label = TrimmedLabel(d.Label);
  head.BandLowMhz = d.FreqLow;
  head.BandHighMhz = d.FreqHigh;
  head.Z0Ohm = z0Ohm;
  return head;
}

void WritePoints(std::ostream& out, ReportFormat format, const std::string& command,
                 const TableHead& head, const PointTable& table) {
  switch (format) {
    case ReportFormat::Text:
      WritePointsText(out, head, table.Points, table);
      break;
    case ReportFormat::Csv:
      WritePointsCsv(out, head, table.Points);
      break;
    case ReportFormat::Json:
      WritePointsJson(out, command, head, table.Points, table);
      break;
  }
}

void WritePattern(std::ostream& out, ReportFormat format, const TableHead& head,
                  const PointFigures& figures, const RadiationTables& r) {
  if (r.OverGround && head.Model.Ground) {
    switch (format) {
      case ReportFormat::Text:
        WriteGroundPatternText(out, head, figures, *r.OverGround);
        break;
      case ReportFormat::Csv:
        WriteGroundPatternCsv(out, head, *r.OverGround);
        break;
      case ReportFormat::Json:
        WriteGroundPatternJson(out, head, figures, *r.OverGround);
        break;
    }
    return;
  }
  switch (format) {
    case ReportFormat::Text:
      WritePatternText(out, head, figures, r);
      break;
    case ReportFormat::Csv:
      WritePatternCsv(out, head, r);
      break;
    case ReportFormat::Json:
      WritePatternJson(out, head, figures, r);
      break;
  }
}

}  // namespace yagi
