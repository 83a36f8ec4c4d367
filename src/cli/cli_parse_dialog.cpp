// The interactive dialogs' model: `--model full` (or `--model classic`, the
// default) anywhere among the arguments of `sorvatik [DESIGN]` and
// `zandril [DESIGN]`, and the one table of which face uses which model that
// both programs' help ends with.
#include <string_view>

#include "cli/cli_parse_parts.h"
#include "numbers/option_values.h"

namespace yagi::cli_parse {

DialogArgs TakeDialogModel(const std::vector<std::string>& args) {
  DialogArgs taken;
  constexpr std::string_view kJoined = "--model=";
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view name;
    if (args[i] == "--model") {
      if (i + 1 == args.size()) {
        taken.Refused = "--model needs a value: full or classic";
        return taken;
      }
      name = args[++i];
    } else if (args[i].starts_with(kJoined)) {
      name = std::string_view(args[i]).substr(kJoined.size());
    } else {
      taken.Rest.push_back(args[i]);
      continue;
    }
    // Only the model's name: a dialog stands in free space on the model's
    // own segmentation, so --segments, --height and --ground are not taken.
    const auto kind = ModelKindNamed(name);
    if (!kind) {
      taken.Refused = "--model: " + Quoted(name) + " is not full or classic";
      return taken;
    }
    taken.Model = *kind;
    taken.Given = true;
  }
  return taken;
}

std::string ModelTableHelp() {
  return "Models, by face (every table, file and picture names the one it came from):\n"
         "  face                                 default    to switch\n"
         "  sorvatik [DESIGN], the analyzer      classic    sorvatik --model full [DESIGN]\n"
         "  zandril [DESIGN], the optimizer      classic    zandril --model full [DESIGN]\n"
         "  sorvatik analyze, sweep, pattern,    full-wave  --model classic\n"
         "    nec --compare\n"
         "  sorvatik heights                     full-wave  (over ground: full-wave only)\n"
         "  sorvatik serve, the page             full-wave  the page's model menu\n"
         "  zandril tune                         full-wave  --model classic\n"
         "classic: each dialog's own model (the analyzer's Hallen currents, the optimizer's\n"
         "induced-EMF trials); full-wave: the tubes solved segment by segment.";
}

}  // namespace yagi::cli_parse
