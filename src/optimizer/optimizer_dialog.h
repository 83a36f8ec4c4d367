// The optimizer's whole dialog: load a yagi data file and take the band
// edges, then vary one element's outermost tube or one spacing in nine steps,
// tabulate gain and F/B at the low edge, the geometric middle and the high
// edge of the band, adopt the step the user picks, and save on request.
//
// An empty name at the first file prompt ends the run. Saving onto a name
// that is taken asks first whether to reuse it.
//
// Bad answers are asked again rather than ending the run. An input that has
// ended for good ends the run as if the user had quit: the open line is
// ended, nothing half written is left behind, and the status is 0.
#pragma once

#include <istream>
#include <ostream>

#include "console/console.h"
#include "results/beam_model.h"

namespace yagi {

int RunOptimizer(std::istream& in, std::ostream& out, ConsoleOptions options);

// The same dialog on a `model` handed in (the full-wave model of `zandril
// --model full`): every trial's gain and F/B are that model's, said once
// before the first question; null: the optimizer's own trial model.
int RunOptimizerOn(std::istream& in, std::ostream& out, ConsoleOptions options, BeamModel* model);

}  // namespace yagi
