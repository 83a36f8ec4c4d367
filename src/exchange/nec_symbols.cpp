#include "exchange/nec_symbols.h"

#include <array>
#include <charconv>
#include <cmath>
#include <numbers>
#include <system_error>

#include "exchange/import_error.h"
#include "exchange/text_lines.h"
#include "numbers/text_case.h"

namespace yagi {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsNamePart(char c) { return IsNameStart(c) || IsDigit(c); }

constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

enum class Function { Sqrt, Sin, Cos, Tan, Atan, Log, Log10, Exp, Abs };
struct NamedFunction {
  std::string_view Name;
  Function Which;
};
constexpr std::array<NamedFunction, 11> kFunctions = {{{"sqr", Function::Sqrt},
                                                       {"sqrt", Function::Sqrt},
                                                       {"sin", Function::Sin},
                                                       {"cos", Function::Cos},
                                                       {"tan", Function::Tan},
                                                       {"atn", Function::Atan},
                                                       {"atan", Function::Atan},
                                                       {"log", Function::Log},
                                                       {"log10", Function::Log10},
                                                       {"exp", Function::Exp},
                                                       {"abs", Function::Abs}}};

const NamedFunction* FindFunction(std::string_view lowerName) {
  for (const NamedFunction& f : kFunctions) {
    if (f.Name == lowerName) return &f;
  }
  return nullptr;
}

// An angle in degrees reduced to one turn first, so that a large angle
// loses no more than a small one does in the conversion.
double Radians(double degrees) { return std::fmod(degrees, 360.0) * kRadiansPerDegree; }

// Recursive descent over one expression:
//   sum     = product { ("+" | "-") product }
//   product = unary { ("*" | "/") unary }
//   unary   = ("-" | "+") unary | power
//   power   = primary [ "^" unary ]
//   primary = number | name | name "(" sum ")" | "(" sum ")"
// Every cycle of the recursion passes through Unary, where the depth is
// counted; the first error stops the whole evaluation.
class Parser {
 public:
  Parser(std::string_view text, const std::map<std::string, double, std::less<>>& symbols)
      : text_(text), symbols_(symbols) {}

  SymbolValue Run() {
    SymbolValue out;
    if (TrimBlanks(text_).empty()) {
      out.Error = "an empty expression";
      return out;
    }
    if (TrimBlanks(text_).size() > kMaxExpressionChars) {
      out.Error = "longer than " + std::to_string(kMaxExpressionChars) + " characters";
      return out;
    }
    std::optional<double> v = Sum();
    if (v && At() != '\0') {
      v.reset();
      Fail(At() == ')' ? std::string("a \")\" without its \"(\"") : "unexpected " + Rest());
    }
    if (v) {
      out.Value = v;
    } else {
      out.Error = error_;
    }
    return out;
  }

 private:
  // The next character after blanks, or '\0' at the end.
  char At() {
    while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
    return pos_ < text_.size() ? text_[pos_] : '\0';
  }
  std::string Rest() const { return QuotedField(text_.substr(pos_)); }
  std::nullopt_t Fail(std::string why) {
    if (error_.empty()) error_ = std::move(why);
    return std::nullopt;
  }
  // A value that is not finite stops the evaluation with `why`.
  std::optional<double> Checked(double v, const char* why) {
    if (!std::isfinite(v)) return Fail(why);
    return v;
  }

  std::optional<double> Sum() {
    std::optional<double> left = Product();
    while (left) {
      const char op = At();
      if (op != '+' && op != '-') break;
      ++pos_;
      const std::optional<double> right = Product();
      if (!right) return std::nullopt;
      left = Checked(op == '+' ? *left + *right : *left - *right, "a value beyond 1e308");
    }
    return left;
  }

  std::optional<double> Product() {
    std::optional<double> left = Unary();
    while (left) {
      const char op = At();
      if (op != '*' && op != '/') break;
      ++pos_;
      const std::optional<double> right = Unary();
      if (!right) return std::nullopt;
      if (op == '/' && *right == 0.0) return Fail("division by zero");
      left = Checked(op == '*' ? *left * *right : *left / *right, "a value beyond 1e308");
    }
    return left;
  }

  std::optional<double> Unary() {
    if (++depth_ > kMaxExpressionDepth) {
      return Fail("nested deeper than " + std::to_string(kMaxExpressionDepth));
    }
    std::optional<double> v;
    const char c = At();
    if (c == '-' || c == '+') {
      ++pos_;
      v = Unary();
      if (v && c == '-') v = -*v;
    } else {
      v = Power();
    }
    --depth_;
    return v;
  }

  std::optional<double> Power() {
    const std::optional<double> base = Primary();
    if (!base || At() != '^') return base;
    ++pos_;
    const std::optional<double> exponent = Unary();
    if (!exponent) return std::nullopt;
    if (*base == 0.0 && *exponent < 0.0) return Fail("0 to a negative power");
    if (*base < 0.0 && std::trunc(*exponent) != *exponent) {
      return Fail("a negative number to a power that is not whole");
    }
    return Checked(std::pow(*base, *exponent), "a value beyond 1e308");
  }

