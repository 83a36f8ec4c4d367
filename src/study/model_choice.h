// Which model of the beam a study runs on. The one place where a request's
// choice becomes a model: every face names its model in the request and
// nothing else makes one.
//   full     the full-wave model (src/fullwave): the tubes solved segment
//            by segment, in double precision; the faces' default;
//   classic  the analyzer's own model, as the interactive programs use it.
// The full-wave model may stand over a ground (fullwave/ground.h): the beam
// horizontal at a height, over a perfect or a real ground; free space when
// none is given.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>

#include "design/yagi_design.h"
#include "fullwave/ground.h"
#include "hallen/refusal.h"
#include "results/beam_model.h"
#include "study/work_budget.h"

namespace yagi {

enum class ModelKind { Full, Classic };

struct ModelChoice {
  ModelKind Kind = ModelKind::Full;
  // Full: segments per half wavelength on every tube; 0 chooses them from
  // the wavelength and the tubes, converged by construction.
  int SegmentsPerHalfWave = 0;
  // Full: unset in free space; set, the ground and the boom's height.
  std::optional<GroundPlane> Ground;
  // Full: the tubes' conductivity, S/m (fullwave/conductor_loss.h); 0, the
  // default, perfect conductors, as NEC-2's decks of the designs have them.
  double ConductivitySm = 0.0;
};

inline constexpr ModelChoice kFullModel{ModelKind::Full, 0, std::nullopt, 0.0};
inline constexpr ModelChoice kClassicModel{ModelKind::Classic, 0, std::nullopt, 0.0};

// The grounds known by name, with their constants (relative permittivity,
// conductivity in S/m), as the faces offer them.
struct NamedGround {
  std::string_view Name;
  GroundKind Kind;
  double Permittivity;
  double ConductivitySm;
};
std::span<const NamedGround> NamedGrounds();
// The named ground (height 0), or nullopt.
std::optional<GroundPlane> GroundNamed(std::string_view name);
// A ground's name: "perfect", a named ground whose constants it has, or
// "EPS,SIGMA" ("13,0.005").
std::string GroundName(const GroundPlane& g);
// "average ground (13, 0.005 S/m)", "perfect ground".
std::string GroundWords(const GroundPlane& g);

// A maker of models of the kind chosen, one per worker. The full-wave
// model looks at `stop` between its matrix blocks and refuses an analysis
// whose work area would be larger than `maxWorkBytes` (0: no bound); the
// classic model's is a few fixed tables, and its analyses are short.
BeamModelMaker ModelMaker(const ModelChoice& model, std::stop_token stop = {},
                          std::size_t maxWorkBytes = 0);

// The bytes one model's work area takes for design d at frequencies up to
// maxFreqMhz: the full-wave model's (FullWaveWorkBytes; for a design it
// refuses there, the largest it ever makes), 0 for the classic model
// (nothing that grows with the design).
std::size_t ModelWorkBytes(const YagiDesign& d, float maxFreqMhz, const ModelChoice& model);

// How a study runs: the stop it looks at between frequencies (and the
// model between its matrix blocks), and the budget its work areas are lent
// from; none: a budget of kDefaultWorkBudgetBytes for the call alone.
struct StudyWork {
  std::stop_token Stop;
  WorkBudget* Budget = nullptr;
};

// Workers for a study of up to `wanted` models of `perModelBytes` each,
// admitted by the work's budget (or `own` when it names none): the grant,
// or why nothing was admitted (FullWaveOverBudget, Stopped).
struct ModelAdmission {
  WorkGrant Grant;
  std::optional<Refusal> Refused;
};
ModelAdmission AdmitModels(const StudyWork& work, WorkBudget& own, std::size_t perModelBytes,
                           int wanted);

// The model's name in requests and in CSV and JSON output ("full", "classic").
std::string_view ModelName(ModelKind kind);
std::optional<ModelKind> ModelKindNamed(std::string_view name);

// One line for a text table's head: "Model: full-wave, ..." or "Model: classic".
std::string ModelLine(const ModelChoice& model);

}  // namespace yagi
