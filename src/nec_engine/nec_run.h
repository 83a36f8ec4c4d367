// Runs the NEC-2 engine nec2c on a deck: in a private temporary folder
// (mkdtemp), started from the search path with an argument vector (no
// shell), in a process group of its own, its listing read back; the folder
// and everything in it are removed before returning.
//
// The run is bounded (NecRunLimits): the wait polls the engine every few
// milliseconds, and at the wall-clock limit, on a stop asked through `stop`,
// or when its listing or its messages grow past their bound, the whole
// process group is killed (a shell script's children too) and reaped, and the
// outcome says which. A listing past its bound is never read.
#pragma once

#include <stop_token>
#include <string>

#include "nec/nec_output.h"

namespace yagi {

// Within the programs' limits (nec_output.h): the engine of the faces.
NecRunOutcome RunNecEngine(const std::string& deck, std::stop_token stop = {});

NecRunOutcome RunNecEngineWithin(const std::string& deck, const NecRunLimits& limits,
                                 std::stop_token stop = {});

}  // namespace yagi
