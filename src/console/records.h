// Dialog records written with their indent. A record's first character is its
// control column; what the dialog shows starts after it. Both programs write
// every fixed record as Indented(indent, text), so that how far a line is set
// in is one number to read rather than blanks to count.
#pragma once

#include <string>
#include <string_view>

namespace yagi {

// A record with `indent` blanks in front of its text. The first of them is the
// control column (a new line), so indent 5 shows four blanks and indent 1
// starts the text in the first screen column; below 1 it counts as 1.
std::string Indented(int indent, std::string_view text);

// What every dialog says to an answer that is no usable number.
inline constexpr std::string_view kCorrectNumber = "Enter correct number, please!";
// What a question that is asked again says to an answer that is no number.
inline constexpr std::string_view kNotANumber = "That is not a number; please type it again.";

}  // namespace yagi
