// Refusals in test failure messages: the kind by number and every field, so
// that a wrong refusal shows what it was.
#pragma once

#include <ostream>

#include "hallen/refusal.h"

namespace yagi {

inline std::ostream& operator<<(std::ostream& out, const Refusal& r) {
  return out << "Refusal{kind " << static_cast<int>(r.Kind) << ", element " << r.Element
             << ", other " << r.Other << ", limit " << r.Limit << ", halfWaves " << r.HalfWaves
             << "}";
}

}  // namespace yagi
