#include "study/tolerance.h"

#include <tbb/blocked_range.h>
#include <tbb/enumerable_thread_specific.h>
#include <tbb/info.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <string>

#include "study/charts.h"

namespace yagi {

namespace {

constexpr double kMmPerInch = 25.4;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// SplitMix64 (Steele, Lea and Flood, "Fast splittable pseudorandom number
// generators", OOPSLA 2014): a 64-bit state stepped by a constant and
// mixed; any seed is a good one, so each sample seeds its own from
// (seed, index) and no sample's numbers depend on another's.
class SampleStream {
 public:
  SampleStream(std::uint64_t seed, int index) {
    state_ = seed;
    state_ = Next() ^ (static_cast<std::uint64_t>(index) * 0xD1B54A32D192ED03ULL);
  }
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // Uniform on (0, 1): the top 53 bits, offset by half a step from 0.
  double Unit() { return (static_cast<double>(Next() >> 11) + 0.5) * 0x1.0p-53; }
  // Within +-1: uniform, or normal with sigma 1/2 cut off at +-1 (drawn
  // by Box and Muller's transform, redrawn beyond the cut).
  double Within(ToleranceDraw draw) {
    if (draw == ToleranceDraw::Uniform) return 2.0 * Unit() - 1.0;
    while (true) {
      const double r = std::sqrt(-2.0 * std::log(Unit()));
      const double z = 0.5 * r * std::cos(2.0 * std::numbers::pi * Unit());
      if (std::abs(z) <= 1.0) return z;
    }
  }

