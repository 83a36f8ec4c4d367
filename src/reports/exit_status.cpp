#include "reports/exit_status.h"

namespace yagi {

std::string ExitStatusHelp() {
  return "Exit status: 0 done; 1 an output that could not be written (a table, a picture, a "
         "deck, a tuned design, an imported or exported design, a build sheet); 2 a usage error, "
         "or "
         "an output file that exists without --force; 3 the design file (or the file to "
         "import) missing, unreadable, larger than 4 MiB or malformed; 4 a design or frequency the "
         "model refuses "
         "(or a design of other than 2 to 35 elements for the optimizer, or one the build sheet "
         "or an MMANA-GAL file cannot describe); "
         "5 nec2c missing, without figures, or ended at its limits (300 s, 128 MiB of output); 6 "
         "zandril tune: tuned and written, but a "
         "constraint is missed.";
}

}  // namespace yagi
