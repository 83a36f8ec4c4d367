// SY cards and the expressions of a NEC-2 deck: a table of expressions
// against values worked by hand, symbols defined in turn, a deck of symbols
// read as the same design as the deck with its numbers written out, and
// the refusals, each at its line.
#include "exchange/nec_symbols.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "design_checks.h"
#include "exchange/nec_import.h"

namespace yagi {
namespace {

// Trigonometry in degrees goes through pi/180, rounded in double, and the
// library's sin and log are within an ulp or two: 1e-12 is far above that
// and far below any slip of the grammar (a wrong precedence or the angle
// taken in radians is off by 0.1 or more).
constexpr double kTolerance = 1e-12;

TEST(NecSymbols, EvaluatesExpressionsAsWorkedByHand) {
  NecSymbols symbols;
  ASSERT_EQ(symbols.Define(" a=3, b=a*2"), "");
  const struct {
    const char* Text;
    double Want;
  } cases[] = {
      {"1+2*3", 7.0},
      {"(1+2)*3", 9.0},
      {"8-3-2", 3.0},  // left to right: (8-3)-2, not 8-(3-2) = 7
      {"64/4/2", 8.0},
      {"12 / (2 + 4) * 3", 6.0},
      {"2^3^2", 512.0},  // right to left: 2^9, not 8^2 = 64
      {"-2^2", -4.0},    // the power first, then the sign
      {"2^-1", 0.5},
      {"--3", 3.0},
      {"+4", 4.0},
      {"-(1-3)", 2.0},
      {"1.5e3", 1500.0},
      {"2.5E-2*4", 0.1},
      {".5+1.", 1.5},
      {"1e+2", 100.0},
      {"sqr(16)", 4.0},
      {"SQRT(6.25)", 2.5},
      {"sin(30)", 0.5},
      {"sin(390)", 0.5},
      {"cos(60)", 0.5},
      {"cos(180)", -1.0},
      {"tan(45)", 1.0},
      {"atn(1)", 45.0},
      {"atan(-1)", -45.0},
      {"log(exp(2))", 2.0},
      {"log(1)", 0.0},
      {"log10(1000)", 3.0},
      {"abs(-7.5)", 7.5},
      {"pi", 3.14159265358979323846},
      {"a*b", 18.0},
      {"A+B", 9.0},  // names without regard to case
      {"b/a^2", 6.0 / 9.0},
      {"sqr(a^2+4^2)", 5.0},  // 3-4-5
      {"2*(a+(b-(1)))", 16.0},
  };
  for (const auto& c : cases) {
    const SymbolValue got = symbols.Evaluate(c.Text);
    ASSERT_TRUE(got.Value.has_value()) << c.Text << ": " << got.Error;
    EXPECT_NEAR(*got.Value, c.Want, kTolerance) << c.Text;
  }
}

// A definition holds the value it had where it stands.
TEST(NecSymbols, ADefinitionTakesTheValuesOfItsTime) {
  NecSymbols symbols;
  EXPECT_FALSE(symbols.AnyDefined());
  ASSERT_EQ(symbols.Define("a=1, b=a*2 ' a comment, with a = in it"), "");
  ASSERT_EQ(symbols.Define("a=5,"), "");
  EXPECT_TRUE(symbols.AnyDefined());
  EXPECT_EQ(symbols.Evaluate("a").Value, 5.0);
  EXPECT_EQ(symbols.Evaluate("b").Value, 2.0);
  EXPECT_FALSE(symbols.Evaluate("comment").Value.has_value());
}

std::string ReadFixture(const std::string& name) {
  std::ifstream in(std::string(YAGI_EXCHANGE_FIXTURES_DIR) + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  EXPECT_FALSE(text.str().empty()) << name;
  return text.str();
}

// The same three-element beam twice, once of symbols (comma separated on
// SY cards, in integer fields, in a comma separated GW card, in the EX and
// FR cards) and once with the numbers written out: 10.6 - 0.4 = 10.2,
// 10.2 * 0.95 = 9.69, halves 5.3, 5.1 and 4.845; sqr(0.0254^2)/2 = 0.0127;
// (21+1)/2 = 11.
TEST(NecSymbols, ADeckOfSymbolsIsTheDeckWrittenOut) {
  const ImportOutcome expanded = ImportNecDeck(ReadFixture("3el-expanded.nec"));
  ASSERT_FALSE(expanded.Error.has_value()) << DescribeImportError(*expanded.Error);
  const ImportOutcome symbols = ImportNecDeck(ReadFixture("3el-symbols.nec"));
  ASSERT_FALSE(symbols.Error.has_value()) << DescribeImportError(*symbols.Error);
  test::ExpectSameDesign(expanded.Design, symbols.Design, "3el-symbols.nec");
  // Something to compare: three elements, the middle one fed, a one inch
  // tube of 5.1 m = 200.787 in a half, spaced 3.2 m = 125.984 in.
  EXPECT_EQ(symbols.Design.Numel, 3);
  EXPECT_EQ(symbols.Design.Driven, 2);
  ASSERT_EQ(symbols.Design.MaxSeg(2), 1);
  EXPECT_EQ(symbols.Design.Seg(2, 1).SegDia, 1.0F);
  EXPECT_EQ(symbols.Design.Seg(2, 1).SegLen, 200.787F);
  EXPECT_EQ(symbols.Design.ElSpace(1), 125.984F);
  EXPECT_EQ(symbols.Design.ElSpace(2), 125.984F);
}

std::string Deck(const std::string& cards) {
  return "CM T\nCE\n" + cards + "GE 0\nEX 0 1 6 0 1 0\nFR 0 1 0 0 14.2 0\nEN\n";
}

TEST(NecSymbols, RefusesAtTheLineWithWhatIsWrong) {
  const std::string deep = std::string(70, '(') + "1" + std::string(70, ')');
  const std::string nested64 = std::string(63, '(') + "1" + std::string(63, ')');
  std::string thousandAndOne = "SY ";
  for (int i = 0; i <= 1000; ++i) thousandAndOne += "s" + std::to_string(i) + "=1,";
  const struct {
    const char* What;
    std::string Deck;
    int Line;
    std::string Words;
  } cases[] = {
      {"an unknown symbol", Deck("SY L=10\nGW 1 11 0 -Q/2 0 0 L/2 0 0.01\n"), 4,
       "line 4: GW card: \"-Q/2\": no symbol is called \"Q\""},
      {"a symbol used before it is defined", Deck("SY a=b, b=1\nGW 1 11 0 -5 0 0 5 0 0.01\n"), 3,
       "line 3: SY card: \"a=b\": no symbol is called \"b\""},
      {"division by zero", Deck("SY x=1/0\nGW 1 11 0 -5 0 0 5 0 0.01\n"), 3,
       "line 3: SY card: \"x=1/0\": division by zero"},
      {"division by a symbol of 0",
       Deck("GW 1 11 0 -5 0 0 5 0 0.01\nSY z=0\nGW 2 11 2 -5 0 2 5/z 0 0.01\n"), 5,
       "line 5: GW card: \"5/z\": division by zero"},
      {"a ( without its )", Deck("SY L=10\nGW 1 11 0 -5 0 0 (L/2 0 0.01\n"), 4,
       "line 4: GW card: \"(L/2\": a \"(\" without its \")\""},
      {"a ) without its (", Deck("SY L=10)\nGW 1 11 0 -5 0 0 5 0 0.01\n"), 3,
       "line 3: SY card: \"L=10)\": a \")\" without its \"(\""},
      {"nested too deep", Deck("SY L=" + deep + "\nGW 1 11 0 -5 0 0 5 0 0.01\n"), 3,
       "line 3: SY card: \"L=" + std::string(38, '(') + "...\": nested deeper than 64"},
      {"a long expression",
       Deck("SY L=1\nGW 1 11 0 -5 0 0 " + std::string(100, '1') + "+" + std::string(100, '1') +
            " 0 0.01\n"),
       4,
       "line 4: GW card: \"1111111111111111111111111111111111111111...\": longer than 200 "
       "characters"},
      {"an operator with nothing after it", Deck("SY L=2*\nGW 1 11 0 -5 0 0 5 0 0.01\n"), 3,
       "line 3: SY card: \"L=2*\": the expression ends early"},
      {"two numbers in a row", Deck("SY L=2 3\nGW 1 11 0 -5 0 0 5 0 0.01\n"), 3,
       "line 3: SY card: \"L=2 3\": unexpected \"3\""},
      {"no =", Deck("SY L 10\nGW 1 11 0 -5 0 0 5 0 0.01\n"), 3,
       "line 3: SY card: \"L 10\": not a name, \"=\" and an expression"},
      {"a function's name", Deck("SY sin=1\nGW 1 11 0 -5 0 0 5 0 0.01\n"), 3,
       "line 3: SY card: \"sin=1\": \"sin\" is the name of a function"},
      {"no such function", Deck("SY L=cosh(1)\nGW 1 11 0 -5 0 0 5 0 0.01\n"), 3,
       "line 3: SY card: \"L=cosh(1)\": no function is called \"cosh\""},
      {"a root of a negative number", Deck("SY L=sqr(-4)\nGW 1 11 0 -5 0 0 5 0 0.01\n"), 3,
       "line 3: SY card: \"L=sqr(-4)\": the square root of a number below 0"},
      {"a logarithm of 0", Deck("SY L=log10(0)\nGW 1 11 0 -5 0 0 5 0 0.01\n"), 3,
       "line 3: SY card: \"L=log10(0)\": the logarithm of a number of 0 or below"},
      {"an overflow", Deck("SY L=exp(1000)\nGW 1 11 0 -5 0 0 5 0 0.01\n"), 3,
       "line 3: SY card: \"L=exp(1000)\": a value beyond 1e308"},
      {"a number beyond a double", Deck("SY L=2e400\nGW 1 11 0 -5 0 0 5 0 0.01\n"), 3,
       "line 3: SY card: \"L=2e400\": a number beyond 1e308"},
      {"a segment count that is not whole", Deck("SY n=21\nGW 1 n/2 0 -5 0 0 5 0 0.01\n"), 4,
       "line 4: GW card: \"n/2\": gives 10.5, not a whole number"},
      {"a thousand and one symbols", Deck(thousandAndOne + "\nGW 1 11 0 -5 0 0 5 0 0.01\n"), 3,
       "line 3: SY card: \"s1000=1\": more than 1000 symbols"},
      // Before any SY card a deck is plain NEC-2 input: a name is no number.
      {"a name in a deck of no symbols", Deck("GW 1 11 0 -L 0 0 5 0 0.01\n"), 3,
       "line 3: GW card: not a number: \"-L\""},
  };
  for (const auto& c : cases) {
    const ImportOutcome got = ImportNecDeck(c.Deck);
    ASSERT_TRUE(got.Error.has_value()) << c.What;
    EXPECT_EQ(got.Error->Line, c.Line) << c.What;
    EXPECT_EQ(DescribeImportError(*got.Error), c.Words) << c.What;
  }
  // Just within the limits: 63 parentheses (64 levels with the number),
  // a thousand symbols (L and 999 more) and 200 characters.
  std::string thousand = "SY ";
  for (int i = 0; i < 999; ++i) thousand += "s" + std::to_string(i) + "=1,";
  const std::string long200 = std::string(99, '0') + "5+" + std::string(99, '0');
  const ImportOutcome within = ImportNecDeck(Deck("SY L=" + nested64 + "*10\n" + thousand +
                                                  "\nGW 1 11 0 -L/2 0 0 " + long200 + " 0 0.01\n"));
  ASSERT_FALSE(within.Error.has_value()) << DescribeImportError(*within.Error);
  EXPECT_EQ(within.Design.Seg(1, 1).SegLen, 196.85F);  // 5 m = 196.850 in
}

}  // namespace
}  // namespace yagi