 private:
  std::uint64_t state_ = 0;
};

// The outermost tube of element k: where a change of its length goes.
TaperSegment& TipTube(YagiDesign& d, int k) { return d.Seg(k, d.MaxSeg(k)); }

void AddLength(YagiDesign& d, int k, double inches) {
  TipTube(d, k).SegLen += static_cast<float>(inches / 2.0);
}

// The design whose work area is the largest the study can make: every
// tube at its longest and, apart, at its thinnest (segments grade with
// the radius).
std::size_t LargestWorkBytes(const YagiDesign& d, const ToleranceRequest& r, float topMhz) {
  const double reach = std::max(r.Spread.LengthInches, r.Sensitivities ? r.StepInches : 0.0);
  std::size_t most = ModelWorkBytes(d, topMhz, r.Model);
  YagiDesign longest = d;
  for (int k = 1; k <= d.Numel; ++k) AddLength(longest, k, 2.0 * reach);
  most = std::max(most, ModelWorkBytes(longest, topMhz, r.Model));
  YagiDesign thinnest = longest;
  for (int k = 1; k <= d.Numel; ++k) {
    for (int j = 1; j <= d.MaxSeg(k); ++j) {
      float& dia = thinnest.Seg(k, j).SegDia;
      dia = std::max(dia * 0.5F, dia - static_cast<float>(r.Spread.DiameterInches));
    }
  }
  return std::max(most, ModelWorkBytes(thinnest, topMhz, r.Model));
}

// Designs 0..count-1 (made by `make`) analysed at every point, on the
// workers the budget admits, each result in its own place: out[i * points
// + p]. Refused analyses leave NaN figures and set refused[i * points + p].
struct Analysed {
  std::vector<FigureValues> Values;
  std::vector<PointFigures> Figures;
  std::vector<std::optional<Refusal>> Refused;
};

Analysed AnalyseDesigns(int count, const std::function<YagiDesign(int)>& make,
                        const ToleranceRequest& r, std::size_t perModelBytes) {
  const std::size_t points = r.FreqsMhz.size();
  const std::size_t total = static_cast<std::size_t>(count) * points;
  Analysed out;
  FigureValues none;
  none.fill(kNaN);
  out.Values.assign(total, none);
  out.Figures.resize(total);
  out.Refused.resize(total);
  if (total == 0) return out;
  const int cores = r.Jobs > 0 ? r.Jobs : tbb::info::default_concurrency();
  WorkBudget own;
  const ModelAdmission admitted =
      AdmitModels({r.Stop, r.Budget}, own, perModelBytes, std::min(cores, count));
  if (admitted.Refused) {
    for (auto& refused : out.Refused) refused = admitted.Refused;
    return out;
  }
  const BeamModelMaker maker = ModelMaker(r.Model, r.Stop, admitted.Grant.PerWorker());
  tbb::enumerable_thread_specific<std::unique_ptr<BeamModel>> models(maker);
  tbb::task_arena arena(admitted.Grant.Workers());
  arena.execute([&] {
    tbb::parallel_for(tbb::blocked_range<int>(0, count, 1), [&](const tbb::blocked_range<int>& b) {
      BeamModel& model = *models.local();
      for (int i = b.begin(); i != b.end(); ++i) {
        const YagiDesign d = make(i);
        for (std::size_t p = 0; p < points; ++p) {
          const std::size_t at = static_cast<std::size_t>(i) * points + p;
          const float f = r.FreqsMhz[p];
          RadiationTables tables;
          out.Refused[at] = r.Stop.stop_requested() ? Refusal{.Kind = RefusalKind::Stopped}
                                                    : model.Analyse(d, f, tables);
          if (!out.Refused[at]) {
            out.Figures[at] = FiguresOf(f, tables, r.Z0Ohm, nullptr);
            out.Values[at] = ValuesOf(out.Figures[at]);
          }
          if (r.Done != nullptr) r.Done->fetch_add(1, std::memory_order_relaxed);
        }
      }
    });
  });
  return out;
}

int ParameterCount(const YagiDesign& d) { return d.Numel + std::max(0, d.Numel - 1); }

// Parameter q (0-based): element lengths first, then the spacings.
void Perturb(YagiDesign& d, int q, double inches) {
  if (q < d.Numel) {
    AddLength(d, q + 1, inches);
  } else {
    d.ElSpace(q - d.Numel + 1) += static_cast<float>(inches);
  }
}

std::vector<Sensitivity> SensitivitiesOf(const YagiDesign& d, const ToleranceRequest& r,
                                         std::size_t perModelBytes) {
  const int params = ParameterCount(d);
  const double h = r.StepInches;
  // Design 2q is parameter q at +h, 2q + 1 at -h.
  const Analysed a = AnalyseDesigns(
      2 * params,
      [&](int i) {
        YagiDesign built = d;
        Perturb(built, i / 2, i % 2 == 0 ? h : -h);
        return built;
      },
      r, perModelBytes);
  const std::size_t points = r.FreqsMhz.size();
  const double stepMm = 2.0 * h * kMmPerInch;
  std::vector<Sensitivity> out;
  for (int q = 0; q < params; ++q) {
    Sensitivity s;
    s.What = q < d.Numel ? ToleranceParameter::Length : ToleranceParameter::Spacing;
    s.Index = q < d.Numel ? q + 1 : q - d.Numel + 1;
    const double tolMm =
        (s.What == ToleranceParameter::Length ? r.Spread.LengthInches : r.Spread.SpacingInches) *
        kMmPerInch;
    for (std::size_t p = 0; p < points; ++p) {
      const FigureValues& up = a.Values[(2 * q) * points + p];
      const FigureValues& down = a.Values[(2 * q + 1) * points + p];
      FigureValues per{};
      for (int f = 0; f < kToleranceFigures; ++f) {
        per[f] = (up[f] - down[f]) / stepMm;
        if (kNoticeable[f] > 0.0 && std::isfinite(per[f])) {
          s.Score = std::max(s.Score, std::abs(per[f]) * tolMm / kNoticeable[f]);
        }
      }
      s.PerMm.push_back(per);
    }
    s.Critical = s.Score >= 1.0;
    out.push_back(std::move(s));
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const Sensitivity& x, const Sensitivity& y) { return x.Score > y.Score; });
  return out;
}

}  // namespace

