#include "autotune/tuner.h"

#include <tbb/blocked_range.h>
#include <tbb/info.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <nlopt.hpp>
#include <optional>

namespace yagi {

namespace {

// The run aims this far inside each constraint, so that rounding the result
// to the file's 3 decimals does not take it back over the edge.
constexpr double kFrontBackMarginDb = 0.01;
constexpr double kSwrMargin = 0.001;
// A tenth of an SWR step weighs like a dB of F/B.
constexpr double kSwrScale = 10.0;
// What a constraint reads when the model refuses the design there.
constexpr double kRefusedConstraint = 100.0;
// A refused design, or one without its gamma match, ranks below every miss.
constexpr double kWholeMiss = 1e6;
// Steps of COBYLA: the first a twentieth of each range (and half a dB for
// the gain bound), the last a ten-thousandth.
constexpr double kFirstStep = 0.05;
constexpr double kFirstGainStep = 0.5;
constexpr double kLastStep = 1e-4;
constexpr double kGainTolerance = 1e-5;
constexpr double kStartSpread = 0.125;
constexpr double kGainBoundDbi = 100.0;

// How good a design is: meeting the goal first, then a smaller shortfall,
// then a higher lowest gain.
struct Score {
  bool Feasible = false;
  double Shortfall = kWholeMiss;
  double Gain = -std::numeric_limits<double>::infinity();
};

Score ScoreOf(const DesignFigures& f, const TuneGoal& goal) {
  Score s;
  s.Shortfall = 0.0;
  for (const TuneMiss& m : Misses(f, goal)) {
    switch (m.Kind) {
      case MissKind::FrontBack:
        s.Shortfall += m.By;
        break;
      case MissKind::Swr:
        s.Shortfall += kSwrScale * m.By;
        break;
      case MissKind::GammaMatch:
      case MissKind::Refused:
        s.Shortfall += kWholeMiss;
        break;
    }
  }
  s.Feasible = s.Shortfall == 0.0;
  s.Gain = LowestGain(f);
  return s;
}

bool Better(const Score& a, const Score& b) {
  if (a.Feasible != b.Feasible) return a.Feasible;
  if (!a.Feasible && a.Shortfall != b.Shortfall) return a.Shortfall < b.Shortfall;
  return a.Gain > b.Gain;
}

// The goal the run steers by: a little inside the one asked for.
TuneGoal SteeringGoal(const TuneGoal& goal) {
  TuneGoal g = goal;
  g.MinFrontBack = static_cast<float>(goal.MinFrontBack + kFrontBackMarginDb);
  if (goal.MaxSwr) g.MaxSwr = static_cast<float>(*goal.MaxSwr - kSwrMargin);
  return g;
}

struct Problem {
  const YagiDesign& Start;
  const TuneSettings& Settings;
  const TuneSpace& Space;
  std::vector<float> Freqs;
  TuneGoal Steering;
};

bool CancelAsked(const TuneProgress* progress) {
  return progress != nullptr && progress->Cancel.load(std::memory_order_relaxed);
}

void NoteFeasible(TuneProgress* progress, double gain) {
  if (progress == nullptr) return;
  progress->AnyFeasible.store(true, std::memory_order_relaxed);
  double seen = progress->BestLowestGain.load(std::memory_order_relaxed);
  while (gain > seen &&
         !progress->BestLowestGain.compare_exchange_weak(seen, gain, std::memory_order_relaxed)) {
  }
}

// One start: its own design copy and work area, its best point so far.
class StartRun {
 public:
  StartRun(const Problem& p, TuneProgress* progress, const BeamModelMaker& makeModel)
      : p_(p), progress_(progress), design_(p.Start), model_(makeModel()) {}

  int Evaluations() const { return evaluations_; }
  const std::vector<double>& BestValues() const { return bestValues_; }
  BeamModel& Model() { return *model_; }

