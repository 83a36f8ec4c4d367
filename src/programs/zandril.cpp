// zandril, the Yagi optimizer: the dialog on the process's own console, its
// first question answered by a design file named on the command line;
// `zandril tune` the automatic tuning.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/cli_parse.h"
#include "design/design_load.h"
#include "design/temporary_names.h"
#include "exchange/own_file.h"
#include "numbers/safe_text.h"
#include "optimizer/optimizer_dialog.h"
#include "programs/answered_input.h"
#include "programs/program_output.h"
#include "reports/exit_status.h"
#include "reports/refusal_words.h"
#include "study/model_choice.h"
#include "tune_command/tune_command.h"

int main(int argc, char** argv) {
  using namespace yagi;
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (!args.empty() && args.front() == "tune") {
    InstallTemporaryNameCleanup();
    return TuneMain({args.begin() + 1, args.end()}, std::cerr, ::isatty(2) == 1);
  }
  const CliParse parse = ParseZandrilArgs(args);
  ConsoleOptions options;
  options.InputIsTerminal = ::isatty(0) == 1;
  options.OutputIsTerminal = ::isatty(1) == 1;
  options.InputFile = stdin;
  // `--model full`: the trials' figures from the full-wave model, made here
  // so that the dialog depends on the model's interface alone.
  std::unique_ptr<BeamModel> dialogModel;
  if (parse.DialogModel == ModelKind::Full) dialogModel = ModelMaker(kFullModel)();
  switch (parse.What) {
    case CliParse::Outcome::Done:
      return WriteHelp("zandril", parse.Text, std::cerr);
    case CliParse::Outcome::Usage:
      std::cerr << SafeText(parse.Text) << '\n';
      return kExitUsage;
    case CliParse::Outcome::InteractiveDesign: {
      // A file that cannot be taken ends the program as it ends the
      // analyzer's, rather than leaving the dialog asking for another.
      auto loaded = LoadDesign(parse.Request.DesignPath);
      if (auto* why = std::get_if<DesignLoadError>(&loaded)) {
        std::cerr << "zandril: "
                  << SafeText(DialogTakesDataFileOnly(parse.Request.DesignPath)
                                  .value_or(DesignLoadText(*why)))
                  << '\n';
        return kExitDesignFile;
      }
      const YagiDesign& d = std::get<YagiDesign>(loaded);
      if (d.Numel < 2 || d.Numel > kOptimizerCapacity) {
        TuneRefusal refusal;
        refusal.What = TuneRefusal::Kind::ElementCount;
        refusal.Count = d.Numel;
        std::cerr << "zandril: " << SafeText(TuneRefusalText(refusal, parse.Request.DesignPath))
                  << '\n';
        return kExitRefused;
      }
      // The name answers the dialog's first question, the file prompt.
      AnsweredInput answered(parse.Request.DesignPath + "\n", std::cin.rdbuf(),
                             options.InputIsTerminal ? &std::cout : nullptr);
      std::istream in(&answered);
      return RunOptimizerOn(in, std::cout, options, dialogModel.get());
    }
    case CliParse::Outcome::Interactive:
    case CliParse::Outcome::Run:
      break;
  }
  return RunOptimizerOn(std::cin, std::cout, options, dialogModel.get());
}
