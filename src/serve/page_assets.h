// The page's files (HTML, CSS, script), kept in src/serve/page/ and compiled
// into the program, so that the page needs nothing from elsewhere.
#pragma once

#include <span>
#include <string_view>

namespace yagi {

struct PageAsset {
  std::string_view Name;  // "index.html"
  std::string_view Body;
};

std::span<const PageAsset> PageAssets();

}  // namespace yagi
