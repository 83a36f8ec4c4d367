#include "numbers/safe_text.h"

namespace yagi {

namespace {

bool IsContinuation(unsigned char b) { return (b & 0xC0U) == 0x80U; }

// The length of the valid UTF-8 sequence at `text[i]` (2 to 4), or 0 when
// there is none: no overlong forms, no surrogates, nothing beyond U+10FFFF.
std::size_t Utf8Length(std::string_view text, std::size_t i) {
  const auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
  const unsigned char lead = at(0);
  std::size_t n = 0;
  unsigned char low = 0x80U;
  unsigned char high = 0xBFU;
  if (lead >= 0xC2U && lead <= 0xDFU) {
    n = 2;
  } else if (lead >= 0xE0U && lead <= 0xEFU) {
    n = 3;
    if (lead == 0xE0U) low = 0xA0U;
    if (lead == 0xEDU) high = 0x9FU;
  } else if (lead >= 0xF0U && lead <= 0xF4U) {
    n = 4;
    if (lead == 0xF0U) low = 0x90U;
    if (lead == 0xF4U) high = 0x8FU;
  } else {
    return 0;
  }
  if (i + n > text.size()) return 0;
  if (at(1) < low || at(1) > high) return 0;
  for (std::size_t k = 2; k < n; ++k) {
    if (!IsContinuation(at(k))) return 0;
  }
  return n;
}

// The piece of `text` at `i`: its length, and whether it is a control
// character. A C0 control or DEL is one byte; a C1 control is U+0080 to
// U+009F written in UTF-8 (two bytes) or, in text that is not UTF-8 there,
// a lone byte 0x80 to 0x9F. Anything else (a valid UTF-8 sequence, a byte
// from 0xA0 up, as Latin-1 writes letters) is not.
struct Piece {
  std::size_t Length;
  bool Control;
};

Piece PieceAt(std::string_view text, std::size_t i) {
  const auto byte = static_cast<unsigned char>(text[i]);
  if (byte < 0x80U) return {1, IsControlCharacter(text[i])};
  if (const std::size_t n = Utf8Length(text, i); n > 0) {
    const bool c1 = n == 2 && byte == 0xC2U && static_cast<unsigned char>(text[i + 1]) <= 0x9FU;
    return {n, c1};
  }
  return {1, byte <= 0x9FU};
}

}  // namespace

std::size_t CharacterStart(std::string_view text, std::size_t at) {
  if (at >= text.size()) return at;
  for (int step = 0; step < 3 && at > 0; ++step) {
    if (!IsContinuation(static_cast<unsigned char>(text[at]))) break;
    --at;
  }
  return at;
}

std::string SafeText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const Piece p = PieceAt(text, i);
    if (p.Control) {
      out.push_back(kControlStandIn);
    } else {
      out.append(text.substr(i, p.Length));
    }
    i += p.Length;
  }
  return out;
}

void WriteSafeText(std::ostream& out, std::string_view text) {
  std::size_t run = 0;  // start of the characters not yet written
  for (std::size_t i = 0; i < text.size();) {
    const Piece p = PieceAt(text, i);
    if (p.Control) {
      out.write(text.data() + run, static_cast<std::streamsize>(i - run));
      out.put(kControlStandIn);
      run = i + p.Length;
    }
    i += p.Length;
  }
  out.write(text.data() + run, static_cast<std::streamsize>(text.size() - run));
}

bool IsUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    if (static_cast<unsigned char>(text[i]) < 0x80U) {
      ++i;
      continue;
    }
    const std::size_t n = Utf8Length(text, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string Utf8Shown(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const std::size_t n = byte < 0x80U ? 1 : Utf8Length(text, i);
    if (n > 0) {
      out.append(text.substr(i, n));
      i += n;
      continue;
    }
    if (byte >= 0xA0U) {
      out.push_back(static_cast<char>(0xC0U | (byte >> 6U)));
      out.push_back(static_cast<char>(0x80U | (byte & 0x3FU)));
    } else {
      out.append("\xEF\xBF\xBD");  // U+FFFD
    }
    ++i;
  }
  return out;
}

}  // namespace yagi
