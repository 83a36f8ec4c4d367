#include "reports/temperature_tables.h"

#include <cmath>

#include "numbers/csv_field.h"
#include "numbers/number_format.h"
#include "numbers/safe_text.h"
#include "reports/refusal_words.h"
#include "results/beam_figures.h"

namespace yagi {

namespace {

using Json = ReportJson;

constexpr int kKelvinDecimals = 2;

void WriteText(std::ostream& out, const TemperatureHead& h, const TemperatureOutcome& t) {
  WriteSafeText(out, h.Table.Label);
  out << "\nFile ";
  WriteSafeText(out, h.Table.FileName);
  out << ", band " << Fixed(h.Table.BandLowMhz, 3) << " to " << Fixed(h.Table.BandHighMhz, 3)
      << " MHz\n";
  out << ModelLine(h.Table.Model) << '\n';
  if (h.Table.Model.Ground) {
    out << "The beam flat over the ground, the gain and the sky at the take-off angle; sky ";
  } else {
    out << "The beam at " << Fixed(h.ElevationDeg, 1) << " deg elevation in free space; sky ";
  }
  WriteSafeText(out, h.SkyWords);
  out << ", ground " << Fixed(h.GroundK, 1) << " K below the horizon, tubes at "
      << Fixed(kTubesPhysicalK, 1) << " K\n";
  if (h.Table.Model.Ground) {
    out << "Below the horizon, each polarisation: (1 - |Gamma|^2) of the ground's temperature "
           "and |Gamma|^2 of the sky at the mirrored elevation (Fresnel's coefficients)\n";
  }
  out << "Ta = eff Tp + Tloss, Tloss = (1 - eff) " << Fixed(kTubesPhysicalK, 1)
      << " K; G/T = gain - 10 log Ta, the antenna alone\n\n";
  const char* heads[] = {"Freq", "Gain", "Gain", "Sky", "Tp", "Tloss", "Eff", "Ta", "G/T"};
  const char* units[] = {"MHz", "dBi", "dBd", "K", "K", "K", "", "K", "dB/K"};
  std::string hl;
  std::string ul;
  for (std::size_t i = 0; i < std::size(heads); ++i) {
    hl += TableCell(heads[i], 10);
    ul += TableCell(units[i], 10);
  }
  out << hl << '\n' << ul << '\n';
  for (const TemperaturePoint& p : t.Points) {
    const double gain = p.Figures.ForwardGain;
    out << TableCell(Fixed(p.Figures.FreqMhz, 4), 10) << TableCell(Fixed(gain, 4), 10)
        << TableCell(Fixed(GainDbd(gain), 4), 10) << TableCell(Fixed(p.SkyK, kKelvinDecimals), 10)
        << TableCell(Fixed(p.PatternK, kKelvinDecimals), 10)
        << TableCell(Fixed(p.LossK, kKelvinDecimals), 10) << TableCell(Fixed(p.Efficiency, 4), 10)
        << TableCell(Fixed(p.AntennaK, kKelvinDecimals), 10) << TableCell(Fixed(p.GOverTDbK, 4), 10)
        << '\n';
  }
  if (t.Refused) {
    out << "Refused at " << Fixed(t.RefusedAtMhz, 4) << " MHz: " << ModelRefusalWords(*t.Refused)
        << '\n';
  }
}

void WriteCsv(std::ostream& out, const TemperatureHead& h, const TemperatureOutcome& t) {
  out << "freq_mhz,gain_dbi,gain_dbd,sky_k,pattern_k,loss_k,efficiency,ta_k,g_over_t_db_k,"
         "elevation_deg,ground_k,model\n";
  for (const TemperaturePoint& p : t.Points) {
    const double gain = p.Figures.ForwardGain;
    out << CsvLine({Fixed(p.Figures.FreqMhz, 4), Fixed(gain, 4), Fixed(GainDbd(gain), 4),
                    Fixed(p.SkyK, kKelvinDecimals), Fixed(p.PatternK, kKelvinDecimals),
                    Fixed(p.LossK, kKelvinDecimals), Fixed(p.Efficiency, 4),
                    Fixed(p.AntennaK, kKelvinDecimals), Fixed(p.GOverTDbK, 4),
                    Fixed(h.ElevationDeg, 1), Fixed(h.GroundK, 1),
                    std::string(ModelName(h.Table.Model.Kind))});
  }
}

void WriteJson(std::ostream& out, const TemperatureHead& h, const TemperatureOutcome& t) {
  Json j;
  j["command"] = "temperature";
  j["file"] = h.Table.FileName;
  j["label"] = h.Table.Label;
  j["band_low_mhz"] = JsonNumber(h.Table.BandLowMhz);
  j["band_high_mhz"] = JsonNumber(h.Table.BandHighMhz);
  j["model"] = ModelName(h.Table.Model.Kind);
  j["elevation_deg"] = JsonNumber(h.ElevationDeg, 1);
  j["sky"] = h.SkyWords;
  j["ground_k"] = JsonNumber(h.GroundK, 1);
  j["tubes_k"] = JsonNumber(kTubesPhysicalK, 1);
  const auto& ground = h.Table.Model.Ground;
  if (ground) {
    j["ground"] = GroundName(*ground);
    j["height_m"] = JsonNumber(ground->HeightM, 3);
  }
  Json points = Json::array();
  for (const TemperaturePoint& p : t.Points) {
    const double gain = p.Figures.ForwardGain;
    points.push_back({{"freq_mhz", JsonNumber(p.Figures.FreqMhz)},
                      {"gain_dbi", JsonNumber(gain)},
                      {"gain_dbd", JsonNumber(GainDbd(gain))},
                      {"sky_k", JsonNumber(p.SkyK, kKelvinDecimals)},
                      {"pattern_k", JsonNumber(p.PatternK, kKelvinDecimals)},
                      {"loss_k", JsonNumber(p.LossK, kKelvinDecimals)},
                      {"efficiency", JsonNumber(p.Efficiency)},
                      {"ta_k", JsonNumber(p.AntennaK, kKelvinDecimals)},
                      {"g_over_t_db_k", JsonNumber(p.GOverTDbK)}});
    if (ground) points.back()["take_off_deg"] = JsonNumber(p.Figures.TakeOffDeg, 1);
  }
  j["points"] = std::move(points);
  if (t.Refused) {
    j["refusal"] = {{"freq_mhz", JsonNumber(t.RefusedAtMhz)},
                    {"reason", ModelRefusalWords(*t.Refused)}};
  } else {
    j["refusal"] = nullptr;
  }
  out << JsonText(j) << '\n';
}

}  // namespace

void WriteTemperature(std::ostream& out, ReportFormat format, const TemperatureHead& head,
                      const TemperatureOutcome& t) {
  switch (format) {
    case ReportFormat::Text:
      WriteText(out, head, t);
      break;
    case ReportFormat::Csv:
      WriteCsv(out, head, t);
      break;
    case ReportFormat::Json:
      WriteJson(out, head, t);
      break;
  }
}

}  // namespace yagi
