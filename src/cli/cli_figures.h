// The figures of the command line, from the analyzer's own model and results
// code: the design loaded as the interactive load checks it, the analysis of
// every frequency on all cores (each worker with its own work area, so the
// figures do not depend on how many), and a gamma match designed as the
// interactive gamma choice designs it. No console, no files written.
#pragma once

#include <atomic>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "cli/cli_request.h"
#include "design/yagi_design.h"
#include "model/refusal.h"
#include "results/gamma_match.h"
#include "results/radiation.h"

namespace yagi {

// The interactive analyzer's integration step counts.
inline constexpr int kCliMutualSteps = 30;
inline constexpr int kCliSelfSteps = 100;

// The design in `path`, or the one-line reason it cannot be taken: a file
// that is missing or unreadable, or the file, line and expectation of a
// malformed one, as the interactive load words it.
std::variant<YagiDesign, std::string> LoadDesign(const std::string& path);

// The band centre: the geometric mean of the band edges, in single precision.
float BandCentreMhz(const YagiDesign& d);

// The most points a sweep may have.
inline constexpr int kMaxSweepPoints = 100000;

// The frequencies of a sweep: with a step, the nearest whole number of steps
// from `from` to `to` plus one, each frequency from + (p - 1) step in single
// precision; otherwise `points` spread evenly, both ends included. Empty when
// the step leads away from `to` or makes more than kMaxSweepPoints.
std::vector<float> SweepFrequencies(float fromMhz, float toMhz, std::optional<float> stepMhz,
                                    int points);

// One frequency's figures.
struct PointFigures {
  float FreqMhz = 0.0F;
  float ForwardGain = 0.0F;  // dBi
  float FrontBack = 0.0F;    // dB, the analyzer's F/B
  double FrontRear = 0.0;    // dB
  float FeedR = 0.0F;        // ohms, as the result lines show them
  float FeedX = 0.0F;
  double Swr = 0.0;  // bare, on the line of the request's impedance
  std::optional<double> BeamwidthE;
  std::optional<double> BeamwidthH;
  std::optional<float> SwrGamma;  // through the gamma match, when one is designed
};

// What the model made of one frequency.
struct PointOutcome {
  PointFigures Figures;
  std::optional<Refusal> Refused;  // set: Figures holds only FreqMhz
};

// A designed gamma match and where it was designed.
struct CliGamma {
  GammaMatch Match;
  float DesignFreqMhz = 0.0F;
};

// The gamma match for `rod` on a cable of `z0`, designed at `freqMhz` from
// the feed impedance found there; or the one-line reason there is none (the
// model's refusal at that frequency, a design of one element, or a rod and
// spacing that admit no match).
std::variant<CliGamma, std::string> DesignCliGamma(const YagiDesign& d, float freqMhz, float z0,
                                                   const CliGammaRod& rod);

// The figures of one solved analysis.
PointFigures FiguresOf(float freqMhz, RadiationTables& r, float z0, const CliGamma* gamma);

// Every frequency analysed, in the order given, on up to `jobs` workers (0:
// one per core). `done` counts the points finished, for a progress display.
std::vector<PointOutcome> AnalysePoints(const YagiDesign& d, std::span<const float> freqsMhz,
                                        float z0, const CliGamma* gamma, int jobs,
                                        std::atomic<int>* done = nullptr);

// One analysis whose pattern tables are wanted: nullopt when `r` holds them.
std::optional<Refusal> AnalyseOne(const YagiDesign& d, float freqMhz, RadiationTables& r);

// The model's words for a refusal, as the interactive program shows them.
std::string RefusalText(const Refusal& refusal);
// The one-line text of a refusal at a frequency, "at F MHz: WHAT".
std::string RefusalAt(float freqMhz, const Refusal& refusal);

}  // namespace yagi
