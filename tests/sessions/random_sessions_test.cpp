// A few hundred random but plausible sessions (session_generator.h) against
// the real programs, each in a scratch folder of its own holding the sample
// designs, malformed data files and a folder named like a design. After each
// run:
// - the program exited by itself with status 0, within the time limit;
// - standard error is empty (no sanitizer report, no stray message);
// - nothing appeared beside the scratch folder, and the sample designs of
//   the source tree are byte for byte what they were;
// - every data file the run wrote or changed reads with ReadDesign, unless it
//   is a pattern file, or a design the entry dialog knowingly left partial
//   (the bad-entry path, or the input ending in the middle of typing it) and
//   then it is a clean beginning of a data file that merely stops early.
// Every session is seeded from its number, so a failure names the seed and
// leaves its typed input beside the test for rerunning by hand:
//   ./random_sessions_test --gtest_filter='*Analyzer*' with YAGI_SESSION_SEED=<seed>
// runs that one session alone; YAGI_SESSION_OFFSET=<n> shifts every seed by
// n, to run sessions other than the usual ones.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "design/yagi_file.h"
#include "sessions/session_generator.h"
#include "sessions/session_runner.h"

namespace yagi::sessions {
namespace {

namespace fs = std::filesystem;

constexpr int kBatches = 12;            // CTest runs the batches in parallel
constexpr int kAnalyzerPerBatch = 20;   // 240 analyzer sessions
constexpr int kOptimizerPerBatch = 10;  // 120 optimizer sessions
// Far beyond any session here, even under the sanitizers; only a hang gets there.
constexpr int kLimitSeconds = 120;

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

using Snapshot = std::map<std::string, std::string>;  // relative path -> contents

Snapshot Take(const fs::path& dir) {
  Snapshot s;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (e.is_regular_file()) s[fs::relative(e.path(), dir).string()] = Slurp(e.path());
  }
  return s;
}

void LayOut(const fs::path& work) {
  fs::create_directories(work / "folder.yag");
  for (const char* from : {YAGI_EXAMPLES_DIR, YAGI_FIXTURES_DIR}) {
    for (const auto& e : fs::directory_iterator(from)) {
      if (e.is_regular_file()) fs::copy_file(e.path(), work / e.path().filename());
    }
  }
}

bool EndsWith(const std::string& s, std::string_view tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool IsPatternFile(const std::string& text) {
  if (text.empty()) return true;  // opened, nothing stored yet
  const std::size_t first = text.find('\n');
  return first != std::string::npos && text.compare(first + 1, 12, "     Freq. =") == 0;
}

// The input ended while a design was being typed: an entry prompt came after
// the last showing of the main menu.
bool EndedInEntry(const std::string& screen) {
  const std::size_t menu = screen.rfind("(6) Quit to DOS");
  std::size_t entry = std::string::npos;
  for (const char* p : {"Enter Identification Label for Yagi:", "Number of Elements, XX",
                        "Number for Driven Element", "Frequency in band, in",
                        "How many tapered segments", "Diameter of segment(", "Length of segment(",
                        "Spacing, Ele.(", "Enter new disk filename to save data:",
                        "That filename has been used", "Enter new filename:"}) {
    const std::size_t at = screen.rfind(p);
    if (at != std::string::npos && (entry == std::string::npos || at > entry)) entry = at;
  }
  return entry != std::string::npos && (menu == std::string::npos || entry > menu);
}

enum class Program { Analyzer, Optimizer };

// How far the sessions of a batch got, printed so that a change to the
// generator or the dialogs that stops them reaching the deeper screens shows.
struct Reach {
  int sessions = 0, quit = 0, results = 0, entries = 0, badEntries = 0, gamma = 0, plots = 0,
      printer = 0, patternFiles = 0, tables = 0, saves = 0;
  void Count(Program program, const std::string& screen, const Snapshot& before,
             const Snapshot& after) {
    const auto has = [&](const char* text) { return screen.find(text) != std::string::npos; };
    ++sessions;
    quit += !screen.empty() && (screen.back() == '\f' || EndsWith(screen, "q\n")) ? 1 : 0;
    results += has("For.Gain") ? 1 : 0;
    entries += has("Use inches for measurements") ? 1 : 0;
    badEntries += has("Bad entry") ? 1 : 0;
    gamma += has("Gamma Length =") ? 1 : 0;
    tables += program == Program::Optimizer && has("GAIN") ? 1 : 0;
    bool png = false, pat = false, saved = false;
    for (const auto& [name, text] : after) {
      if (before.count(name) != 0 && before.at(name) == text) continue;
      png = png || EndsWith(name, ".png");
      pat = pat || EndsWith(name, ".pat");
      saved = saved || (program == Program::Optimizer && EndsWith(name, ".yag"));
    }
    plots += png ? 1 : 0;
    patternFiles += pat ? 1 : 0;
    saves += saved ? 1 : 0;
    printer += after.count("PRN.TXT") != 0 ? 1 : 0;
  }
  std::string Text(Program program) const {
    std::ostringstream o;
    o << sessions << " sessions, " << quit << " quit by the user (the rest ran out of input)";
    if (program == Program::Analyzer) {
      o << "; results shown in " << results << ", design entry in " << entries << " (bad entry in "
        << badEntries << "), gamma match designed in " << gamma << ", plots saved in " << plots
        << ", printer used in " << printer << ", pattern file written in " << patternFiles;
    } else {
      o << "; tables in " << tables << ", a design saved in " << saves;
    }
    return o.str();
  }
};

// Empty when the session passes; otherwise what went wrong.
std::string RunOne(Program program, std::uint64_t seed, const Snapshot& examples, Reach& reach) {
  SessionGenerator gen(seed);
  const std::string typed = program == Program::Analyzer ? gen.Analyzer() : gen.Optimizer();
  const fs::path base = fs::temp_directory_path() /
                        ("yagi-session-" + std::to_string(::getpid()) + "-" + std::to_string(seed));
  fs::remove_all(base);
  const fs::path work = base / "work";
  fs::create_directories(work);
  LayOut(work);
  const Snapshot before = Take(work);

  const RunResult r = RunProgram(program == Program::Analyzer ? YAGI_SORVATIK : YAGI_ZANDRIL, work,
                                 typed, kLimitSeconds);
  std::ostringstream why;
  if (r.hung) why << "no end within " << kLimitSeconds << " s (killed); ";
  if (!r.hung && !r.exited) why << "killed by signal " << r.signal << "; ";
  if (r.exited && r.status != 0) why << "exit status " << r.status << "; ";
  if (!r.err.empty()) why << "standard error: " << r.err.substr(0, 3000) << "; ";

  for (const auto& e : fs::directory_iterator(base)) {
    const std::string n = e.path().filename().string();
    if (n != "work" && n != "typed.in" && n != "screen.out" && n != "screen.err") {
      why << "a file appeared outside the scratch folder: " << n << "; ";
    }
  }
  if (Take(YAGI_EXAMPLES_DIR) != examples) why << "the sample designs changed; ";

  const Snapshot after = Take(work);
  reach.Count(program, r.out, before, after);
  const bool partialAllowed =
      program == Program::Analyzer &&
      (r.out.find("Bad entry: sorry, start all over again!") != std::string::npos ||
       EndedInEntry(r.out));
  for (const auto& [name, text] : after) {
    const auto old = before.find(name);
    if (old != before.end() && old->second == text) continue;
    if (name == "PRN.TXT" || EndsWith(name, ".png") || EndsWith(name, ".svg")) continue;
    std::istringstream in(text);
    std::optional<DesignReadError> error;
    if (program == Program::Analyzer) {
      YagiDesign d;
      error = ReadDesign(in, d);
      if (!error) continue;
      if (IsPatternFile(text)) continue;
      if (partialAllowed && EndsWith(error->Expected, "but the file ends")) continue;
    } else {
      OptimizerDesign d;
      error = ReadDesign(in, d, false);
      if (!error) {
        std::istringstream again(text);
        YagiDesign forAnalyzer;
        error = ReadDesign(again, forAnalyzer);
        if (!error) continue;
      }
    }
    why << "the run left " << DescribeReadError(name, *error) << "; ";
  }

  const std::string failure = why.str();
  if (failure.empty()) {
    fs::remove_all(base);
  } else {
    // Keep the evidence: the scratch folder, the typed input, the screen.
    std::ofstream(fs::current_path() / ("session-" + std::to_string(seed) + ".in"),
                  std::ios::binary)
        << typed;
  }
  return failure.empty() ? "" : failure + " (scratch folder " + base.string() + ")";
}

std::uint64_t EnvNumber(const char* name) {
  const char* s = std::getenv(name);
  return s != nullptr ? std::strtoull(s, nullptr, 10) : 0;
}

class RandomSessions : public ::testing::TestWithParam<int> {
 protected:
  void RunBatch(Program program, int perBatch, std::uint64_t seedBase) {
    const Snapshot examples = Take(YAGI_EXAMPLES_DIR);
    ASSERT_FALSE(examples.empty());
    Reach reach;
    if (const std::uint64_t one = EnvNumber("YAGI_SESSION_SEED"); one != 0) {  // rerun one session
      if (GetParam() == 0) {
        EXPECT_EQ(RunOne(program, one, examples, reach), "") << "seed " << one;
      }
      return;
    }
    for (int i = 0; i < perBatch; ++i) {
      const std::uint64_t seed = seedBase + EnvNumber("YAGI_SESSION_OFFSET") +
                                 static_cast<std::uint64_t>(GetParam() * perBatch + i) + 1;
      const std::string failure = RunOne(program, seed, examples, reach);
      EXPECT_EQ(failure, "") << "seed " << seed << " (typed input kept as session-" << seed
                             << ".in)";
    }
    std::printf("%s\n", reach.Text(program).c_str());
  }
};

TEST_P(RandomSessions, Analyzer) { RunBatch(Program::Analyzer, kAnalyzerPerBatch, 1000); }
TEST_P(RandomSessions, Optimizer) { RunBatch(Program::Optimizer, kOptimizerPerBatch, 5000); }

INSTANTIATE_TEST_SUITE_P(Batch, RandomSessions, ::testing::Range(0, kBatches));

}  // namespace
}  // namespace yagi::sessions
