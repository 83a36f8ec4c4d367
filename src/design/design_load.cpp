#include "design/design_load.h"

#include <cerrno>

#include "design/file_channel.h"

namespace yagi {

std::variant<YagiDesign, DesignLoadError> LoadDesign(const std::string& path) {
  DesignLoadError e;
  e.Path = path;
  InputFile in;
  if (auto fault = in.Open(path, kMaxDesignFileBytes)) {
    if (fault->Errno == 0 || (fault->Errno != ENOENT && !IsRegularFile(path))) {
      e.What = DesignLoadError::Kind::NotRegular;
    } else {
      e.What = DesignLoadError::Kind::Unreadable;
      e.Why = fault->Why;
    }
    return e;
  }
  YagiDesign d;
  std::optional<DesignReadError> error = ReadDesign(in.stream(), d);
  // As the interactive load: negative band edges give no band centre.
  if (!error && d.FreqLow < 0.0F) error = DesignReadError{4, "a low band edge of 0 MHz or more"};
  if (!error && d.FreqHigh < 0.0F) error = DesignReadError{5, "a high band edge of 0 MHz or more"};
  if (error) {
    e.What = DesignLoadError::Kind::Malformed;
    e.Read = *error;
    return e;
  }
  return d;
}

std::string DesignLoadText(const DesignLoadError& e) {
  switch (e.What) {
    case DesignLoadError::Kind::NotRegular:
      return "File " + e.Path + ": not a regular file";
    case DesignLoadError::Kind::Unreadable:
      return "File " + e.Path + ": " + e.Why;
    case DesignLoadError::Kind::Malformed:
      break;
  }
  return DescribeReadError(e.Path, e.Read);
}

}  // namespace yagi
