// stack's command line: the layout, the spacing in any unit (inches
// inside), the spacing study's range, and the one-line error of each
// misuse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/cli_parse.h"

namespace yagi {
namespace {

using Outcome = CliParse::Outcome;
using Args = std::vector<std::string>;

// Three command lines give the three shapes a stack request may take: one fixed spacing, a single
// beam, and a study over a range of spacings. A length with a unit is converted to inches on
// parsing, so the checks compare inches whatever was typed.
TEST(CliParseStack, LayoutSpacingAndStudy) {
  const CliParse one = ParseSorvatikArgs({"stack", "b.yag", "--spacing-v", "2.54m"});
  ASSERT_EQ(one.What, Outcome::Run) << one.Text;
  EXPECT_EQ(one.Request.Command, CliCommand::Stack);
  // No --layout is given, so this also pins the default of two beams.
  EXPECT_EQ(one.Request.StackBeams, 2);
  // 2.54 m is 100 inches exactly.
  EXPECT_NEAR(one.Request.StackSpacingInches, 100.0, 1e-9);
  // A fixed spacing leaves the study's range unset, which keeps the two kinds of request apart.
  EXPECT_FALSE(one.Request.StackFromInches.has_value());

  // A lone beam needs no spacing, so the missing --spacing-v is accepted here; without --layout 1
  // the same line is a usage error.
  const CliParse alone = ParseSorvatikArgs({"stack", "b.yag", "--layout", "1"});
  ASSERT_EQ(alone.What, Outcome::Run) << alone.Text;
  EXPECT_EQ(alone.Request.StackBeams, 1);

  // Units are mixed on purpose: the bare 40 is read as inches, 2m becomes 2000 / 25.4 = 78.74 in
  // and 10cm becomes 100 / 25.4 = 3.937 in.
  const CliParse study = ParseSorvatikArgs({"stack", "b.yag", "--from", "40", "--to", "2m",
                                            "--step", "10cm", "-f", "145", "--format", "csv"});
  ASSERT_EQ(study.What, Outcome::Run) << study.Text;
  EXPECT_NEAR(*study.Request.StackFromInches, 40.0, 1e-9);
  EXPECT_NEAR(*study.Request.StackToInches, 2000.0 / 25.4, 1e-9);
  EXPECT_NEAR(*study.Request.StackStepInches, 100.0 / 25.4, 1e-9);
  ASSERT_EQ(study.Request.FreqsMhz.size(), 1U);
  EXPECT_FLOAT_EQ(study.Request.FreqsMhz[0], 145.0F);
  // The spacing's --step is a length, not a frequency step.
  EXPECT_FALSE(study.Request.StepMhz.has_value());
  EXPECT_EQ(study.Request.Format, ReportFormat::Csv);
}

// Each row pairs a command line with its complete message, so a change of wording in the parser
// must be made here too.
TEST(CliParseStack, UsageErrors) {
  struct Case {
    Args args;
    const char* message;
  };
  const Case cases[] = {
      {{"stack", "b.yag"},
       "sorvatik stack: --spacing-v: the beams' spacing is needed (or a study --from --to); try "
       "--help"},
      {{"stack", "b.yag", "--layout", "2h", "--spacing-v", "2m"},
       "sorvatik stack: --layout: 2h (beams side by side) is not solved yet; 2v or 1; try --help"},
      {{"stack", "b.yag", "--layout", "3v", "--spacing-v", "2m"},
       "sorvatik stack: --layout: \"3v\" is not 2v or 1; try --help"},
      {{"stack", "b.yag", "--spacing-v", "0"},
       "sorvatik stack: --spacing-v: the length must be above 0; try --help"},
      {{"stack", "b.yag", "--spacing-v", "2m", "--from", "1m", "--to", "3m", "--step", "1m"},
       "sorvatik stack: --spacing-v excludes --from; try --help"},
      {{"stack", "b.yag", "--from", "1m", "--to", "3m"},
       "sorvatik stack: --from requires --step; try --help"},
      {{"stack", "b.yag", "--from", "1m", "--to", "3m", "--step", "1m", "-f", "144", "-f", "146"},
       "sorvatik stack: -f: a spacing study is made at one frequency; try --help"},
      {{"stack", "b.yag", "--spacing-v", "2m", "--model", "classic"},
       "sorvatik stack: --model: a stack is solved by the full-wave model alone; try --help"},
      {{"stack", "b.yag", "--layout", "1", "--from", "1m", "--to", "3m", "--step", "1m"},
       "sorvatik stack: --from: a stack of one beam has no spacing; try --help"},
  };
  for (const Case& c : cases) {
    const CliParse p = ParseSorvatikArgs(c.args);
    EXPECT_EQ(p.What, Outcome::Usage) << c.message;
    EXPECT_EQ(p.Text, c.message);
  }
}

}  // namespace
}  // namespace yagi