FigureValues ValuesOf(const PointFigures& p) {
  return {p.ForwardGain, p.FrontBack, p.FrontRear, p.FeedR, p.FeedX, p.Swr};
}

double Quantile(const std::vector<double>& sorted, double p) {
  if (sorted.empty()) return kNaN;
  const double h = (static_cast<double>(sorted.size()) - 1.0) * p;
  const auto lo = static_cast<std::size_t>(std::floor(h));
  const std::size_t hi = std::min(lo + 1, sorted.size() - 1);
  const double frac = h - static_cast<double>(lo);
  // Equal neighbours give the value itself, exactly.
  if (sorted[hi] == sorted[lo]) return sorted[lo];
  return sorted[lo] + frac * (sorted[hi] - sorted[lo]);
}

std::vector<double> SampleDraws(const YagiDesign& d, const ToleranceSpread& spread,
                                std::uint64_t seed, int index) {
  SampleStream s(seed, index);
  std::vector<double> draws;
  for (int k = 1; k <= d.Numel; ++k) draws.push_back(spread.LengthInches * s.Within(spread.Draw));
  for (int k = 1; k < d.Numel; ++k) draws.push_back(spread.SpacingInches * s.Within(spread.Draw));
  for (int k = 1; k <= d.Numel; ++k) {
    for (int j = 1; j <= d.MaxSeg(k); ++j) {
      draws.push_back(spread.DiameterInches * s.Within(spread.Draw));
    }
  }
  return draws;
}

YagiDesign BuiltSample(const YagiDesign& d, const ToleranceSpread& spread, std::uint64_t seed,
                       int index) {
  const std::vector<double> draws = SampleDraws(d, spread, seed, index);
  YagiDesign built = d;
  std::size_t n = 0;
  for (int k = 1; k <= d.Numel; ++k) AddLength(built, k, draws[n++]);
  for (int k = 1; k < d.Numel; ++k) built.ElSpace(k) += static_cast<float>(draws[n++]);
  for (int k = 1; k <= d.Numel; ++k) {
    for (int j = 1; j <= d.MaxSeg(k); ++j) {
      built.Seg(k, j).SegDia += static_cast<float>(draws[n++]);
    }
  }
  return built;
}

int ToleranceAnalyses(const YagiDesign& d, const ToleranceRequest& request) {
  const int points = static_cast<int>(request.FreqsMhz.size());
  return points * (1 + (request.Sensitivities ? 2 * ParameterCount(d) : 0) + request.Samples);
}