  // The figures at scaled point u (clamped to the bounds), and the best kept.
  const DesignFigures& Evaluate(const double* u) {
    const std::size_t n = p_.Space.Free.size();
    std::vector<double> point(u, u + n);
    if (evaluations_ > 0 && point == lastPoint_) return last_;
    std::vector<double> inches(n);
    for (std::size_t f = 0; f < n; ++f) {
      const TuneVariable& v = p_.Space.Variables[static_cast<std::size_t>(p_.Space.Free[f])];
      inches[f] = v.LowInches + std::clamp(point[f], 0.0, 1.0) * (v.HighInches - v.LowInches);
    }
    const std::vector<double> values = AllValues(p_.Space, inches);
    PutValues(p_.Space, values, design_);
    last_ = EvaluateTuneDesign(design_, p_.Freqs, p_.Settings.BandLowMhz, p_.Settings.BandHighMhz,
                               p_.Settings.Goal, *model_);
    lastPoint_ = std::move(point);
    ++evaluations_;
    if (progress_ != nullptr) progress_->Evaluations.fetch_add(1, std::memory_order_relaxed);
    const Score score = ScoreOf(last_, p_.Steering);
    if (bestValues_.empty() || Better(score, best_)) {
      best_ = score;
      bestValues_ = values;
      if (score.Feasible) NoteFeasible(progress_, score.Gain);
    }
    if (progress_ != nullptr && progress_->OnEvaluation) progress_->OnEvaluation(*progress_);
    return last_;
  }

  // The constraints at x = (u, t), each at most 0 when met. COBYLA asks
  // for them at every point it tries, so that is where a cancel is seen:
  // NLopt's C++ interface takes forced_stop from a callback as the order to
  // stop and throws it again from optimize().
  void Constraints(const double* x, double* c) {
    if (CancelAsked(progress_)) throw nlopt::forced_stop();
    const DesignFigures& f = Evaluate(x);
    const std::size_t n = p_.Space.Free.size();
    const double t = x[n];
    const std::size_t points = p_.Freqs.size();
    const bool swr = p_.Settings.Goal.MaxSwr.has_value();
    std::size_t at = 0;
    const bool whole = f.Refused || (swr && f.GammaMissing);
    for (std::size_t i = 0; i < points; ++i) {
      c[at++] = whole ? kRefusedConstraint : t - f.Points[i].ForwardGain;
    }
    for (std::size_t i = 0; i < points; ++i) {
      c[at++] = whole ? kRefusedConstraint : p_.Steering.MinFrontBack - f.Points[i].FrontBack;
    }
    if (swr) {
      for (std::size_t i = 0; i < points; ++i) {
        c[at++] = whole ? kRefusedConstraint : kSwrScale * (f.Points[i].Swr - *p_.Steering.MaxSwr);
      }
    }
    if (p_.Space.Dependent) {
      // The spacing that keeps the boom must stay inside its own bounds.
      const TuneVariable& v = p_.Space.Variables[static_cast<std::size_t>(*p_.Space.Dependent)];
      const double value = design_.ElSpace(v.Element);
      const double range = v.HighInches - v.LowInches;
      c[at++] = kSwrScale * (v.LowInches - value) / range;
      c[at++] = kSwrScale * (value - v.HighInches) / range;
    }
  }

  std::size_t ConstraintCount() const {
    const std::size_t points = p_.Freqs.size();
    return points * (p_.Settings.Goal.MaxSwr ? 3 : 2) + (p_.Space.Dependent ? 2 : 0);
  }

