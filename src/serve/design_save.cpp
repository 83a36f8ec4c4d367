#include "serve/design_save.h"

#include <cerrno>
#include <sstream>

#include "design/file_channel.h"
#include "design/yagi_file.h"
#include "numbers/safe_text.h"

namespace yagi {

std::optional<std::string> SaveNameRefusal(std::string_view name) {
  if (name.empty()) return "no name was given";
  if (name.find('/') != std::string_view::npos) {
    return "a name without a folder part: the design is saved in its own folder";
  }
  if (name == "." || name == ".." || name.find("..") != std::string_view::npos) {
    return "a name without \"..\"";
  }
  for (const char c : name) {
    if (IsControlCharacter(c)) return "a name without control characters";
  }
  return std::nullopt;
}

SaveResult SaveDesignAs(const std::string& path, const YagiDesign& d, bool replace, Links links) {
  std::ostringstream text;
  WriteDesign(text, d);
  return SaveTextAs(path, text.str(), replace, links);
}

SaveResult SaveTextAs(const std::string& path, const std::string& text, bool replace, Links links) {
  if (links == Links::Refuse && IsSymbolicLink(path)) return {SaveOutcome::Link, ""};
  if (auto fault = WriteResultFile(path, text, replace ? Existing::Replace : Existing::Keep,
                                   ReplaceOptions{links})) {
    // A link planted between the look above and the exclusive creation.
    if (fault->Errno == EEXIST && links == Links::Refuse && IsSymbolicLink(path)) {
      return {SaveOutcome::Link, ""};
    }
    if (!replace && fault->Errno == EEXIST) return {SaveOutcome::Exists, ""};
    return {SaveOutcome::Failed, fault->Why};
  }
  return {SaveOutcome::Saved, ""};
}

}  // namespace yagi
