// The figures of a design at frequencies: every frequency analysed on all
// cores (each worker with a model of its own, so the figures do not depend on
// how many), the pattern of one frequency, and a matching network (a gamma
// match) designed on the fed element. Typed requests in, typed results out:
// no console, no files. MHz, ohms, inches.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <span>
#include <stop_token>
#include <variant>
#include <vector>

#include "design/yagi_design.h"
#include "hallen/refusal.h"
#include "matching/match_designer.h"
#include "matching/matching_network.h"
#include "results/radiation.h"
#include "study/model_choice.h"

namespace yagi {

// The band centre: the geometric mean of the band edges, in single precision.
float BandCentreMhz(const YagiDesign& d);

// The most points a sweep may have.
inline constexpr int kMaxSweepPoints = 100000;
// Points of a sweep without a step, as the command line's default.
inline constexpr int kDefaultSweepPoints = 21;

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
  // The strongest sidelobe below forward (StrongestSidelobe), dB: F/Sh in
  // the horizontal plane (the E plane; over ground the azimuth cut at
  // take-off), F/Sv in the vertical H plane (free space only: over ground
  // the elevation cut's lobes are the ground's, not the beam's).
  std::optional<double> SidelobeH;
  std::optional<double> SidelobeV;
  std::optional<float> SwrMatched;  // through the matching network, when one is designed
  // With the tubes' loss (ModelChoice::ConductivitySm): the radiated over
  // the taken power; the gain and the feed resistance already include it.
  std::optional<double> Efficiency;
  // Over ground (the model's ground set): ForwardGain is the gain at the
  // take-off angle, FrontBack the F/B at that elevation, BeamwidthE the
  // azimuth beamwidth at it and BeamwidthH the elevation beamwidth.
  std::optional<double> TakeOffDeg;
};

// What the model made of one frequency.
struct PointOutcome {
  PointFigures Figures;
  std::optional<Refusal> Refused;  // set: Figures holds only FreqMhz
};

// A designed matching network, where it was designed and the line it
// matches; shared, as every copy of a request shows the same network.
struct StudyMatch {
  std::shared_ptr<const MatchingNetwork> Network;
  float DesignFreqMhz = 0.0F;
  float Z0Ohm = 50.0F;  // the line its SWR is computed on
};

// Why no matching network was designed.
struct MatchRefusal {
  std::string Network;  // the kind in words: "gamma match"
  float FreqMhz = 0.0F;
  std::optional<Refusal> Model;  // set: the model refused the design at the frequency
  MatchRefusalKind What = MatchRefusalKind::NotMatchable;  // otherwise: the designer's reason
  // Where the fed element's length is the reason: how much shorter overall
  // it must be, inches.
  std::optional<double> ShortenInches;
};

// The network `designer` makes on a line of `z0`, designed on the fed
// element at `freqMhz` from the feed impedance the model finds there.
std::variant<StudyMatch, MatchRefusal> DesignMatch(const YagiDesign& d, float freqMhz, float z0,
                                                   const MatchDesigner& designer,
                                                   const ModelChoice& model,
                                                   const StudyWork& work = {});

// The impedance the line sees through `m` at a point's frequency, from the
// point's feed impedance; nothing where the network reflects everything.
std::optional<Impedance> MatchedImpedance(const StudyMatch& m, const PointFigures& p);

// The figures of one solved analysis (through a match the feed impedance in
// `r` becomes the one the network worked from, as the result lines show it).
PointFigures FiguresOf(float freqMhz, RadiationTables& r, float z0, const StudyMatch* match);

struct FiguresRequest {
  ModelChoice Model;
  std::vector<float> FreqsMhz;  // analysed in this order
  float Z0Ohm = 50.0F;
  std::optional<StudyMatch> Match;   // set: the SWR through it too
  int Jobs = 0;                      // workers; 0: one per core
  std::atomic<int>* Done = nullptr;  // counts the points finished, for a progress display
  // Looked at between frequencies and by the model between its matrix
  // blocks: the points not done when it is requested are refused Stopped.
  std::stop_token Stop;
  // The workers are as many as Jobs and the budget's memory allow (none
  // given: a budget of kDefaultWorkBudgetBytes for this call alone).
  WorkBudget* Budget = nullptr;
};

// Every frequency analysed, in the order given.
std::vector<PointOutcome> AnalysePoints(const YagiDesign& d, const FiguresRequest& request);

// The points up to the first refusal, and that refusal with its frequency.
struct PointTable {
  std::vector<PointFigures> Points;
  std::optional<Refusal> Refused;
  float RefusedAtMhz = 0.0F;
};
PointTable TableOf(const std::vector<PointOutcome>& outcomes);

// One frequency whose pattern tables are wanted.
struct PatternResult {
  PointFigures Figures;
  RadiationTables Tables;
};
std::variant<PatternResult, Refusal> AnalysePattern(const YagiDesign& d, float freqMhz, float z0,
                                                    const ModelChoice& model,
                                                    const StudyWork& work = {});

// A height study: one frequency, the beam over the model's ground at every
// height (metres; the ground's own height is not used), on all cores.
inline constexpr int kDefaultHeightPoints = 50;
inline constexpr int kMaxHeightPoints = 10000;
struct HeightsRequest {
  ModelChoice Model;  // the full-wave model with its ground
  float FreqMhz = 0.0F;
  std::vector<double> HeightsM;
  float Z0Ohm = 50.0F;
  int Jobs = 0;
  std::stop_token Stop;  // as FiguresRequest's
  WorkBudget* Budget = nullptr;
};
struct HeightOutcome {
  double HeightM = 0.0;
  PointFigures Figures;
  std::optional<Refusal> Refused;
};
std::vector<HeightOutcome> AnalyseHeights(const YagiDesign& d, const HeightsRequest& request);

// Heights from `fromM` to `toM`: with a step, the nearest whole number of
// steps plus one; otherwise `points` spread evenly, both ends included.
// Empty when the step leads away from `toM` or makes more than
// kMaxHeightPoints.
std::vector<double> HeightSteps(double fromM, double toM, std::optional<double> stepM,
                                int points = kDefaultHeightPoints);

}  // namespace yagi