 private:
  const Problem& p_;
  TuneProgress* progress_;
  YagiDesign design_;
  std::unique_ptr<BeamModel> model_;
  int evaluations_ = 0;
  std::vector<double> lastPoint_;
  DesignFigures last_;
  Score best_;
  std::vector<double> bestValues_;
};

double Objective(unsigned n, const double* x, double* /*grad*/, void* /*data*/) {
  return -x[n - 1];  // maximise the gain bound t, the last variable
}

void ConstraintsOf(unsigned /*m*/, double* result, unsigned /*n*/, const double* x,
                   double* /*grad*/, void* data) {
  static_cast<StartRun*>(data)->Constraints(x, result);
}

StartOutcome RunStart(StartRun& run, const Problem& p, const std::vector<double>& start,
                      const TuneProgress* progress) {
  StartOutcome outcome;
  if (CancelAsked(progress)) {
    outcome.Stop = StartStop::Cancelled;
    return outcome;
  }
  const std::size_t n = p.Space.Free.size();
  const DesignFigures& first = run.Evaluate(start.data());
  const double lowest = LowestGain(first);
  const int left = p.Settings.MaxEvals - 1;
  if (n == 0 || left < 1) {
    outcome.Evaluations = run.Evaluations();
    outcome.Stop = n == 0 ? StartStop::Converged : StartStop::MaxEvals;
    return outcome;
  }
  std::vector<double> x = start;
  x.push_back(std::isfinite(lowest) ? lowest : 0.0);
  std::vector<double> lower(n, 0.0);
  std::vector<double> upper(n, 1.0);
  lower.push_back(-kGainBoundDbi);
  upper.push_back(kGainBoundDbi);
  std::vector<double> step(n, kFirstStep);
  step.push_back(kFirstGainStep);
  std::vector<double> xtol(n, kLastStep);
  xtol.push_back(kGainTolerance);

  nlopt::opt opt(nlopt::LN_COBYLA, static_cast<unsigned>(n + 1));
  opt.set_lower_bounds(lower);
  opt.set_upper_bounds(upper);
  opt.set_min_objective(Objective, nullptr);
  opt.add_inequality_mconstraint(ConstraintsOf, &run,
                                 std::vector<double>(run.ConstraintCount(), 1e-6));
  opt.set_xtol_abs(xtol);
  opt.set_ftol_abs(kGainTolerance);
  opt.set_initial_step(step);
  opt.set_maxeval(left);
  double value = 0.0;
  try {
    const nlopt::result r = opt.optimize(x, value);
    outcome.Stop = r == nlopt::MAXEVAL_REACHED ? StartStop::MaxEvals : StartStop::Converged;
  } catch (const nlopt::forced_stop&) {
    outcome.Stop = StartStop::Cancelled;
  } catch (const nlopt::roundoff_limited&) {
    outcome.Stop = StartStop::Converged;  // as close as the figures' precision allows
  } catch (const std::exception&) {
    outcome.Stop = StartStop::Failed;
  }
  outcome.Evaluations = run.Evaluations();
  return outcome;
}

// The scaled point of the design itself.
std::vector<double> DesignPoint(const TuneSpace& space) {
  std::vector<double> u;
  for (const int i : space.Free) {
    const TuneVariable& v = space.Variables[static_cast<std::size_t>(i)];
    u.push_back((v.StartInches - v.LowInches) / (v.HighInches - v.LowInches));
  }
  return u;
}

}  // namespace

std::vector<std::vector<double>> TuneStartPoints(const std::vector<double>& designPoint,
                                                 unsigned seed) {
  const std::size_t dims = designPoint.size();
  // The generalised golden ratio of `dims` dimensions, the root of
  // x^(dims + 1) = x + 1: its powers give the most even additive recurrence.
  double phi = 2.0;
  for (int i = 0; i < 64; ++i) phi = std::pow(1.0 + phi, 1.0 / static_cast<double>(dims + 1));
  std::vector<double> alpha(dims);
  for (std::size_t j = 0; j < dims; ++j) {
    alpha[j] = std::fmod(1.0 / std::pow(phi, static_cast<double>(j + 1)), 1.0);
  }
  std::vector<std::vector<double>> starts{designPoint};
  for (int s = 1; s < kTuneStarts; ++s) {
    const double index = static_cast<double>(seed) * (kTuneStarts - 1) + s;
    std::vector<double> u(dims);
    for (std::size_t j = 0; j < dims; ++j) {
      const double q = std::fmod(0.5 + index * alpha[j], 1.0);
      u[j] = std::clamp(designPoint[j] + (2.0 * q - 1.0) * kStartSpread, 0.0, 1.0);
    }
    starts.push_back(std::move(u));
  }
  return starts;
}

TuneResult Tune(const YagiDesign& d, const TuneSettings& settings, int jobs,
                const BeamModelMaker& makeModel, TuneProgress* progress) {
  TuneResult result;
  result.Settings = settings;
  result.Space = BuildTuneSpace(d, settings);
  result.FreqsMhz = BandFrequencies(settings.BandLowMhz, settings.BandHighMhz, settings.Points);
  const Problem problem{d, settings, result.Space, result.FreqsMhz, SteeringGoal(settings.Goal)};

  {
    const std::unique_ptr<BeamModel> model = makeModel();
    result.Before = EvaluateTuneDesign(d, result.FreqsMhz, settings.BandLowMhz,
                                       settings.BandHighMhz, settings.Goal, *model);
  }
  const std::vector<std::vector<double>> starts =
      TuneStartPoints(DesignPoint(result.Space), settings.Seed);
  // With nothing free every start is the design: one is enough.
  const std::size_t count = result.Space.Free.empty() ? 1 : starts.size();

  struct Candidate {
    std::vector<double> Values;
    DesignFigures Figures;
    YagiDesign Design;
    StartOutcome Outcome;
  };
  std::vector<Candidate> candidates(count);
  if (progress != nullptr) {
    progress->MostEvaluations.store(static_cast<long>(count) * settings.MaxEvals);
  }
  // COBYLA draws nothing at random; NLopt's generator is seeded all the same,
  // so that nothing of NLopt's could ever bring the clock into a run.
  nlopt::srand(settings.Seed);
  if (jobs <= 0) jobs = tbb::info::default_concurrency();
  tbb::task_arena arena(jobs);
  arena.execute([&] {
    tbb::parallel_for(
        tbb::blocked_range<std::size_t>(0, count, 1),
        [&](const tbb::blocked_range<std::size_t>& range) {
          for (std::size_t i = range.begin(); i != range.end(); ++i) {
            StartRun run(problem, progress, makeModel);
            Candidate& c = candidates[i];
            c.Outcome = RunStart(run, problem, starts[i], progress);
            // A cancelled run is not judged: it ends as soon
            // as every start has stopped.
            if (CancelAsked(progress)) continue;
            // Judged as the file will hold it.
            c.Values = AsFileHoldsValues(result.Space, run.BestValues(), settings.StepInches);
            c.Design = d;
            PutValues(result.Space, c.Values, c.Design);
            c.Figures = EvaluateTuneDesign(c.Design, result.FreqsMhz, settings.BandLowMhz,
                                           settings.BandHighMhz, settings.Goal, run.Model());
          }
        });
  });

  result.Tuned = d;
  result.After = result.Before;
  for (const TuneVariable& v : result.Space.Variables) result.Values.push_back(v.StartInches);
  if (CancelAsked(progress)) {
    result.Cancelled = true;
    for (const Candidate& c : candidates) {
      result.Starts.push_back(c.Outcome);
      result.Evaluations += c.Outcome.Evaluations;
    }
    return result;
  }
  Score best = ScoreOf(result.Before, settings.Goal);
  for (std::size_t i = 0; i < count; ++i) {
    const Candidate& c = candidates[i];
    result.Starts.push_back(c.Outcome);
    result.Evaluations += c.Outcome.Evaluations;
    const Score s = ScoreOf(c.Figures, settings.Goal);
    if (Better(s, best)) {
      best = s;
      result.FromStart = static_cast<int>(i);
      result.Values = c.Values;
      result.Tuned = c.Design;
      result.After = c.Figures;
    }
  }
  return result;
}

}  // namespace yagi
