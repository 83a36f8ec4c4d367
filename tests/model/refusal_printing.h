// Refusals in test failure messages: the kind by number and every field, so
// that a wrong refusal shows what it was.
#pragma once

#include <ostream>

#include "model/refusal.h"

namespace yagi {

inline std::ostream& operator<<(std::ostream& out, const Refusal& r) {
  return out << "Refusal{kind " << static_cast<int>(r.kind) << ", element " << r.element
             << ", other " << r.other << ", limit " << r.limit << ", halfWaves " << r.halfWaves
             << "}";
}

}  // namespace yagi
