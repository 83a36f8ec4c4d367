// Elements are parallel tubes centred on the boom. Two whose centres are no
// farther apart than the sum of their largest tube radii touch or pass
// through each other: there is no antenna of that shape, and both models,
// which couple elements as thin wires at their centre distance, would give
// figures that mean nothing (a gain of 40 dBi and more for tubes almost on
// one axis). Such a design is refused before anything is computed.
// Inches throughout; no frequency enters.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>

#include "design/yagi_design.h"
#include "hallen/refusal.h"

namespace yagi {

// Half the largest diameter of element k's tubes, inches.
template <int C>
double LargestTubeRadius(const YagiDesignOf<C>& d, int k) {
  double dia = 0.0;
  const int segments = std::min(d.MaxSeg(k), kMaxSegments);
  for (int j = 1; j <= segments; ++j) dia = std::max(dia, static_cast<double>(d.Seg(k, j).SegDia));
  return dia / 2.0;
}

// Nothing when every pair of elements clears; else the first pair that does
// not, taken by the later element and then the earlier one, named earlier
// first. Positions along the boom are the running sums of the spacings,
// carried in double, so a negative spacing (the optimizer allows one) is
// measured too. Segment counts must have been screened to 0 .. 7.
template <int C>
std::optional<Refusal> CheckTubeClearance(const YagiDesignOf<C>& d) {
  std::array<double, static_cast<std::size_t>(C)> pos{};
  std::array<double, static_cast<std::size_t>(C)> radius{};
  const int n = std::min(d.Numel, C);
  for (int k = 1; k <= n; ++k) {
    const auto at = static_cast<std::size_t>(k - 1);
    pos[at] = k == 1 ? 0.0 : pos[at - 1] + static_cast<double>(d.ElSpace(k - 1));
    radius[at] = LargestTubeRadius(d, k);
  }
  for (int later = 2; later <= n; ++later) {
    for (int earlier = 1; earlier < later; ++earlier) {
      const auto l = static_cast<std::size_t>(later - 1);
      const auto e = static_cast<std::size_t>(earlier - 1);
      if (std::fabs(pos[l] - pos[e]) <= radius[l] + radius[e]) {
        return Refusal{.Kind = RefusalKind::TubesTouch, .Element = earlier, .Other = later};
      }
    }
  }
  return std::nullopt;
}

}  // namespace yagi
