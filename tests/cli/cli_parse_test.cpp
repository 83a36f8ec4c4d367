// The analyzer's and the optimizer's command lines: what each form of the
// arguments asks for, the defaults of every command, and the one-line error
// of every kind of usage error (exit status 2).
#include "cli/cli_parse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace yagi {
namespace {

using Outcome = CliParse::Outcome;
using Args = std::vector<std::string>;

TEST(CliParse, TheFormsOfTheCommandLine) {
  EXPECT_EQ(ParseSorvatikArgs({}).What, Outcome::Interactive);

  const CliParse lone = ParseSorvatikArgs({"beam.yag"});
  EXPECT_EQ(lone.What, Outcome::InteractiveDesign);
  EXPECT_EQ(lone.Request.DesignPath, "beam.yag");

  const CliParse version = ParseSorvatikArgs({"--version"});
  EXPECT_EQ(version.What, Outcome::Done);
  EXPECT_EQ(version.Text, "sorvatik 2.02\n");

  for (const Args& help : {Args{"--help"}, Args{"-h"}, Args{"sweep", "--help"}}) {
    const CliParse p = ParseSorvatikArgs(help);
    EXPECT_EQ(p.What, Outcome::Done);
    EXPECT_NE(p.Text.find("Usage:"), std::string::npos) << p.Text;
  }
  // A command's help describes its own options.
  EXPECT_NE(ParseSorvatikArgs({"sweep", "--help"}).Text.find("--points"), std::string::npos);
  EXPECT_NE(ParseSorvatikArgs({"sweep", "--help"}).Text.find("Usage: sorvatik sweep [OPTIONS]"),
            std::string::npos);
  EXPECT_EQ(ParseSorvatikArgs({"analyze", "--help"}).Text.find("--points"), std::string::npos);
}

TEST(CliParse, Defaults) {
  const CliParse a = ParseSorvatikArgs({"analyze", "b.yag"});
  ASSERT_EQ(a.What, Outcome::Run) << a.Text;
  EXPECT_EQ(a.Request.Command, CliCommand::Analyze);
  EXPECT_EQ(a.Request.DesignPath, "b.yag");
  EXPECT_TRUE(a.Request.FreqsMhz.empty());  // the band centre
  EXPECT_EQ(a.Request.Z0Ohm, 50.0F);
  EXPECT_FALSE(a.Request.Gamma.has_value());
  EXPECT_EQ(a.Request.Format, ReportFormat::Text);

  const CliParse s = ParseSorvatikArgs({"sweep", "b.yag"});
  ASSERT_EQ(s.What, Outcome::Run) << s.Text;
  EXPECT_EQ(s.Request.Command, CliCommand::Sweep);
  EXPECT_FALSE(s.Request.FromMhz.has_value());  // the band edges
  EXPECT_FALSE(s.Request.ToMhz.has_value());
  EXPECT_FALSE(s.Request.StepMhz.has_value());
  EXPECT_EQ(s.Request.Points, 21);
  EXPECT_EQ(s.Request.Jobs, 0);  // one per core
  EXPECT_TRUE(s.Request.PlotPath.empty());

  const CliParse p = ParseSorvatikArgs({"pattern", "b.yag"});
  ASSERT_EQ(p.What, Outcome::Run) << p.Text;
  EXPECT_EQ(p.Request.Command, CliCommand::Pattern);
  EXPECT_EQ(p.Request.View, PatternView::Polar);
  EXPECT_EQ(p.Request.FloorDb, -30.0);
}

TEST(CliParse, EveryOptionTaken) {
  const CliParse a =
      ParseSorvatikArgs({"analyze", "b.yag", "-f", "14", "--freq", "14.2", "-f", "-3", "--z0", "75",
                         "--gamma", "0.5,3", "--format", "json"});
  ASSERT_EQ(a.What, Outcome::Run) << a.Text;
  EXPECT_EQ(a.Request.FreqsMhz, (std::vector<float>{14.0F, 14.2F, -3.0F}));
  EXPECT_EQ(a.Request.Z0Ohm, 75.0F);
  ASSERT_TRUE(a.Request.Gamma.has_value());
  EXPECT_EQ(a.Request.Gamma->RodDia, 0.5F);
  EXPECT_EQ(a.Request.Gamma->RodSpace, 3.0F);
  EXPECT_EQ(a.Request.Format, ReportFormat::Json);

  const CliParse s =
      ParseSorvatikArgs({"sweep", "--from", "14", "--to", "14.35", "b.yag", "--step", "0.05",
                         "--jobs", "3", "--plot", "S.PNG", "--format", "csv"});
  ASSERT_EQ(s.What, Outcome::Run) << s.Text;
  EXPECT_EQ(*s.Request.FromMhz, 14.0F);
  EXPECT_EQ(*s.Request.ToMhz, 14.35F);
  EXPECT_EQ(*s.Request.StepMhz, 0.05F);
  EXPECT_EQ(s.Request.Jobs, 3);
  EXPECT_EQ(s.Request.PlotPath, "S.PNG");
  EXPECT_EQ(s.Request.Format, ReportFormat::Csv);

  EXPECT_EQ(ParseSorvatikArgs({"sweep", "b.yag", "--points", "1001"}).Request.Points, 1001);
  for (const auto& [view, want] :
       {std::pair{"polar", PatternView::Polar}, std::pair{"rect-e", PatternView::RectE},
        std::pair{"rect-h", PatternView::RectH}}) {
    const CliParse p =
        ParseSorvatikArgs({"pattern", "b.yag", "-f", "14.1", "--plot", "p.svg", "--view", view});
    ASSERT_EQ(p.What, Outcome::Run) << p.Text;
    EXPECT_EQ(p.Request.View, want);
    EXPECT_EQ(p.Request.FreqsMhz, std::vector<float>{14.1F});
  }
  // A floor is a negative number, given after the option or joined to it.
  for (const auto& [floor, want] : {std::pair{"-40", -40.0}, std::pair{"--floor=-12.5", -12.5},
                                    std::pair{"-1e2", -100.0}, std::pair{"-0.5", -0.5}}) {
    const std::string given = floor;
    const Args args = given.starts_with("--")
                          ? Args{"pattern", "b.yag", "--plot", "p.png", given}
                          : Args{"pattern", "b.yag", "--plot", "p.png", "--floor", given};
    const CliParse p = ParseSorvatikArgs(args);
    ASSERT_EQ(p.What, Outcome::Run) << floor << ": " << p.Text;
    EXPECT_EQ(p.Request.FloorDb, want) << floor;
  }
}

// Every usage error: exit status 2 and one line that says what is wrong and
// points to the help.
TEST(CliParse, UsageErrors) {
  struct Case {
    Args args;
    const char* message;
  };
  const Case cases[] = {
      {{"--bogus"}, "sorvatik: unknown option --bogus; try --help"},
      {{"analyze"}, "sorvatik analyze: design is required; try --help"},
      {{"a.yag", "b.yag"},
       "sorvatik: a command is required: analyze, sweep, pattern, heights, nec, import, export, "
       "build, tolerance or serve; try --help"},
      {{"analyze", "b.yag", "--points", "3"},
       "sorvatik analyze: unknown option --points; try --help"},
      {{"analyze", "b.yag", "c.yag"}, "sorvatik analyze: unexpected argument c.yag; try --help"},
      {{"analyze", "b.yag", "-f", "abc"},
       "sorvatik analyze: -f: \"abc\" is not a number; try --help"},
      {{"analyze", "b.yag", "-f", "14x"},
       "sorvatik analyze: -f: \"14x\" is not a number; try --help"},
      {{"analyze", "b.yag", "-f", "nan"},
       "sorvatik analyze: -f: \"nan\" is not a number; try --help"},
      {{"analyze", "b.yag", "-f", "1e39"},
       "sorvatik analyze: -f: \"1e39\" is not a number; try --help"},
      {{"analyze", "b.yag", "--z0"}, "sorvatik analyze: --z0: 1 required OHMS missing; try --help"},
      {{"analyze", "b.yag", "--z0", "0"},
       "sorvatik analyze: --z0: the line impedance must be above 0; try --help"},
      {{"analyze", "b.yag", "--gamma", "0.5"},
       "sorvatik analyze: --gamma: \"0.5\" is not ROD_DIA,ROD_SPACING; try --help"},
      {{"analyze", "b.yag", "--gamma", "0.5,3,4"},
       "sorvatik analyze: --gamma: \"0.5,3,4\" is not ROD_DIA,ROD_SPACING; try --help"},
      {{"analyze", "b.yag", "--gamma", "x,3"},
       "sorvatik analyze: --gamma: \"x\" is not a number; try --help"},
      {{"analyze", "b.yag", "--gamma", "0.5,-3"},
       "sorvatik analyze: --gamma: the rod spacing must be above 0; try --help"},
      {{"analyze", "b.yag", "--format", "xml"},
       "sorvatik analyze: --format: \"xml\" is not text, csv or json; try --help"},
      {{"sweep", "b.yag", "--step", "0.05", "--points", "3"},
       "sorvatik sweep: --step excludes --points; try --help"},
      {{"sweep", "b.yag", "--step", "0"},
       "sorvatik sweep: --step: the step must not be 0; try --help"},
      {{"sweep", "b.yag", "--points", "1"},
       "sorvatik sweep: --points must be 2 to 100000; try --help"},
      {{"sweep", "b.yag", "--points", "2.5"},
       "sorvatik sweep: --points: \"2.5\" is not a whole number; try --help"},
      {{"sweep", "b.yag", "--points", "99999999999"},
       "sorvatik sweep: --points must be 2 to 100000; try --help"},
      {{"sweep", "b.yag", "--jobs", "0"}, "sorvatik sweep: --jobs must be 1 to 1024; try --help"},
      {{"sweep", "b.yag", "--from", "low"},
       "sorvatik sweep: --from: \"low\" is not a number; try --help"},
      {{"sweep", "b.yag", "--plot", "s.jpg"},
       "sorvatik sweep: --plot: \"s.jpg\" does not end in .png or .svg; try --help"},
      {{"pattern", "b.yag", "-f", "14", "-f", "14.1"},
       "sorvatik pattern: -f: a pattern is made at one frequency; try --help"},
      {{"pattern", "b.yag", "--view", "rect-e"},
       "sorvatik pattern: --view requires --plot; try --help"},
      {{"pattern", "b.yag", "--plot", "p.png", "--view", "side"},
       "sorvatik pattern: --view: \"side\" is not polar, rect-e or rect-h; try --help"},
      {{"pattern", "b.yag", "--jobs", "2"}, "sorvatik pattern: unknown option --jobs; try --help"},
      {{"pattern", "b.yag", "--floor", "-40"},
       "sorvatik pattern: --floor requires --plot; try --help"},
      {{"pattern", "b.yag", "--plot", "p.png", "--floor", "x"},
       "sorvatik pattern: --floor: \"x\" is not a number; try --help"},
      {{"pattern", "b.yag", "--plot", "p.png", "--floor", "5"},
       "sorvatik pattern: --floor: the floor must be below 0 dB; try --help"},
      {{"pattern", "b.yag", "--plot", "p.png", "--floor", "0"},
       "sorvatik pattern: --floor: the floor must be below 0 dB; try --help"},
      {{"pattern", "b.yag", "--plot", "p.png", "--floor", "-inf"},
       "sorvatik pattern: --floor: \"-inf\" is not a number; try --help"},
      {{"sweep", "b.yag", "--plot", "s.png", "--floor", "-40"},
       "sorvatik sweep: unknown option --floor; try --help"},
  };
  for (const Case& c : cases) {
    const CliParse p = ParseSorvatikArgs(c.args);
    EXPECT_EQ(p.What, Outcome::Usage) << c.message;
    EXPECT_EQ(p.Text, c.message);
  }
}

// Lengths in a unit, and the commands of designs in and out.
TEST(CliParse, UnitsAndExchange) {
  const CliParse a =
      ParseSorvatikArgs({"analyze", "b.yag", "--gamma", "12.7mm,3in", "--units", "mm"});
  ASSERT_EQ(a.What, Outcome::Run) << a.Text;
  ASSERT_TRUE(a.Request.Gamma.has_value());
  // 12.7 mm is exactly 0.5 in; as floats, to their last place.
  EXPECT_FLOAT_EQ(a.Request.Gamma->RodDia, 0.5F);
  EXPECT_FLOAT_EQ(a.Request.Gamma->RodSpace, 3.0F);
  EXPECT_EQ(ShownUnit(a.Request), LengthUnit::Millimetres);
  EXPECT_EQ(ShownUnit(ParseSorvatikArgs({"sweep", "b.yag"}).Request), LengthUnit::Inches);

  struct Import {
    Args args;
    DesignFormat format;
  };
  const Import imports[] = {
      {{"import", "deck.nec", "-o", "d.yag"}, DesignFormat::Nec},
      {{"import", "TABLE.CSV", "-o", "d.yag"}, DesignFormat::Csv},
      {{"import", "beam.maa", "-o", "d.yag"}, DesignFormat::Maa},
      {{"import", "beam.txt", "-o", "d.yag", "--format", "nec"}, DesignFormat::Nec},
      {{"import", "beam.nec", "-o", "d.yag", "--format", "maa"}, DesignFormat::Maa},
  };
  for (const Import& c : imports) {
    const CliParse p = ParseSorvatikArgs(c.args);
    ASSERT_EQ(p.What, Outcome::Run) << p.Text;
    EXPECT_EQ(p.Request.Command, CliCommand::Import);
    EXPECT_EQ(p.Request.Exchange, c.format) << c.args[1];
    EXPECT_EQ(p.Request.OutputPath, "d.yag");
  }
  const CliParse i = ParseSorvatikArgs({"import", "t.csv", "-o", "d.yag", "--units", "cm", "--band",
                                        "144", "146", "--label", "BEAM", "--force"});
  ASSERT_EQ(i.What, Outcome::Run) << i.Text;
  EXPECT_EQ(i.Request.Units, LengthUnit::Centimetres);
  EXPECT_EQ(*i.Request.BandLowMhz, 144.0F);
  EXPECT_EQ(*i.Request.BandHighMhz, 146.0F);
  EXPECT_EQ(*i.Request.Label, "BEAM");
  EXPECT_TRUE(i.Request.Force);

  const CliParse e = ParseSorvatikArgs({"export", "b.yag", "-o", "b.maa"});
  ASSERT_EQ(e.What, Outcome::Run) << e.Text;
  EXPECT_EQ(e.Request.Exchange, DesignFormat::Maa);
  EXPECT_EQ(ParseSorvatikArgs({"export", "b.yag", "--format", "csv"}).Request.Exchange,
            DesignFormat::Csv);

  const CliParse b = ParseSorvatikArgs({"build", "b.yag", "--units", "mm", "--overlap", "50mm"});
  ASSERT_EQ(b.What, Outcome::Run) << b.Text;
  EXPECT_EQ(b.Request.Sheet, SheetFormat::Text);
  ASSERT_TRUE(b.Request.OverlapInches.has_value());
  EXPECT_NEAR(*b.Request.OverlapInches, 50.0 / 25.4, 1e-12);
  EXPECT_FALSE(ParseSorvatikArgs({"build", "b.yag"}).Request.OverlapInches.has_value());
  for (const auto& [text, want] :
       {std::pair{"text", SheetFormat::Text}, std::pair{"csv", SheetFormat::Csv},
        std::pair{"cuts", SheetFormat::Cuts}, std::pair{"svg", SheetFormat::Svg}}) {
    EXPECT_EQ(ParseSorvatikArgs({"build", "b.yag", "--format", text}).Request.Sheet, want) << text;
  }

  struct Bad {
    Args args;
    const char* message;
  };
  const Bad bad[] = {
      {{"sweep", "b.yag", "--units", "ft"},
       "sorvatik sweep: --units: \"ft\" is not in, mm, cm or m; try --help"},
      {{"nec", "b.yag", "--units", "mm"}, "sorvatik nec: --units requires --compare; try --help"},
      {{"import", "t.csv"}, "sorvatik import: --output is required; try --help"},
      {{"import", "t.dat", "-o", "d.yag"},
       "sorvatik import: cannot tell the format of \"t.dat\" from its name (.nec, .csv, .maa); "
       "give --format nec, csv or maa; try --help"},
      {{"import", "t.csv", "-o", "d.yag", "--format", "yag"},
       "sorvatik import: --format: \"yag\" is not nec, csv or maa; try --help"},
      {{"import", "t.maa", "-o", "d.yag", "--units", "mm"},
       "sorvatik import: --units: NEC-2 decks and MMANA-GAL files are in metres; only a CSV table "
       "is read in a unit of its choice; try --help"},
      {{"import", "t.csv", "-o", "d.yag", "--band", "146", "144"},
       "sorvatik import: --band: the high edge is below the low edge; try --help"},
      {{"import", "t.csv", "-o", "d.yag", "--band", "0", "144"},
       "sorvatik import: --band: the low edge must be above 0; try --help"},
      {{"import", "t.csv", "-o", "d.yag", "--label", "A\nB"},
       "sorvatik import: --label: a label holds no line break; try --help"},
      {{"export", "b.yag"}, "sorvatik export: --format csv or maa is required; try --help"},
      {{"export", "b.yag", "-o", "b.nec"},
       "sorvatik export: --format csv or maa is required; try --help"},
      {{"export", "b.yag", "--format", "nec"},
       "sorvatik export: --format: \"nec\" is not csv or maa; try --help"},
      {{"export", "b.yag", "--force"}, "sorvatik export: --force requires --output; try --help"},
      {{"build", "b.yag", "--overlap", "-1mm"},
       "sorvatik build: --overlap: the overlap must be 0 or more; try --help"},
      {{"build", "b.yag", "--overlap", "3 furlongs"},
       "sorvatik build: --overlap: not a length: \"3 furlongs\" (the unit must be one of in, ft, "
       "mm, cm, m, wl); try --help"},
      {{"build", "b.yag", "--format", "pdf"},
       "sorvatik build: --format: \"pdf\" is not text, csv, cuts or svg; try --help"},
  };
  for (const Bad& c : bad) {
    const CliParse p = ParseSorvatikArgs(c.args);
    EXPECT_EQ(p.What, Outcome::Usage) << c.message;
    EXPECT_EQ(p.Text, c.message);
  }
}

// Every format of the table (exchange/design_formats.h) is taken by import,
// by its name and by each extension in any case, and by export where it has
// a writer, with --units where it holds no unit of its own; the help names
// each of them.
TEST(CliParse, EveryFormatOfTheTable) {
  const std::string importHelp = ParseSorvatikArgs({"import", "--help"}).Text;
  const std::string exportHelp = ParseSorvatikArgs({"export", "--help"}).Text;
  for (const DesignFormatInfo& f : DesignFormats()) {
    const std::string name(f.Name);
    const CliParse byName = ParseSorvatikArgs({"import", "x.txt", "-o", "d.yag", "--format", name});
    ASSERT_EQ(byName.What, Outcome::Run) << name << ": " << byName.Text;
    EXPECT_EQ(byName.Request.Exchange, f.Format) << name;
    for (std::string_view extension : f.Extensions) {
      std::string upper(extension);
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      for (const std::string& file : {"beam" + std::string(extension), "BEAM" + upper}) {
        const CliParse p = ParseSorvatikArgs({"import", file, "-o", "d.yag"});
        ASSERT_EQ(p.What, Outcome::Run) << file << ": " << p.Text;
        EXPECT_EQ(p.Request.Exchange, f.Format) << file;
      }
      EXPECT_NE(importHelp.find("FILE" + std::string(extension)), std::string::npos) << extension;
    }
    const CliParse units =
        ParseSorvatikArgs({"import", "x.txt", "-o", "d.yag", "--format", name, "--units", "mm"});
    EXPECT_EQ(units.What, f.FileUnit ? Outcome::Usage : Outcome::Run) << name << ": " << units.Text;
    const CliParse out = ParseSorvatikArgs({"export", "b.yag", "--format", name});
    if (f.Write == nullptr) {
      EXPECT_EQ(out.What, Outcome::Usage) << name;
      continue;
    }
    ASSERT_EQ(out.What, Outcome::Run) << name << ": " << out.Text;
    EXPECT_EQ(out.Request.Exchange, f.Format) << name;
    const CliParse toFile =
        ParseSorvatikArgs({"export", "b.yag", "-o", "b" + std::string(f.Extensions.front())});
    ASSERT_EQ(toFile.What, Outcome::Run) << name << ": " << toFile.Text;
    EXPECT_EQ(toFile.Request.Exchange, f.Format) << name;
    EXPECT_NE(exportHelp.find(name), std::string::npos) << name;
  }
}

TEST(CliParse, TheOptimizer) {
  EXPECT_EQ(ParseZandrilArgs({}).What, Outcome::Interactive);
  const CliParse d = ParseZandrilArgs({"beam.yag"});
  EXPECT_EQ(d.What, Outcome::InteractiveDesign);
  EXPECT_EQ(d.Request.DesignPath, "beam.yag");
  EXPECT_EQ(ParseZandrilArgs({"--version"}).Text, "zandril 2.02\n");
  const CliParse help = ParseZandrilArgs({"--help"});
  EXPECT_EQ(help.What, Outcome::Done);
  EXPECT_NE(help.Text.find("Usage: zandril"), std::string::npos);
  const CliParse bad = ParseZandrilArgs({"a.yag", "b.yag"});
  EXPECT_EQ(bad.What, Outcome::Usage);
  EXPECT_EQ(bad.Text, "zandril: unexpected argument b.yag; try --help");
}

// The dialogs' --model: before or after the design, in either spelling, on
// both programs; a model a dialog does not know is a usage error naming the
// choices, and with a command the option stays the command's own.
TEST(CliParse, TheDialogsModel) {
  struct Case {
    bool Zandril;
    Args Given;
    Outcome What;
    ModelKind Model;
    std::string DesignOrText;  // the design loaded, or the usage message
  };
  const Case cases[] = {
      {false, {}, Outcome::Interactive, ModelKind::Classic, ""},
      {false, {"beam.yag"}, Outcome::InteractiveDesign, ModelKind::Classic, "beam.yag"},
      {false, {"--model", "full"}, Outcome::Interactive, ModelKind::Full, ""},
      {false,
       {"--model", "full", "beam.yag"},
       Outcome::InteractiveDesign,
       ModelKind::Full,
       "beam.yag"},
      {false,
       {"beam.yag", "--model=full"},
       Outcome::InteractiveDesign,
       ModelKind::Full,
       "beam.yag"},
      {false,
       {"--model", "classic", "beam.yag"},
       Outcome::InteractiveDesign,
       ModelKind::Classic,
       "beam.yag"},
      {false,
       {"--model", "nec"},
       Outcome::Usage,
       ModelKind::Classic,
       "sorvatik: --model: \"nec\" is not full or classic; try --help"},
      {false,
       {"beam.yag", "--model"},
       Outcome::Usage,
       ModelKind::Classic,
       "sorvatik: --model needs a value: full or classic; try --help"},
      {false, {"--model", "full", "a.yag", "b.yag"}, Outcome::Usage, ModelKind::Full, ""},
      {true, {}, Outcome::Interactive, ModelKind::Classic, ""},
      {true, {"--model", "full"}, Outcome::Interactive, ModelKind::Full, ""},
      {true,
       {"beam.yag", "--model", "full"},
       Outcome::InteractiveDesign,
       ModelKind::Full,
       "beam.yag"},
      {true,
       {"--model=classic", "beam.yag"},
       Outcome::InteractiveDesign,
       ModelKind::Classic,
       "beam.yag"},
      {true,
       {"--model", "Full"},
       Outcome::Usage,
       ModelKind::Classic,
       "zandril: --model: \"Full\" is not full or classic; try --help"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& a : c.Given) shown += a + " ";
    SCOPED_TRACE((c.Zandril ? "zandril " : "sorvatik ") + shown);
    const CliParse p = c.Zandril ? ParseZandrilArgs(c.Given) : ParseSorvatikArgs(c.Given);
    EXPECT_EQ(p.What, c.What);
    if (c.What == Outcome::Usage) {
      if (!c.DesignOrText.empty()) {
        EXPECT_EQ(p.Text, c.DesignOrText);
      }
      continue;
    }
    EXPECT_EQ(p.DialogModel, c.Model);
    EXPECT_EQ(p.Request.DesignPath, c.DesignOrText);
  }
  // A command's --model is the command's: the dialog's stays unset.
  const CliParse analyze = ParseSorvatikArgs({"analyze", "beam.yag", "--model", "classic"});
  EXPECT_EQ(analyze.What, Outcome::Run);
  EXPECT_EQ(analyze.Request.Model.Kind, ModelKind::Classic);
  EXPECT_EQ(analyze.DialogModel, ModelKind::Classic);
  EXPECT_EQ(ParseSorvatikArgs({"analyze", "beam.yag"}).Request.Model.Kind, ModelKind::Full);
  // Every command's --model stays with it, heights and tolerance among them:
  // heights on the classic model, which stands over no ground, is refused
  // rather than run silently on the full-wave model.
  const CliParse heights = ParseSorvatikArgs(
      {"heights", "beam.yag", "--from", "5m", "--to", "20m", "--model", "classic"});
  EXPECT_EQ(heights.What, Outcome::Usage);
  EXPECT_NE(heights.Text.find("sorvatik heights: --height: "), std::string::npos) << heights.Text;
  const CliParse tolerance = ParseSorvatikArgs({"tolerance", "beam.yag", "--model", "classic"});
  EXPECT_EQ(tolerance.What, Outcome::Run);
  EXPECT_EQ(tolerance.Request.Model.Kind, ModelKind::Classic);
  // A command's name alone is that command, not a design of that name.
  EXPECT_NE(ParseSorvatikArgs({"heights"}).What, Outcome::InteractiveDesign);
  // Both programs' help holds the one table of models.
  for (const CliParse& help : {ParseSorvatikArgs({"--help"}), ParseZandrilArgs({"--help"})}) {
    EXPECT_NE(help.Text.find("sorvatik [DESIGN], the analyzer      classic    sorvatik --model "
                             "full [DESIGN]"),
              std::string::npos)
        << help.Text;
    EXPECT_NE(help.Text.find("zandril tune                         full-wave  --model classic"),
              std::string::npos);
  }
}

// The table of which face uses which model, as both programs' help gives
// it, stands line for line in the README and in both man pages (whose
// hyphens are written \-), so that no copy of it can drift from the others.
TEST(CliParse, TheTableOfModelsIsOneTableEverywhere) {
  const std::string help = ParseSorvatikArgs({"--help"}).Text;
  const std::size_t from = help.find("  face ");
  const std::size_t to = help.find("\n", help.find("  zandril tune "));
  ASSERT_NE(from, std::string::npos);
  ASSERT_NE(to, std::string::npos);
  const std::string table = help.substr(from, to - from + 1);
  EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 8) << table;
  EXPECT_NE(ParseZandrilArgs({"--help"}).Text.find(table), std::string::npos);

  const auto read = [](const std::string& name) {
    std::ifstream in(std::string(YAGI_EXAMPLES_DIR) + "/../" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  // Every line of the README's copy indented four more, as a code block.
  std::string indented;
  std::istringstream lines(table);
  for (std::string line; std::getline(lines, line);) indented += "    " + line + "\n";
  EXPECT_NE(read("README.md").find(indented), std::string::npos) << indented;
  for (const char* page : {"man/sorvatik.1", "man/zandril.1"}) {
    std::string text = read(page);
    for (std::size_t at = text.find("\\-"); at != std::string::npos; at = text.find("\\-", at)) {
      text.erase(at, 1);
    }
    EXPECT_NE(text.find(".nf\n" + table + ".fi\n"), std::string::npos) << page;
  }
}

}  // namespace
}  // namespace yagi
