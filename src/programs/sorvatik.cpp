// sorvatik: the Yagi beam analyzer. Without arguments the interactive
// program; with a design file alone, the interactive program with it
// loaded; `serve` the page in the browser; otherwise one command of the
// command line.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "analyzer/analyzer.h"
#include "cli/cli_parse.h"
#include "cli/cli_run.h"
#include "design/design_load.h"
#include "design/temporary_names.h"
#include "exchange/own_file.h"
#include "numbers/safe_text.h"
#include "programs/program_output.h"
#include "reports/exit_status.h"
#include "serve/serve_main.h"
#include "study/model_choice.h"

int main(int argc, char** argv) {
  using namespace yagi;
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  // The browser page has a command line of its own.
  if (!args.empty() && args.front() == "serve") return ServeMain({args.begin() + 1, args.end()});
  const CliParse parse = ParseSorvatikArgs(args);
  ConsoleOptions options;
  options.InputIsTerminal = ::isatty(0) == 1;
  options.OutputIsTerminal = ::isatty(1) == 1;
  if (options.OutputIsTerminal) options.TerminalFd = 1;
  options.InputFile = stdin;
  // `--model full`: the dialog's figures from the full-wave model, made
  // here so that the dialog depends on the model's interface alone.
  std::unique_ptr<BeamModel> dialogModel;
  if (parse.DialogModel == ModelKind::Full) dialogModel = ModelMaker(kFullModel)();
  switch (parse.What) {
    case CliParse::Outcome::Interactive:
      return RunAnalyzerWithDesign(std::cin, std::cout, options, nullptr, dialogModel.get());
    case CliParse::Outcome::InteractiveDesign: {
      auto loaded = LoadDesign(parse.Request.DesignPath);
      if (auto* why = std::get_if<DesignLoadError>(&loaded)) {
        std::cerr << "sorvatik: "
                  << SafeText(DialogTakesDataFileOnly(parse.Request.DesignPath)
                                  .value_or(DesignLoadText(*why)))
                  << '\n';
        return kExitDesignFile;
      }
      const auto start = std::make_unique<StartDesign>();
      start->Design = std::get<YagiDesign>(loaded);
      start->FileName = parse.Request.DesignPath;
      return RunAnalyzerWithDesign(std::cin, std::cout, options, start.get(), dialogModel.get());
    }
    case CliParse::Outcome::Done:
      return WriteHelp("sorvatik", parse.Text, std::cerr);
    case CliParse::Outcome::Usage:
      std::cerr << SafeText(parse.Text) << '\n';
      return kExitUsage;
    case CliParse::Outcome::Run:
      break;
  }
  InstallTemporaryNameCleanup();
  return RunCliCommand(parse.Request, std::cerr, ::isatty(2) == 1);
}
