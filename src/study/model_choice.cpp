/*
 * Turns a study's choice of model into working models and into words. ModelMaker gives a maker
 * that builds a fresh model at each call, ModelWorkBytes says how much memory one of them needs,
 * and AdmitModels takes such a byte count and asks a budget for workers. The remaining functions
 * translate grounds and model kinds to and from their names, and one table of grounds serves the
 * lookup in both directions.
 */
#include "study/model_choice.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <utility>

#include "fullwave/fullwave_model.h"

namespace yagi {

namespace {

// The full-wave model behind the interface every study uses; its work area
// is sized once, on the first design it is handed.
class FullBeamModel final : public BeamModel {
 public:
  // The options are fixed for the model's life: each Analyse passes the same ones, so only the
  // design and the frequency vary between calls.
  FullBeamModel(int segmentsPerHalfWave, std::optional<GroundPlane> ground, double conductivitySm,
                std::stop_token stop, std::size_t maxWorkBytes) {
    options_.SegmentsPerHalfWave = segmentsPerHalfWave;
    options_.ConductivitySm = conductivitySm;
    options_.Ground = ground;
    options_.Stop = std::move(stop);
    options_.MaxWorkBytes = maxWorkBytes;
  }
  std::optional<Refusal> Analyse(const YagiDesign& d, float freqMhz, RadiationTables& r) override {
    return model_.Analyse(d, freqMhz, options_, r);
  }

