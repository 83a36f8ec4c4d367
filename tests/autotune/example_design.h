// The sample designs of examples/, read as the programs read them.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "design/yagi_file.h"

namespace yagi::autotune_tests {

inline YagiDesign Example(const std::string& name) {
  YagiDesign d;
  std::ifstream in(std::string(YAGI_EXAMPLES_DIR) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  EXPECT_FALSE(ReadDesign(in, d).has_value()) << name;
  return d;
}

}  // namespace yagi::autotune_tests
