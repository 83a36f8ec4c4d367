/*
 * Writes the typed input of one session from a single seed: Analyzer and Optimizer pick a run of
 * dialogs, the dialog methods add the answers line by line, and Finish joins lines_ into one text
 * and clears it. The script is written blind, without seeing what the program prints, so after a
 * stray or refused answer the later lines may meet other prompts than those they were meant for.
 * Adding, removing or reordering a draw changes what existing seeds type from that point on.
 */
#include "sessions/session_generator.h"

#include <cstdio>

namespace yagi::sessions {

namespace {

// "y3.yag" and the like, built by appending: GCC 12 warns falsely (-Wrestrict)
// about a short literal put in front of a temporary string.
std::string Numbered(std::string_view stem, int n, std::string_view ending) {
  std::string name(stem);
  name += std::to_string(n);
  name += ending;
  return name;
}

// Names laid down in every scratch folder (see random_sessions_test.cpp).
const std::vector<std::string> kSmallSamples = {"3el-20m.yag", "5el-10m.yag", "8el-2m.yag",
                                                "two-element-test.yag"};
const std::vector<std::string> kMalformed = {
    "binary.yag", "driven.yag",   "empty.yag",   "negfreq.yag", "notnum.yag",
    "short.yag",  "toolarge.yag", "bad.yag",     "big.yag",     "noseg.yag",
    "one.yag",    "stub.yag",     "halfwave.yag"};
const std::vector<std::string> kNotAFile = {
    "missing.yag", "folder.yag", "folder.yag/", ".", "", "no such file with blanks.yag"};

}  // namespace

std::string SessionGenerator::Fixed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// Ten kinds of odd answer with equal odds. The result may be no number at all, or thousands of
// characters long, so callers must not parse it or derive later answers from it.
std::string SessionGenerator::Stray() {
  switch (Int(0, 9)) {
    case 0:
      return "";
    case 1:
      return "\x1A";  // Ctrl-Z: end of input, the answer keeps its value
    case 2:
      return Pick(std::vector<std::string>{"x", "abc", "K", "y", "N", "q", "?", "1.2.3", "--5"});
    case 3:
      return std::string(static_cast<std::size_t>(Int(100, 9000)),
                         Pick(std::vector<char>{'9', 'a', ' ', '1'}));
    case 4:
      return Pick(
          std::vector<std::string>{"0", "-1", "7", "99", "2147483648", "1e39", "1e-45", "-0"});
    case 5:
      // Finish adds the "\n" after this "\r", which makes the CR LF.
      return "  " + std::to_string(Int(1, 6)) + "  \r";  // typed with CR LF and blanks
    case 6:
      return Pick(std::vector<std::string>{"3*", "2*1.5", "1,,2", ",", "/", "1 2 3 4 5", "1001*1"});
    case 7:
      return std::to_string(Int(-3, 12));
    case 8:
      return Fixed(Real(-50, 2000), Int(0, 4));
    default:
      return Pick(std::vector<std::string>{"\t", "1\t2", "\x01\x02\x7f\xff", "\xc3\xa9t\xc3\xa9"});
  }
}

// About 7 in 100 results are strays, so the range and the decimals hold only for the others.
std::string SessionGenerator::Number(double lo, double hi, int decimals) {
  if (Chance(0.07)) return Stray();
  return Fixed(Real(lo, hi), decimals);
}

std::string SessionGenerator::ExistingDesign() {
  // Kept out of kSmallSamples, so it comes up in about 3 of 100 draws rather than one in five.
  if (Chance(0.03)) return "50el-70cm.yag";
  return Pick(kSmallSamples);
}

std::string SessionGenerator::AnyDesignName() {
  // The limits are cumulative: of ten draws, six give a sample, two a malformed file, one a name
  // from kNotAFile and one an overlong name.
  const int r = Int(0, 9);
  if (r < 6) return ExistingDesign();
  if (r < 8) return Pick(kMalformed);
  if (r < 9) return Pick(kNotAFile);
  return std::string(static_cast<std::size_t>(Int(33, 300)), 'n');  // longer than any field
}

std::string SessionGenerator::NewDesignName() {
  const int r = Int(0, 9);
  // With four numbers to choose from, a later entry in the same session can hit a file that an
  // earlier one wrote. Keyboard takes the leading "y" as the sign of a probably new name, so a
  // change of stem must be made there too.
  if (r < 6) return Numbered("y", Int(1, 4), ".yag");
  if (r < 7) return Pick(kSmallSamples);  // exists: the reuse question
  if (r < 8) return "folder.yag";         // a folder: cannot be written
  if (r < 9) return "a-design-name-well-beyond-thirty-two-characters.yag";
  return Numbered("y", Int(1, 4), ".yag   ");
}

std::string SessionGenerator::PatternName() {
  const int r = Int(0, 5);
  if (r < 3) return Numbered("p", Int(1, 3), ".pat");
  if (r < 4) return "taken.pat";
  if (r < 5) return "folder.yag";
  return "";
}

std::string SessionGenerator::Finish() {
  std::string typed;
  for (const auto& l : lines_) typed += l + "\n";
  // Cleared so that another session from the same object starts without these lines.
  lines_.clear();
  // Some inputs stop in the middle of a line.
  if (!typed.empty() && Chance(0.1))
    typed.resize(typed.size() - static_cast<std::size_t>(Int(1, 3)) % typed.size());
  return typed;
}

// ---- analyzer -----------------------------------------------------------

void SessionGenerator::Load() {
  Say("1");
  Say(Pick(std::vector<std::string>{"d", "D", "", "x", " d"}));
  std::string name = AnyDesignName();
  Say(name);
  // A name that is not a file is asked again.
  for (int tries = 0;
       tries < 3 && (name == "missing.yag" || name.rfind("folder", 0) == 0 || name.empty());
       ++tries) {
    // The loop tests the name typed last, so it stops at the first sample drawn, or after three
    // more tries.
    name = Chance(0.8) ? ExistingDesign() : Pick(kNotAFile);
    Say(name);
  }
}

void SessionGenerator::Keyboard() {
  Say("1");
  Say(Pick(std::vector<std::string>{"k", "K"}));
  const std::string name = NewDesignName();
  Say(name);
  // Names without the leading "y" are samples, the folder or the overlong name, and get the extra
  // answers each time. A "y" name gets them in 3 of 10 cases, as it may exist from an earlier
  // entry.
  if (name.rfind("y", 0) != 0 || Chance(0.3)) {  // likely the reuse question
    if (Chance(0.6)) {
      Say(Pick(std::vector<std::string>{"y", "Y", ""}));
    } else {
      Say("n");
      Say(NewDesignName());
      if (Chance(0.5)) Say("y");
    }
  }
  MaybeStray();
  Say(Chance(0.1) ? std::string(static_cast<std::size_t>(Int(51, 200)), 'L')
                  : "RANDOM " + std::to_string(Int(1, 999)));
  const int numel = Chance(0.1) ? Pick(std::vector<int>{0, -2, 51, 60}) : Int(1, 4);
  MaybeStray();
  // Types a fraction now and then, 3.7 for 3, while the rest of the script goes on with the whole
  // number.
  Say(Chance(0.1) ? Fixed(numel + 0.7, 1) : std::to_string(numel));
  MaybeStray();
  // The inner clamp keeps the upper bound of the draw at 1 or more: 0 and -2 give 1, 60 gives 4.
  Say(std::to_string(Chance(0.1) ? Int(-1, 6) : Int(1, std::max(1, std::min(numel, 4)))));
  const double low = Pick(std::vector<double>{14.0, 28.0, 144.0, 430.0, 1296.0, 0.0, -1.0, 7.0});
  MaybeStray();
  Say(Chance(0.1) ? Stray() : Fixed(low, 3));
  MaybeStray();
  Say(Chance(0.1) ? Stray() : Fixed(low * 1.02, 3));
  // A low of 0 or -1 would give an infinite or negative length, so 14.0 stands in for it: 11802.85
  // / 14 is about 843.06, the base for the lengths and spacings below.
  const double wl = 11802.85 / (low > 1 ? low : 14.0);
  // Answers are written for one to four elements whatever count was typed, so a count of 51 or 60
  // does not produce a huge script.
  for (int k = 1; k <= std::max(1, std::min(numel, 4)); ++k) {
    const int segs = Chance(0.1) ? Pick(std::vector<int>{0, 8, -1, 7}) : Int(1, 3);
    MaybeStray();
    Say(std::to_string(segs));
    // A count of 0 or -1 gives no segment answers, and 8 gives seven.
    for (int j = 1; j <= std::max(0, std::min(segs, 7)); ++j) {
      MaybeStray(0.04);
      Say(Chance(0.05) ? Pick(std::vector<std::string>{"0", "-0.5", "150", "1e6"})
                       : Number(0.1, 1.5, 3));
      MaybeStray(0.04);
      // The share of wl is divided among the segments, so the element keeps a plausible total:
      // with 843.06, a draw of 0.24 and two segments, 101.167 is typed.
      Say(Chance(0.05) ? Pick(std::vector<std::string>{"0", "-3", "1500", "999.9999"})
                       : Fixed(wl * Real(0.2, 0.26) / std::max(1, segs), 3));
    }
    // Spacings lie between elements, so the last one has none: three elements get two.
    if (k < numel) {
      MaybeStray(0.04);
      Say(Chance(0.05) ? Pick(std::vector<std::string>{"0", "-10", "2000"})
                       : Fixed(wl * Real(0.1, 0.3), 3));
    }
  }
}

void SessionGenerator::PlotAnswers() {
  Say(Pick(
      std::vector<std::string>{"1", "2", "3", "0", "-1", "x", "\x1A"}));  // rectangular, polar, ...
  if (Chance(0.6)) Say(Pick(std::vector<std::string>{"1", "2", "3", "q", "x"}));  // plane
  Say(Pick(std::vector<std::string>{"-30", "-20.5", "0", "5", "x", "-1e30", "\x1A"}));
  Say("");  // Enter when the picture is complete
}

void SessionGenerator::Results() {
  Say("2");
  for (int n = Int(0, 4); n > 0; --n) {
    const int r = Int(0, 9);
    if (r < 4) {
      Say("2");
    } else if (r < 6) {
      Say("4");
      PlotAnswers();
    } else if (r < 7) {
      Say("3");
      Say(Number(1, 500, 3));
      // Leaves without the closing "1" below: the script takes choice 3 and its number as the end
      // of this dialog.
      return;
    } else {
      Say(Stray());
    }
  }
  Say("1");
}

void SessionGenerator::Frequency() {
  Say("3");
  Say(Chance(0.8) ? Number(1, 500, 3)
                  : Pick(std::vector<std::string>{"0", "-14", "x", "1e30", "\x1A"}));
}

void SessionGenerator::Sweep() {
  Say("4");
  Say(Pick(std::vector<std::string>{"n", "", "N", "y", "x"}));
  const bool pattern = Chance(0.4);
  Say(pattern ? "y" : Pick(std::vector<std::string>{"n", ""}));
  if (pattern) {
    Say(PatternName());
    if (Chance(0.5)) Say(Pick(std::vector<std::string>{"y", "n", ""}));
    if (Chance(0.3)) Say(PatternName());
  }
  Say(Pick(std::vector<std::string>{"s", "p", "P", "", "x"}));
  const double start = Pick(std::vector<double>{14.0, 28.0, 144.0, 430.0, 3.0});
  const int points = Chance(0.9) ? Int(1, 12) : Int(100, 400);
  // An extra line ahead of the good one, which still follows as the answer if this one is refused.
  if (Chance(0.15))
    Say(Pick(std::vector<std::string>{"0 0 0", "14 14.35 0", "14 13 0.1", "x", "1 2 1e-9"}));
  // Both ends count as points, hence points - 1 steps: 12 points from 14 type "14.000 14.550
  // 0.05".
  Say(Fixed(start, 3) + " " + Fixed(start + 0.05 * (points - 1), 3) + " 0.05");
  Say("");
}

void SessionGenerator::Gamma() {
  Say("5");
  Say(Number(1, 500, 3));
  for (int pass = Int(1, 2); pass > 0; --pass) {
    Say(Number(0.2, 1.0, 3));                                                  // rod diameter
    Say(Number(1, 8, 2));                                                      // spacing
    Say(Pick(std::vector<std::string>{"50", "75", "0", "-50", "x", "\x1A"}));  // cable
    // A pass with another to come must answer "y" to reach it; the last pass draws its answer, and
    // may say "y" with nothing prepared to follow.
    Say(pass > 1 ? "y" : Pick(std::vector<std::string>{"n", "y", ""}));
  }
}

std::string SessionGenerator::Analyzer() {
  // About 64 in 100 sessions start by loading a file and 21 by typing a design; the other 15 go to
  // the menu with no design entered first.
  if (Chance(0.85)) {
    if (Chance(0.75)) {
      Load();
    } else {
      Keyboard();
    }
  }
  for (int n = Int(1, 8); n > 0; --n) {
    // Cumulative limits again, out of 20: loading 3, typing 2, results 4, frequency 2, sweep 3,
    // gamma 2, an odd menu choice 1 and a stray 3.
    const int r = Int(0, 19);
    if (r < 3) {
      Load();
    } else if (r < 5) {
      Keyboard();
    } else if (r < 9) {
      Results();
    } else if (r < 11) {
      Frequency();
    } else if (r < 14) {
      Sweep();
    } else if (r < 16) {
      Gamma();
    } else if (r < 17) {
      Say(Pick(std::vector<std::string>{"0", "7", "-1", "x", "", "\x1A"}));
    } else {
      Say(Stray());
    }
  }
  // Without the "6" the session normally ends because its input runs out, so that way of ending is
  // exercised as well.
  if (Chance(0.6)) Say("6");
  return Finish();
}

// ---- optimizer ----------------------------------------------------------

std::string SessionGenerator::Optimizer() {
  Say(Chance(0.8) ? Pick(std::vector<std::string>{"3el-20m.yag", "5el-10m.yag", "8el-2m.yag",
                                                  "two-element-test.yag", "three.yag", "twoel.yag"})
                  : AnyDesignName());
  // A second name, of use when the first is refused; otherwise it lands on the next prompt as a
  // wrong answer.
  if (Chance(0.3)) Say(Pick(std::vector<std::string>{"3el-20m.yag", "three.yag"}));
  const double low = Pick(std::vector<double>{14.0, 28.0, 144.0, 50.0, 1296.0});
  MaybeStray(0.15);
  Say(Fixed(low, 3));
  MaybeStray(0.15);
  Say(Fixed(low * 1.02, 3));
  for (int n = Int(1, 6); n > 0; --n) {
    MaybeStray();
    Say(Pick(std::vector<std::string>{"L", "l", "S", "s", "", "x"}));
    MaybeStray();
    Say(Chance(0.85) ? std::to_string(Int(1, 4))
                     : Pick(std::vector<std::string>{"0", "-1", "99", "2.5", "x"}));
    MaybeStray();
    Say(Chance(0.85) ? std::to_string(Int(1, 9))
                     : Pick(std::vector<std::string>{"0", "10", "x", "\x1A"}));
    // Six rounds in ten go on, three save under a name first, and one quits.
    const int r = Int(0, 9);
    if (r < 6) {
      Say(Pick(std::vector<std::string>{"c", "C", ""}));
    } else if (r < 9) {
      Say("d");
      Say(Chance(0.7)
              ? Numbered("s", Int(1, 3), ".yag")
              : Pick(std::vector<std::string>{"folder.yag", "3el-20m.yag", "",
                                              "a-very-long-name-beyond-25-chars.yag", "s1.yag  "}));
      Say(Pick(std::vector<std::string>{"c", "q", ""}));
    } else {
      // The loop does not stop here, so further rounds may follow a quit and stay unread.
      Say("q");
    }
  }
  if (Chance(0.5)) Say("q");
  return Finish();
}

}  // namespace yagi::sessions
