#include "autotune/tune_figures.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "matching/gamma_network.h"
#include "results/beam_figures.h"
#include "results/radiation.h"
#include "results/vswr.h"

namespace yagi {

float BandMiddleMhz(float lowMhz, float highMhz) { return std::sqrt(lowMhz * highMhz); }

std::vector<float> BandFrequencies(float lowMhz, float highMhz, int points) {
  std::vector<float> freqs;
  if (points <= 1) {
    freqs.push_back(BandMiddleMhz(lowMhz, highMhz));
    return freqs;
  }
  const double ratio = static_cast<double>(highMhz) / lowMhz;
  for (int p = 0; p < points; ++p) {
    if (p == 0) {
      freqs.push_back(lowMhz);
    } else if (p == points - 1) {
      freqs.push_back(highMhz);
    } else if (2 * p == points - 1) {
      freqs.push_back(BandMiddleMhz(lowMhz, highMhz));
    } else {
      freqs.push_back(
          static_cast<float>(lowMhz * std::pow(ratio, static_cast<double>(p) / (points - 1))));
    }
  }
  return freqs;
}

namespace {

double Capped(double swr) { return std::isfinite(swr) ? std::min(swr, kSwrCeiling) : kSwrCeiling; }

// The network on the fed element from the feed impedance at the middle;
// nothing where the feed admits none. A gamma match keeps its record for
// the report.
void DesignMatch(const YagiDesign& d, float freqMhz, const RadiationTables& r, float z0,
                 const MatchDesigner& designer, DesignFigures& out) {
  auto designed = designer.Design(d, {r.FeedR, r.FeedX}, freqMhz, z0);
  auto* network = std::get_if<std::shared_ptr<const MatchingNetwork>>(&designed);
  if (network == nullptr) return;
  out.Network = std::move(*network);
  if (const auto* gamma = dynamic_cast<const GammaNetwork*>(out.Network.get())) {
    out.Gamma = gamma->Match();
  }
}

}  // namespace

DesignFigures EvaluateTuneDesign(const YagiDesign& d, std::span<const float> freqsMhz, float lowMhz,
                                 float highMhz, const TuneGoal& goal, BeamModel& model) {
  DesignFigures out;
  RadiationTables r;
  RadiationTables atMiddle;
  const float middle = BandMiddleMhz(lowMhz, highMhz);
  // The gamma match of the goal's rod, or the goal's other network.
  std::optional<GammaDesigner> gamma;
  if (goal.Gamma) gamma.emplace(*goal.Gamma);
  const MatchDesigner* designer = gamma ? &*gamma : goal.Match.get();
  if (designer != nullptr) {
    // Designed first, so that every point's SWR can go through it; a middle
    // among the points is not solved twice.
    if (auto refusal = model.Analyse(d, middle, atMiddle)) {
      out.Refused = refusal;
      out.RefusedAtMhz = middle;
      return out;
    }
    DesignMatch(d, middle, atMiddle, goal.Z0Ohm, *designer, out);
    out.GammaMissing = !out.Network;
  }
  for (const float f : freqsMhz) {
    const bool solved = designer != nullptr && f == middle;
    if (solved) {
      r = atMiddle;
    } else {
      if (auto refusal = model.Analyse(d, f, r)) {
        out.Points.clear();
        out.Refused = refusal;
        out.RefusedAtMhz = f;
        return out;
      }
    }
    BandFigures p;
    p.FreqMhz = f;
    p.ForwardGain = r.ForwardGain;
    p.FrontBack = r.FrontBack;
    p.FrontRear = FrontRear(r);
    float feedR = r.FeedR;
    float feedX = r.FeedX;
    if (out.Network) {
      Impedance feed{feedR, feedX};
      p.Swr = Capped(SwrThrough(*out.Network, feed, f, goal.Z0Ohm));
      feedR = feed.R;
      feedX = feed.X;
    } else if (designer != nullptr) {
      p.Swr = kSwrCeiling;
    } else {
      p.Swr = Capped(BareSwr(feedR, feedX, goal.Z0Ohm));
    }
    // As the result lines show it: the match may nudge an exact 0 off 0.
    p.FeedR = feedR;
    p.FeedX = feedX;
    out.Points.push_back(p);
  }
  return out;
}

std::vector<TuneMiss> Misses(const DesignFigures& f, const TuneGoal& goal) {
  std::vector<TuneMiss> misses;
  if (f.Refused) {
    misses.push_back({MissKind::Refused, f.RefusedAtMhz, 0.0, 0.0, 0.0});
    return misses;
  }
  // Without a match there is no SWR to judge at any point; without an SWR
  // goal the match was only wanted for the table.
  const bool noMatch = f.GammaMissing && goal.MaxSwr;
  if (noMatch) misses.push_back({MissKind::GammaMatch, 0.0F, 0.0, 0.0, 0.0});
  for (const BandFigures& p : f.Points) {
    if (p.FrontBack < goal.MinFrontBack) {
      misses.push_back({MissKind::FrontBack, p.FreqMhz, p.FrontBack, goal.MinFrontBack,
                        static_cast<double>(goal.MinFrontBack) - p.FrontBack});
    }
    if (goal.MaxSwr && !noMatch && p.Swr > *goal.MaxSwr) {
      misses.push_back({MissKind::Swr, p.FreqMhz, p.Swr, *goal.MaxSwr, p.Swr - *goal.MaxSwr});
    }
  }
  return misses;
}

double LowestGain(const DesignFigures& f) {
  if (f.Refused || f.Points.empty()) return -std::numeric_limits<double>::infinity();
  double lowest = std::numeric_limits<double>::infinity();
  for (const BandFigures& p : f.Points)
    lowest = std::min(lowest, static_cast<double>(p.ForwardGain));
  return lowest;
}

}  // namespace yagi
