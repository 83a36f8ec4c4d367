#include "reports/sphere_tables.h"

#include <cmath>

#include "numbers/csv_field.h"
#include "numbers/number_format.h"
#include "numbers/safe_text.h"
#include "results/beam_figures.h"

namespace yagi {

namespace {

using Json = ReportJson;

constexpr int kGainDecimals = 2;  // dBi of the grid: 0.01 dB is far below any use of it

std::string AngleText(const SphereGrid& g, int i) {
  const double a = i * g.StepDeg;
  return a == std::round(a) ? std::to_string(static_cast<int>(a)) : Fixed(a, 2);
}

void WriteText(std::ostream& out, const TableHead& head, const SphereResult& s) {
  const SphereGrid& g = s.Grid;
  const PointFigures& p = s.Figures;
  WriteSafeText(out, head.Label);
  out << "\nFile ";
  WriteSafeText(out, head.FileName);
  out << ", band " << Fixed(head.BandLowMhz, 3) << " to " << Fixed(head.BandHighMhz, 3) << " MHz\n";
  out << ModelLine(head.Model) << '\n';
  out << "Freq " << Fixed(p.FreqMhz, 4) << " MHz, the whole sphere in " << Fixed(g.StepDeg, 2)
      << " deg steps: theta 0 to " << (g.UpperHalf ? 90 : 180) << " deg from the zenith, phi 0 to "
      << Fixed(360.0 - g.StepDeg, 2) << " deg from forward (" << g.Thetas * g.Phis
      << " directions)\n";
  out << "Highest gain " << Fixed(g.MaxDbi, 4) << " dBi (" << Fixed(GainDbd(g.MaxDbi), 4)
      << " dBd) at theta " << Fixed(g.MaxThetaDeg, 2) << ", phi " << Fixed(g.MaxPhiDeg, 2)
      << " deg\n";
  out << "Average gain over the sphere " << SphereAverageWords(s) << '\n';
}

void WriteCsv(std::ostream& out, const TableHead& head, const SphereResult& s) {
  const SphereGrid& g = s.Grid;
  out << "theta_deg,phi_deg,gain_dbi,gain_theta_dbi,gain_phi_dbi,freq_mhz,model\n";
  const std::string freq = Fixed(s.Figures.FreqMhz, 4);
  const std::string model(ModelName(head.Model.Kind));
  for (int q = 0; q < g.Thetas; ++q) {
    for (int p = 0; p < g.Phis; ++p) {
      const auto i = static_cast<std::size_t>(q * g.Phis + p);
      out << CsvLine({AngleText(g, q), AngleText(g, p), Fixed(g.TotalDbi[i], kGainDecimals),
                      Fixed(g.ThetaDbi[i], kGainDecimals), Fixed(g.PhiDbi[i], kGainDecimals), freq,
                      model});
    }
  }
}

Json GridJson(const SphereGrid& g, const std::vector<float>& table) {
  Json rows = Json::array();
  for (int q = 0; q < g.Thetas; ++q) {
    Json row = Json::array();
    for (int p = 0; p < g.Phis; ++p) {
      row.push_back(JsonNumber(table[static_cast<std::size_t>(q * g.Phis + p)], kGainDecimals));
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

void WriteJson(std::ostream& out, const TableHead& head, const SphereResult& s) {
  const SphereGrid& g = s.Grid;
  Json j;
  j["command"] = "pattern";
  j["file"] = head.FileName;
  j["label"] = head.Label;
  j["model"] = ModelName(head.Model.Kind);
  j["freq_mhz"] = JsonNumber(s.Figures.FreqMhz);
  j["gain_dbi"] = JsonNumber(s.Figures.ForwardGain);
  j["gain_dbd"] = JsonNumber(GainDbd(s.Figures.ForwardGain));
  j["step_deg"] = JsonNumber(g.StepDeg, 2);
  j["upper_half"] = g.UpperHalf;
  j["average_gain"] = JsonNumber(g.AverageGain, 6);
  j["lossless"] = s.Lossless;
  j["average_checks"] = s.AverageChecks();
  if (s.Figures.Efficiency) j["efficiency"] = JsonNumber(*s.Figures.Efficiency);
  j["max_dbi"] = JsonNumber(g.MaxDbi);
  j["max_theta_deg"] = JsonNumber(g.MaxThetaDeg, 2);
  j["max_phi_deg"] = JsonNumber(g.MaxPhiDeg, 2);
  Json thetas = Json::array();
  for (int q = 0; q < g.Thetas; ++q) thetas.push_back(JsonNumber(q * g.StepDeg, 2));
  Json phis = Json::array();
  for (int p = 0; p < g.Phis; ++p) phis.push_back(JsonNumber(p * g.StepDeg, 2));
  j["theta_deg"] = std::move(thetas);
  j["phi_deg"] = std::move(phis);
  // By theta, each row over phi.
  j["gain_dbi_grid"] = GridJson(g, g.TotalDbi);
  j["gain_theta_dbi_grid"] = GridJson(g, g.ThetaDbi);
  j["gain_phi_dbi_grid"] = GridJson(g, g.PhiDbi);
  out << JsonText(j) << '\n';
}

}  // namespace

std::string SphereAverageWords(const SphereResult& s) {
  const double avg = s.Grid.AverageGain;
  std::string w = Fixed(avg, 4);
  const std::string bound = Fixed(100.0 * kSphereAverageTolerance, 1) + " %";
  if (s.AverageChecks()) return w + ", within " + bound + " of 1 as it must be without losses";
  if (s.Lossless) {
    return w + ", NOT within " + bound + " of 1 although nothing but radiation takes power: " +
           "the model's power balance is off (try more segments or a finer step)";
  }
  if (s.Figures.Efficiency && !s.Figures.TakeOffDeg) {
    return w +
           (s.AverageIsEfficiency() ? ", within " + bound + " of the efficiency "
                                    : ", NOT within " + bound + " of the efficiency ") +
           Fixed(*s.Figures.Efficiency, 4) + ": the tubes take the rest";
  }
  return w + ": below 1 by the power the ground" +
         (s.Figures.Efficiency ? " and the tubes take" : " takes") + " (1 only without losses)";
}

void WriteSphere(std::ostream& out, ReportFormat format, const TableHead& head,
                 const SphereResult& s) {
  switch (format) {
    case ReportFormat::Text:
      WriteText(out, head, s);
      break;
    case ReportFormat::Csv:
      WriteCsv(out, head, s);
      break;
    case ReportFormat::Json:
      WriteJson(out, head, s);
      break;
  }
}

}  // namespace yagi
