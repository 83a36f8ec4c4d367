#include "console/records.h"

namespace yagi {

std::string Indented(int indent, std::string_view text) {
  std::string record(static_cast<std::size_t>(indent < 1 ? 1 : indent), ' ');
  record.append(text);
  return record;
}

}  // namespace yagi
