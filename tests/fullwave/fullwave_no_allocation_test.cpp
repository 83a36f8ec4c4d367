// Once the work area has been sized for a design, analyses across its band
// allocate nothing: global operator new is replaced in this test program to
// count allocations inside a watched stretch.
#include <gtest/gtest.h>

#include <string>

#include "fullwave/fullwave_model.h"
#include "fullwave_designs.h"
#include "results/allocation_counter.h"

using allocation_counter::allocations;
using allocation_counter::watching;

namespace yagi {
namespace {

TEST(FullWaveNoAllocation, SweepsAllocateNothingOnceSized) {
  namespace fd = fullwave_designs;
  // The counter sees an allocation when there is one.
  watching = true;
  auto* probe = new int(1);
  watching = false;
  delete probe;
  ASSERT_EQ(allocations.load(), 1);
  // Free space, and over ground at 10 m and 100 m: the 70 cm beam is 14 and
  // 144 wavelengths up there, where the elevation cut takes 5 and 20 steps a
  // degree (the finest), kept off the heap.
  for (const char* name : {"3el-20m", "50el-70cm"}) {
    for (const double heightM : {0.0, 10.0, 100.0}) {
      SCOPED_TRACE(std::string(name) + " at " + std::to_string(heightM) + " m");
      const YagiDesign d = fd::Example(name);
      FullWaveOptions o;
      if (heightM > 0.0) o.Ground = GroundPlane{.Kind = GroundKind::Perfect, .HeightM = heightM};
      FullWaveModel m;
      RadiationTables r;
      ASSERT_FALSE(m.Analyse(d, d.FreqLow, o, r).has_value());  // sizes the work area
      allocations = 0;
      watching = true;
      bool solved = true;
      for (int k = 0; k <= 10; ++k) {
        const double f = d.FreqLow + (d.FreqHigh - d.FreqLow) * k / 10.0;
        solved = solved && !m.Analyse(d, f, o, r).has_value();
      }
      watching = false;
      EXPECT_TRUE(solved);
      EXPECT_EQ(allocations.load(), 0);
      EXPECT_EQ(r.OverGround.has_value(), heightM > 0.0);
    }
  }
}

}  // namespace
}  // namespace yagi