 private:
  FullWaveModel model_;
  FullWaveOptions options_;
};

}  // namespace

// The maker captures copies of the settings, not a reference to `model`, so it stays usable after
// the request it came from is gone.
BeamModelMaker ModelMaker(const ModelChoice& model, std::stop_token stop,
                          std::size_t maxWorkBytes) {
  if (model.Kind == ModelKind::Classic) {
    return [] { return std::make_unique<ClassicBeamModel>(); };
  }
  const int segments = model.SegmentsPerHalfWave;
  const std::optional<GroundPlane> ground = model.Ground;
  const double conductivity = model.ConductivitySm;
  // `stop` is moved into the closure but copied into each model made, so one stop request reaches
  // them all.
  return [segments, ground, conductivity, stop = std::move(stop), maxWorkBytes] {
    return std::make_unique<FullBeamModel>(segments, ground, conductivity, stop, maxWorkBytes);
  };
}

std::size_t ModelWorkBytes(const YagiDesign& d, float maxFreqMhz, const ModelChoice& model) {
  if (model.Kind == ModelKind::Classic) return 0;
  FullWaveOptions o;
  o.SegmentsPerHalfWave = model.SegmentsPerHalfWave;
  o.Ground = model.Ground;
  // The ground's height does not change the segmentation; a study of
  // heights leaves it unset (not finite) until each height is analysed.
  if (o.Ground && !std::isfinite(o.Ground->HeightM)) o.Ground->HeightM = 0.0;
  // Zero bytes means the model refuses the design. The top frequency is asked first because the
  // tubes are longest in wavelengths there.
  const std::size_t bytes = FullWaveWorkBytes(d, maxFreqMhz, o);
  if (bytes > 0) return bytes;
  // Refused at the top frequency; a lower one may still be taken, with a
  // work area up to the largest the model makes.
  return FullWaveWorkBytes(kMaxFullWaveUnknowns, kMaxFullWaveUnknowns, o.Ground.has_value());
}

// Either the grant has workers or Refused is set, so callers look at Refused before using the
// grant.
ModelAdmission AdmitModels(const StudyWork& work, WorkBudget& own, std::size_t perModelBytes,
                           int wanted) {
  WorkBudget& budget = work.Budget != nullptr ? *work.Budget : own;
  ModelAdmission a;
  a.Grant = budget.Admit(perModelBytes, wanted, work.Stop);
  // Tested before the worker count, so that a request too large for the budget is not reported as
  // Stopped.
  if (a.Grant.OverBudget()) {
    a.Refused = FullWaveOverBudgetRefusal(perModelBytes, budget.Capacity());
  } else if (a.Grant.Workers() == 0) {
    a.Refused = Refusal{.Kind = RefusalKind::Stopped};
  }
  return a;
}

namespace {

// Each row holds the permittivity, then the conductivity in S/m. GroundName matches them exactly
// and takes the first hit, so two real grounds must not share both constants.
constexpr std::array<NamedGround, 7> kNamedGrounds = {{
    {"perfect", GroundKind::Perfect, 1.0, 0.0},
    {"sea", GroundKind::Real, 81.0, 5.0},
    {"fresh-water", GroundKind::Real, 80.0, 0.001},
    {"very-good", GroundKind::Real, 20.0, 0.0303},
    {"average", GroundKind::Real, 13.0, 0.005},
    {"poor", GroundKind::Real, 5.0, 0.001},
    {"city", GroundKind::Real, 3.0, 0.001},
}};

// Six significant digits without trailing zeros: 13.0 gives "13", 0.0303 gives "0.0303".
std::string Shortest(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}

}  // namespace

std::span<const NamedGround> NamedGrounds() { return kNamedGrounds; }

// The match is exact, case included. The height comes back as 0, so the caller sets the real one.
std::optional<GroundPlane> GroundNamed(std::string_view name) {
  for (const NamedGround& n : kNamedGrounds) {
    if (n.Name == name) {
      return GroundPlane{.Kind = n.Kind,
                         .HeightM = 0.0,
                         .Permittivity = n.Permittivity,
                         .ConductivitySm = n.ConductivitySm};
    }
  }
  return std::nullopt;
}

std::string GroundName(const GroundPlane& g) {
  if (g.Kind == GroundKind::Perfect) return "perfect";
  for (const NamedGround& n : kNamedGrounds) {
    // The kind test skips the "perfect" row: a real ground with constants 1 and 0 is written
    // "1,0", not "perfect".
    if (n.Kind == GroundKind::Real && n.Permittivity == g.Permittivity &&
        n.ConductivitySm == g.ConductivitySm) {
      return std::string(n.Name);
    }
  }
  return Shortest(g.Permittivity) + "," + Shortest(g.ConductivitySm);
}

std::string GroundWords(const GroundPlane& g) {
  if (g.Kind == GroundKind::Perfect) return "perfect ground";
  const std::string name = GroundName(g);
  const std::string constants =
      "(" + Shortest(g.Permittivity) + ", " + Shortest(g.ConductivitySm) + " S/m)";
  // A comma marks the fallback form, so no name in the table may contain one. Constants 13 and
  // 0.0051 match no row and give "real ground (13, 0.0051 S/m)".
  if (name.find(',') != std::string::npos) return "real ground " + constants;
  return name + " ground " + constants;
}

std::string_view ModelName(ModelKind kind) {
  return kind == ModelKind::Classic ? "classic" : "full";
}

std::optional<ModelKind> ModelKindNamed(std::string_view name) {
  if (name == "full") return ModelKind::Full;
  if (name == "classic") return ModelKind::Classic;
  return std::nullopt;
}

std::string ModelLine(const ModelChoice& model) {
  if (model.Kind == ModelKind::Classic) return "Model: classic (the analyzer's own)";
  std::string line = "Model: full-wave, ";
  if (model.SegmentsPerHalfWave > 0) {
    line += std::to_string(model.SegmentsPerHalfWave) + " segments per half wavelength";
  } else {
    line += "segments chosen for convergence";
  }
  // A height that is not finite marks a study of heights, where no single boom height could be
  // printed.
  if (model.Ground && !std::isfinite(model.Ground->HeightM)) {
    line += "; over " + GroundWords(*model.Ground);  // a study of heights
  } else if (model.Ground) {
    char height[32];
    std::snprintf(height, sizeof height, "%.3f", model.Ground->HeightM);
    line += "; over " + GroundWords(*model.Ground) + ", the boom " + height + " m up";
  }
  // Zero stands for perfect conductors and adds nothing to the line; 3.5e7 adds "; tubes of
  // 3.5e+07 S/m, their loss included".
  if (model.ConductivitySm > 0.0) {
    char sigma[48];
    std::snprintf(sigma, sizeof sigma, "%.4g S/m", model.ConductivitySm);
    line += "; tubes of " + std::string(sigma) + ", their loss included";
  }
  return line;
}

}  // namespace yagi