  std::optional<double> Primary() {
    const char c = At();
    if (c == '\0') return Fail("the expression ends early");
    if (c == '(') {
      ++pos_;
      const std::optional<double> v = Sum();
      if (!v) return std::nullopt;
      if (At() != ')') return Fail("a \"(\" without its \")\"");
      ++pos_;
      return v;
    }
    if (IsDigit(c) || c == '.') return Number();
    if (IsNameStart(c)) return Name();
    return Fail("unexpected " + Rest());
  }

  std::optional<double> Number() {
    const std::size_t from = pos_;
    bool digits = false;
    while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_, digits = true;
    if (pos_ < text_.size() && text_[pos_] == '.') {
      ++pos_;
      while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_, digits = true;
    }
    if (!digits) return Fail("unexpected " + QuotedField(text_.substr(from)));
    // An exponent only where digits follow: "2e" is the number 2 and then
    // a name, which is refused as the text it is.
    if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
      std::size_t at = pos_ + 1;
      if (at < text_.size() && (text_[at] == '+' || text_[at] == '-')) ++at;
      if (at < text_.size() && IsDigit(text_[at])) {
        pos_ = at;
        while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
      }
    }
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text_.data() + from, text_.data() + pos_, value);
    if (ec == std::errc::result_out_of_range) return Fail("a number beyond 1e308");
    if (ec != std::errc() || end != text_.data() + pos_) {
      return Fail("unexpected " + QuotedField(text_.substr(from)));
    }
    return value;
  }

  std::optional<double> Name() {
    const std::size_t from = pos_;
    while (pos_ < text_.size() && IsNamePart(text_[pos_])) ++pos_;
    const std::string_view name = text_.substr(from, pos_ - from);
    const std::string lower = LowerAscii(name);
    if (At() == '(') {
      const NamedFunction* f = FindFunction(lower);
      if (f == nullptr) return Fail("no function is called " + QuotedField(name));
      ++pos_;
      const std::optional<double> x = Sum();
      if (!x) return std::nullopt;
      if (At() != ')') return Fail("a \"(\" without its \")\"");
      ++pos_;
      return Apply(f->Which, *x);
    }
    const auto it = symbols_.find(lower);
    if (it == symbols_.end()) return Fail("no symbol is called " + QuotedField(name));
    return it->second;
  }

  std::optional<double> Apply(Function f, double x) {
    switch (f) {
      case Function::Sqrt:
        if (x < 0.0) return Fail("the square root of a number below 0");
        return std::sqrt(x);
      case Function::Sin:
        return std::sin(Radians(x));
      case Function::Cos:
        return std::cos(Radians(x));
      case Function::Tan:
        return Checked(std::tan(Radians(x)), "a value beyond 1e308");
      case Function::Atan:
        return std::atan(x) / kRadiansPerDegree;
      case Function::Log:
      case Function::Log10:
        if (!(x > 0.0)) return Fail("the logarithm of a number of 0 or below");
        return f == Function::Log ? std::log(x) : std::log10(x);
      case Function::Exp:
        return Checked(std::exp(x), "a value beyond 1e308");
      case Function::Abs:
        return std::fabs(x);
    }
    return Fail("no such function");
  }

  std::string_view text_;
  const std::map<std::string, double, std::less<>>& symbols_;
  std::size_t pos_ = 0;
  int depth_ = 0;
  std::string error_;
};

}  // namespace

NecSymbols::NecSymbols() { symbols_.emplace("pi", std::numbers::pi); }

SymbolValue NecSymbols::Evaluate(std::string_view text) const {
  return Parser(text, symbols_).Run();
}

std::string NecSymbols::Define(std::string_view definitions) {
  defined_ = true;
  if (const std::size_t comment = definitions.find('\''); comment != std::string_view::npos) {
    definitions = definitions.substr(0, comment);
  }
  while (!definitions.empty()) {
    const std::size_t comma = definitions.find(',');
    const std::string_view one = TrimBlanks(definitions.substr(0, comma));
    definitions =
        comma == std::string_view::npos ? std::string_view() : definitions.substr(comma + 1);
    // A comma too many ("SY a=1,") defines nothing, as a blank field is.
    if (one.empty()) continue;
    std::size_t end = 0;
    if (IsNameStart(one[0])) {
      while (end < one.size() && IsNamePart(one[end])) ++end;
    }
    const std::string_view name = one.substr(0, end);
    std::string_view rest = TrimBlanks(one.substr(end));
    if (name.empty() || rest.empty() || rest.front() != '=') {
      return QuotedField(one) + ": not a name, \"=\" and an expression";
    }
    const std::string lower = LowerAscii(name);
    if (FindFunction(lower) != nullptr) {
      return QuotedField(one) + ": " + QuotedField(name) + " is the name of a function";
    }
    const SymbolValue value = Evaluate(rest.substr(1));
    if (!value.Value) return QuotedField(one) + ": " + value.Error;
    if (symbols_.find(lower) == symbols_.end() && symbols_.size() > kMaxSymbols) {
      return QuotedField(one) + ": more than " + std::to_string(kMaxSymbols) + " symbols";
    }
    symbols_.insert_or_assign(lower, *value.Value);
  }
  return {};
}

}  // namespace yagi
