// Everything the analyzer holds for a whole run: the one design, the name of
// its file, the present frequency (0 means no design yet), the gamma-match
// record, the output switches of the results display, and the work areas of
// the model and of the last display, or the model the program handed in.
// The main program owns one instance and passes it by reference; every
// table is fixed in size.
#pragma once

#include <cstdint>
#include <string>

#include "design/yagi_design.h"
#include "hallen/analysis.h"
#include "hallen/model_constants.h"
#include "plots/plot_patterns.h"
#include "results/beam_model.h"
#include "results/gamma_match.h"
#include "results/radiation.h"

namespace yagi {

inline constexpr std::size_t kAnalyzerFileNameLength = 32;
inline constexpr std::size_t kMenuFileNameShown = 20;

struct AnalyzerState {
  YagiDesign Design;
  std::string FileName;      // at most 32 characters
  float PresentFreq = 0.0F;  // MHz; 0: no design present
  GammaMatch Gamma;
  int LineCount = 1;                       // printer paging of the sweep report
  char OutputChoice = ' ';                 // 'P'/'p': printer, else screen
  char StorePattern = ' ';                 // 'Y'/'y': write the pattern file
  int MutualSteps = kAnalyzerMutualSteps;  // Simpson intervals, two different elements
  int SelfSteps = kAnalyzerSelfSteps;      // Simpson intervals, an element with itself
  std::int32_t MenuChoice = 0;
  std::int32_t SubmenuChoice = 0;
  PlotDialogState Plot;

  // The model handed in by the program (`sorvatik --model full`), which
  // fills the radiation tables itself; none: the analyzer's own, on Work.
  BeamModel* Model = nullptr;
  AnalysisWork Work;          // the last analysis
  RadiationTables Radiation;  // the last display
  float Vswr = 0.0F;

  bool designPresent() const { return PresentFreq != 0.0F; }
};

}  // namespace yagi