ToleranceResult AnalyseTolerance(const YagiDesign& d, const ToleranceRequest& request) {
  ToleranceResult out;
  const std::size_t points = request.FreqsMhz.size();
  float top = 0.0F;
  for (float f : request.FreqsMhz) top = std::max(top, f);
  const std::size_t perModel = LargestWorkBytes(d, request, top);

  const Analysed nominal = AnalyseDesigns(
      1, [&](int) { return d; }, request, perModel);
  for (std::size_t p = 0; p < points; ++p) {
    if (nominal.Refused[p]) {
      out.NominalRefused = nominal.Refused[p];
      out.NominalRefusedAtMhz = request.FreqsMhz[p];
      return out;
    }
    out.Nominal.push_back(nominal.Figures[p]);
  }
  if (request.Sensitivities) out.Sensitivities = SensitivitiesOf(d, request, perModel);
  if (request.Samples <= 0) return out;

  const Analysed mc = AnalyseDesigns(
      request.Samples, [&](int i) { return BuiltSample(d, request.Spread, request.Seed, i); },
      request, perModel);
  out.Samples = request.Samples;
  out.SampleValues = mc.Values;
  out.ShareMeetingAt.assign(points, 0.0);
  int meetingAll = 0;
  std::vector<int> meetingAt(points, 0);
  for (int i = 0; i < request.Samples; ++i) {
    bool all = true;
    bool refused = false;
    for (std::size_t p = 0; p < points; ++p) {
      const std::size_t at = static_cast<std::size_t>(i) * points + p;
      if (mc.Refused[at]) {
        refused = true;
        all = false;
        continue;
      }
      const FigureValues& v = mc.Values[at];
      const bool fb = !request.MinFrontBack ||
                      v[static_cast<int>(ToleranceFigure::FrontBack)] >= *request.MinFrontBack;
      const bool swr =
          !request.MaxSwr || v[static_cast<int>(ToleranceFigure::Swr)] <= *request.MaxSwr;
      if (fb && swr) {
        ++meetingAt[p];
      } else {
        all = false;
      }
    }
    if (refused) ++out.SamplesRefused;
    if (all) ++meetingAll;
  }
  const double n = request.Samples;
  out.ShareMeeting = meetingAll / n;
  for (std::size_t p = 0; p < points; ++p) out.ShareMeetingAt[p] = meetingAt[p] / n;

  for (std::size_t p = 0; p < points; ++p) {
    PercentileSet set;
    for (int f = 0; f < kToleranceFigures; ++f) {
      std::vector<double> column;
      for (int i = 0; i < request.Samples; ++i) {
        const std::size_t at = static_cast<std::size_t>(i) * points + p;
        if (!mc.Refused[at]) column.push_back(mc.Values[at][f]);
      }
      std::sort(column.begin(), column.end());
      set.P5[f] = Quantile(column, 0.05);
      set.P50[f] = Quantile(column, 0.50);
      set.P95[f] = Quantile(column, 0.95);
    }
    out.Percentiles.push_back(set);
  }
  return out;
}

ToleranceChart ToleranceChartOf(const YagiDesign& d, const ToleranceRequest& request,
                                const ToleranceResult& result, LengthUnit unit) {
  ToleranceChart c;
  c.Title = TrimmedLabel(d.Label);
  c.Model = ChartCaptionOf(request.Model);
  // Two decimals of a millimetre, three of an inch: a tolerance's own digits.
  const std::string unitName(UnitName(unit));
  const auto shown = [&](double inches) {
    char buf[32];
    std::snprintf(buf, sizeof buf, IsMetric(unit) ? "%.2f" : "%.3f", FromInches(inches, unit));
    return std::string(buf) + " " + unitName;
  };
  c.Subtitle = "Lengths +-" + shown(request.Spread.LengthInches) + ", spacings +-" +
               shown(request.Spread.SpacingInches) + ", diameters +-" +
               shown(request.Spread.DiameterInches) + " (" +
               (request.Spread.Draw == ToleranceDraw::Uniform ? "uniform" : "normal") + "), " +
               std::to_string(result.Samples) + " built antennas, seed " +
               std::to_string(request.Seed);
  c.BandLowMhz = d.FreqLow;
  c.BandHighMhz = d.FreqHigh;
  c.Z0Ohm = request.Z0Ohm;
  for (std::size_t p = 0; p < result.Percentiles.size(); ++p) {
    const FigureValues nominal = ValuesOf(result.Nominal[p]);
    const PercentileSet& s = result.Percentiles[p];
    const auto triple = [&](ToleranceFigure f) {
      const int i = static_cast<int>(f);
      return std::array<double, 3>{nominal[i], s.P5[i], s.P95[i]};
    };
    c.Points.push_back({result.Nominal[p].FreqMhz, triple(ToleranceFigure::Gain),
                        triple(ToleranceFigure::FrontBack), triple(ToleranceFigure::Swr)});
  }
  // In frequency order, as the picture draws them.
  std::stable_sort(c.Points.begin(), c.Points.end(),
                   [](const ToleranceChartPoint& a, const ToleranceChartPoint& b) {
                     return a.FreqMhz < b.FreqMhz;
                   });
  return c;
}

}  // namespace yagi
