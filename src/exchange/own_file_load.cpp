#include "exchange/own_file_load.h"

#include "design/design_load.h"
#include "design/file_channel.h"
#include "numbers/safe_text.h"

namespace yagi {

std::variant<OwnDesign, std::string> LoadOwnDesign(const std::string& path,
                                                   const DesignImportOptions& options) {
  const std::optional<DesignFormat> format = DesignFormatOfName(path);
  if (!format) {
    std::variant<YagiDesign, DesignLoadError> loaded = LoadDesign(path);
    if (auto* why = std::get_if<DesignLoadError>(&loaded)) return DesignLoadText(*why);
    return OwnDesign{std::get<YagiDesign>(loaded), OwnFile{}, {}};
  }
  auto text = ReadWholeFile(path, kMaxDesignFileBytes);
  if (auto* fault = std::get_if<FileFault>(&text)) {
    return "File " + fault->Name + ": " + fault->Why;
  }
  OwnRead read = ReadOwnFile(*format, std::get<std::string>(text), options);
  if (read.Outcome.Error) return SafeText(path) + ": " + DescribeImportError(*read.Outcome.Error);
  return OwnDesign{read.Outcome.Design, std::move(read.File), std::move(read.Outcome.Notes)};
}

}  // namespace yagi
