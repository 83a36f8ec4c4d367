// Names listed in a message: "a, b or c", "x and y". One joiner for the
// lists the faces' messages give (the formats, the downloads, the units).
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace yagi {

// The items separated by ", ", the last by `last` (" or ", " and ").
std::string Listed(std::span<const std::string> items, std::string_view last);

}  // namespace yagi
