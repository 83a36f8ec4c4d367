// sorvatik nec: the NEC-2 deck of a design on standard output or in a file,
// or, with --compare, the model's figures beside those nec2c finds on the
// same deck.
#pragma once

#include <ostream>

#include "cli/cli_request.h"

namespace yagi {

inline constexpr int kExitNecEngine = 5;  // nec2c missing, or it gave no figures

int RunNecRequest(const CliRequest& request, std::ostream& out, std::ostream& err);

}  // namespace yagi
