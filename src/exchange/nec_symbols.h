// The symbols of a NEC-2 deck's SY cards and the expressions that use them.
//
// An SY card defines one symbol or several, comma separated:
// "SY L=5.2, H=L/2+0.1"; text after a ' is a comment. A definition is
// evaluated where it stands: a symbol used before its definition is
// unknown, and a symbol defined again holds its new value from then on,
// while symbols defined from its old value keep theirs. Names start with a
// letter or '_' and go on with letters, digits and '_'; they and the
// function names are read without regard to case, as card names are. `pi`
// is defined from the start.
//
// An expression: numbers (with a point, an exponent, or both), symbols,
// + - * / and ^ (power, right to left: 2^3^2 is 2^9), unary minus and plus,
// parentheses, and the functions sqr and sqrt (square root), sin, cos, tan
// (of an angle in degrees), atn and atan (an angle in degrees), log (the
// natural logarithm), log10, exp and abs, each of one argument in
// parentheses. Unary minus binds looser than ^: -2^2 is -4. Degrees because
// the decks that use SY cards give their angles in degrees, as the GA, GH
// and GM cards of NEC-2 itself do.
//
// A hostile deck must not run the reader out of stack or time: an
// expression longer than kMaxExpressionChars, nested deeper than
// kMaxExpressionDepth, or a deck of more than kMaxSymbols symbols is
// refused. Every value, the intermediate ones too, must be a finite number:
// a division by zero, the root or the logarithm of a number outside their
// domain, or an overflow is refused, named.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace yagi {

inline constexpr std::size_t kMaxExpressionChars = 200;
inline constexpr int kMaxExpressionDepth = 64;
inline constexpr std::size_t kMaxSymbols = 1000;

// A value, or in `Error` what is wrong, one short phrase that quotes the
// deck's text as QuotedField does.
struct SymbolValue {
  std::optional<double> Value;
  std::string Error;
};

class NecSymbols {
 public:
  NecSymbols();

  // The text of an SY card after its name. Empty on success, or what is
  // wrong; definitions before the wrong one stay defined.
  std::string Define(std::string_view definitions);

  // One expression, the whole of `text` (blanks allowed between its parts).
  SymbolValue Evaluate(std::string_view text) const;

  // Whether any SY card has been read.
  bool AnyDefined() const { return defined_; }

 private:
  const double* Find(std::string_view name) const;

  std::map<std::string, double, std::less<>> symbols_;  // by lower-case name
  bool defined_ = false;
};

}  // namespace yagi
