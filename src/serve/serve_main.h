// `sorvatik serve DESIGN.yag [--port N] [--host ADDR] [--no-browser]`: the
// design served to a browser page until Ctrl-C (SIGINT), SIGTERM or SIGHUP.
#pragma once

#include <string>
#include <vector>

namespace yagi {

// `args` are the arguments after "serve". Exit status 0 when stopped by a
// signal, 2 for a usage error, 3 for a design file that cannot be taken, 1
// when the address cannot be served.
int ServeMain(const std::vector<std::string>& args);

}  // namespace yagi
