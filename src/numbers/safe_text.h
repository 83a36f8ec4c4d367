// Text that came from outside the program (a design's label, a file name, a
// typed line echoed back) shown where a terminal or a printer reads it: every
// control character becomes '?', so that no label can clear the screen,
// retitle the window, ring the bell or move the cursor. The controls are the
// C0 set below 32, DEL, and the C1 set U+0080 to U+009F, which terminals
// obey too: written in UTF-8 (0xC2 0x80 to 0xC2 0x9F, one '?' for the two
// bytes) or as a lone byte 0x80 to 0x9F that is not part of valid UTF-8.
// Everything else stays: valid UTF-8, and bytes from 0xA0 up in text that is
// not UTF-8 (Latin-1 letters).
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace yagi {

inline constexpr char kControlStandIn = '?';

// Whether one byte is a C0 control or DEL (a C1 control takes the context
// of the bytes around it: SafeText).
constexpr bool IsControlCharacter(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20U || byte == 0x7FU;
}

// `text` with every control character replaced by '?'.
std::string SafeText(std::string_view text);

// Writes SafeText(text) to `out` without building the string.
void WriteSafeText(std::ostream& out, std::string_view text);

// Where to cut `text` at or before byte `at` so that no UTF-8 character is
// split: back over at most three continuation bytes (a character has at
// most four), so that text that is not UTF-8 is cut near `at` all the same.
// `at` itself at or past the end.
std::size_t CharacterStart(std::string_view text, std::size_t at);

// Whether `text` is valid UTF-8 throughout (no overlong forms, no
// surrogates, nothing beyond U+10FFFF), as JSON's text must be.
bool IsUtf8(std::string_view text);

// `text` as UTF-8 for showing, whatever code page wrote it: valid UTF-8
// stays, a byte outside it from 0xA0 up is read as the Latin-1 letter it is
// there, and a lone byte 0x80 to 0x9F becomes U+FFFD. Only for showing: one
// code page's bytes are another's letters, so the bytes themselves travel
// beside it where they must come back.
std::string Utf8Shown(std::string_view text);

}  // namespace yagi
