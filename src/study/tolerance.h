// Build tolerances: how much a design's figures move when its cuts are not
// exact. Two studies on the model the request names:
//
//  (a) sensitivities: the change of gain, F/B, F/R, R, X and SWR per
//      millimetre of each element's length (tip to tip) and of each
//      spacing, at each band point, from a symmetric difference
//      (F(x + h) - F(x - h)) / 2h on the model (error O(h^2));
//  (b) a Monte-Carlo of built antennas: every element's length, every
//      spacing and every tube's diameter drawn within its tolerance, each
//      built antenna analysed at the band points; the 5th, 50th and 95th
//      percentiles of every figure at each point and the share of built
//      antennas that meet the targets at every point.
//
// A length changes both tip tubes by half of it (the element stays
// symmetric, as the models take it); a diameter changes the whole tube.
// Draws are uniform within +-tolerance, or normal with the tolerance as two
// standard deviations, cut off at the tolerance (redrawn beyond it). Each
// built antenna's numbers come from a generator seeded by the seed and the
// sample's index alone (SplitMix64), and every result is put in its
// sample's place, so a seed gives the same bytes on any number of workers.
// Lengths in inches inside; the sensitivities per millimetre, as a builder
// measures.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <stop_token>
#include <vector>

#include "design/yagi_design.h"
#include "exchange/length_units.h"
#include "hallen/refusal.h"
#include "plots/chart_values.h"
#include "study/figures.h"
#include "study/model_choice.h"

namespace yagi {

enum class ToleranceDraw { Uniform, Normal };

struct ToleranceSpread {
  double LengthInches = 0.0;    // +- on every element's tip-to-tip length
  double SpacingInches = 0.0;   // +- on every spacing
  double DiameterInches = 0.0;  // +- on every tube's diameter
  ToleranceDraw Draw = ToleranceDraw::Uniform;
};

// The figures a tolerance study follows, in this order everywhere.
enum class ToleranceFigure { Gain, FrontBack, FrontRear, R, X, Swr };
inline constexpr int kToleranceFigures = 6;
using FigureValues = std::array<double, kToleranceFigures>;
// The figures of one analysis, as FigureValues.
FigureValues ValuesOf(const PointFigures& p);

// What a parameter is: element k's length, or spacing k (element k to k + 1).
enum class ToleranceParameter { Length, Spacing };

// A change of a figure that a builder would notice, for ranking: 0.1 dB of
// gain, 1 dB of F/B or F/R, 0.1 of SWR (R and X show in the SWR).
inline constexpr FigureValues kNoticeable = {0.1, 1.0, 1.0, 0.0, 0.0, 0.1};

struct Sensitivity {
  ToleranceParameter What = ToleranceParameter::Length;
  int Index = 0;                    // element k, or spacing k
  std::vector<FigureValues> PerMm;  // per band point: d(figure)/d(mm)
  // The largest over the points and figures of |d/dmm| * tolerance (mm)
  // over the noticeable change: 1 or more, and the cut is critical.
  double Score = 0.0;
  bool Critical = false;
};

struct PercentileSet {
  FigureValues P5{}, P50{}, P95{};
};

struct ToleranceRequest {
  ModelChoice Model;
  std::vector<float> FreqsMhz;  // the band points
  float Z0Ohm = 50.0F;
  ToleranceSpread Spread;
  double StepInches = 1.0 / 25.4;  // the symmetric difference's h: 1 mm
  bool Sensitivities = true;
  int Samples = 1000;  // 0: no Monte-Carlo
  std::uint64_t Seed = 1;
  std::optional<double> MinFrontBack;  // dB, at every point
  std::optional<double> MaxSwr;        // at every point
  int Jobs = 0;                        // 0: one per core
  std::stop_token Stop;
  WorkBudget* Budget = nullptr;
  std::atomic<int>* Done = nullptr;  // analyses finished, for a progress display
};

struct ToleranceResult {
  std::vector<PointFigures> Nominal;  // per point
  // Set: the nominal design was refused at NominalRefusedAtMhz; nothing else.
  std::optional<Refusal> NominalRefused;
  float NominalRefusedAtMhz = 0.0F;
  // Critical first: by score, then lengths before spacings, by index.
  std::vector<Sensitivity> Sensitivities;
  // The Monte-Carlo: per point, over the samples the model analysed.
  std::vector<PercentileSet> Percentiles;
  int Samples = 0;
  int SamplesRefused = 0;              // not analysed at some point: left out, and not meeting
  double ShareMeeting = 0.0;           // at every point, of all samples
  std::vector<double> ShareMeetingAt;  // per point
  // Every sample's figures (sample-major, then point), NaN where refused:
  // for the picture and for checks against the sensitivities.
  std::vector<FigureValues> SampleValues;
};

// The number of analyses a request makes (for a progress display).
int ToleranceAnalyses(const YagiDesign& d, const ToleranceRequest& request);

ToleranceResult AnalyseTolerance(const YagiDesign& d, const ToleranceRequest& request);

// Sample `index` of the Monte-Carlo as built: the design with its draws.
YagiDesign BuiltSample(const YagiDesign& d, const ToleranceSpread& spread, std::uint64_t seed,
                       int index);

// The draws of sample `index`, in inches, in the order they are applied:
// element 1..n lengths, spacings 1..n-1, then every tube's diameter
// element by element; each within +-its tolerance.
std::vector<double> SampleDraws(const YagiDesign& d, const ToleranceSpread& spread,
                                std::uint64_t seed, int index);

// The picture's values: the nominal figures and the 5th and 95th
// percentiles at each point, titled with the design and the tolerances in
// `unit`, the unit of the tables beside it.
ToleranceChart ToleranceChartOf(const YagiDesign& d, const ToleranceRequest& request,
                                const ToleranceResult& result, LengthUnit unit);

// The p-th quantile (0..1) of `sorted` (ascending), interpolated linearly
// between order statistics (Hyndman and Fan's type 7); NaN when empty.
double Quantile(const std::vector<double>& sorted, double p);

}  // namespace yagi
