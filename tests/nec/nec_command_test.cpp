// sorvatik nec end to end: the real program in a scratch folder. --compare
// runs nec2c (installed by scripts/setup.sh; without it these tests fail and
// say so): on the thin uniform three-element test beam the model and NEC-2
// agree within 0.3 dB of gain and 10 ohms of resistance (both model a thin
// wire of one radius there; measured differences are near 0.1 dB and 2
// ohms), and on the tapered 20 m sample every figure of both is filled and
// finite. Also: without nec2c on the path, the one line and status 5; -o
// writes the deck that standard output shows, refuses an existing file and
// replaces it with --force; the JSON form carries the same rows.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace yagi {
namespace {

namespace fs = std::filesystem;

const std::string kExamples = YAGI_EXAMPLES_DIR;
const std::string kFixtures = YAGI_FIXTURES_DIR;

constexpr const char* kNoEngine =
    "nec2c is not on the path: scripts/setup.sh installs it (apt-get install nec2c); "
    "the comparison with NEC-2 cannot be tested without it";

bool EngineOnPath() {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path != nullptr ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    if (!dir.empty() && ::access((dir + "/nec2c").c_str(), X_OK) == 0) return true;
  }
  return false;
}

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct ProgramRun {
  std::string Out, Err;
  int Status = -1;
};

class NecCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "nec_command.XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    for (const char* name : {"3el-20m.yag", "two-element-test.yag"}) {
      fs::copy_file(kExamples + "/" + name, dir_ / name);
    }
    for (const char* name : {"three.yag", "crossing.yag"}) {
      fs::copy_file(kFixtures + "/" + name, dir_ / name);
    }
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The program with `args` in the scratch folder, with the variables of
  // `env` set.
  ProgramRun Sorvatik(const std::vector<std::string>& args,
                      const std::vector<std::pair<std::string, std::string>>& env = {}) {
    const fs::path outFile = dir_ / ".stdout";
    const fs::path errFile = dir_ / ".stderr";
    const pid_t pid = ::fork();
    if (pid == 0) {
      if (::chdir(dir_.c_str()) != 0) _exit(126);
      const int null = ::open("/dev/null", O_RDONLY);
      const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(null, 0);
      ::dup2(out, 1);
      ::dup2(err, 2);
      for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
      std::vector<std::string> argv = {YAGI_SORVATIK};
      argv.insert(argv.end(), args.begin(), args.end());
      std::vector<char*> cargv;
      for (std::string& a : argv) cargv.push_back(a.data());
      cargv.push_back(nullptr);
      ::execv(cargv[0], cargv.data());
      _exit(127);
    }
    ProgramRun r;
    int status = 0;
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
      r.Status = WEXITSTATUS(status);
    }
    r.Out = Slurp(outFile);
    r.Err = Slurp(errFile);
    fs::remove(outFile);
    fs::remove(errFile);
    return r;
  }

  fs::path dir_;
};

std::vector<std::string> Split(const std::string& line, char by) {
  std::vector<std::string> cells;
  std::string cell;
  std::istringstream in(line);
  while (std::getline(in, cell, by)) cells.push_back(cell);
  if (!line.empty() && line.back() == by) cells.emplace_back();
  return cells;
}

double Value(const std::string& cell);

// The CSV rows under the fixed header; `stepped`: a design of stepped
// tubes, whose NEC-2 figures at twice the segments follow. Before the
// model's name every row gives the model's and NEC-2's gain in dBd, each
// the dBi less a half-wave dipole's 2.15 (checked here to the 4 decimals
// shown, 1.5e-4 for the rounding of both; an empty model gain, where the
// model refused, has an empty dBd), and those two are taken off the row.
std::vector<std::vector<std::string>> CsvRows(const std::string& csv, bool stepped = false) {
  std::istringstream in(csv);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line,
            std::string("freq_mhz,gain_dbi,nec_gain_dbi,gain_diff_db,fb_db,nec_fb_db,"
                        "fb_diff_db,r_ohm,nec_r_ohm,r_diff_ohm,x_ohm,nec_x_ohm,x_diff_ohm,") +
                (stepped ? "nec_fine_gain_dbi,nec_fine_fb_db,nec_fine_r_ohm,nec_fine_x_ohm," : "") +
                "gain_dbd,nec_gain_dbd,model");
  std::vector<std::vector<std::string>> rows;
  while (std::getline(in, line)) {
    rows.push_back(Split(line, ','));
    std::vector<std::string>& row = rows.back();
    // Every row names the model, the full-wave one by default.
    EXPECT_EQ(row.back(), "full");
    row.pop_back();
    if (row.size() < 5) {
      ADD_FAILURE() << "a short row: " << line;
      continue;
    }
    const std::string necDbd = row.back();
    row.pop_back();
    const std::string modelDbd = row.back();
    row.pop_back();
    EXPECT_NEAR(Value(necDbd), Value(row[2]) - 2.15, 1.5e-4) << line;
    if (row[1].empty()) {
      EXPECT_EQ(modelDbd, "") << line;
    } else {
      EXPECT_NEAR(Value(modelDbd), Value(row[1]) - 2.15, 1.5e-4) << line;
    }
  }
  return rows;
}

double Value(const std::string& cell) {
  char* end = nullptr;
  const double v = std::strtod(cell.c_str(), &end);
  EXPECT_TRUE(!cell.empty() && *end == '\0') << "not a number: \"" << cell << "\"";
  return v;
}

TEST_F(NecCommand, EngineIsInstalled) { ASSERT_TRUE(EngineOnPath()) << kNoEngine; }

TEST_F(NecCommand, ThinUniformBeamAgreesWithNec2) {
  ASSERT_TRUE(EngineOnPath()) << kNoEngine;
  const ProgramRun r = Sorvatik({"nec", "three.yag", "--compare", "--from", "14", "--to", "14.35",
                                 "--step", "0.175", "--format", "csv"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Err, "");
  const auto rows = CsvRows(r.Out);
  ASSERT_EQ(rows.size(), 3U);
  for (const auto& row : rows) {
    ASSERT_EQ(row.size(), 13U);
    SCOPED_TRACE(row[0]);
    std::vector<double> v;
    for (const std::string& c : row) v.push_back(Value(c));
    // Each difference is the model's figure less NEC-2's, to the 4 decimals shown.
    for (int figure = 0; figure < 4; ++figure) {
      const std::size_t at = 1 + 3 * static_cast<std::size_t>(figure);
      EXPECT_NEAR(v[at + 2], v[at] - v[at + 1], 1.5e-4) << "figure " << figure;
    }
    EXPECT_LE(std::abs(v[3]), 0.3) << "gain " << v[1] << " against NEC-2's " << v[2];
    EXPECT_LE(std::abs(v[9]), 10.0) << "R " << v[7] << " against NEC-2's " << v[8];
  }
}

TEST_F(NecCommand, TaperedBeamFillsBothColumns) {
  ASSERT_TRUE(EngineOnPath()) << kNoEngine;
  // nec2c runs in a folder of its own under TMPDIR, removed afterwards.
  const fs::path temp = dir_ / "temp";
  fs::create_directory(temp);
  const ProgramRun r =
      Sorvatik({"nec", "3el-20m.yag", "--compare", "--step", "0.175", "--format", "csv"},
               {{"TMPDIR", temp.string()}});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_TRUE(fs::is_empty(temp));
  // ... and it is that folder: where none can be made, nec2c does not run.
  const ProgramRun none =
      Sorvatik({"nec", "3el-20m.yag", "--compare"}, {{"TMPDIR", (dir_ / "missing").string()}});
  EXPECT_EQ(none.Status, 5);
  EXPECT_EQ(none.Err, "sorvatik nec: no temporary folder for nec2c: No such file or directory\n");
  const auto rows = CsvRows(r.Out, true);
  ASSERT_EQ(rows.size(), 3U);  // 14.000, 14.175, 14.350: the band edges by default
  EXPECT_EQ(rows.front()[0], "14.0000");
  EXPECT_EQ(rows.back()[0], "14.3500");
  for (const auto& row : rows) {
    ASSERT_EQ(row.size(), 17U);
    for (const std::string& c : row) EXPECT_TRUE(std::isfinite(Value(c))) << c;
  }
}

// On stepped tubes the comparison says in one line that NEC-2 errs at the
// steps and drifts with its segments, shows NEC-2 at 21 and 42 per
// wavelength side by side, and names the figures to trust; on uniform
// tubes none of it. And the drift it tells of is there: on the 20 m
// sample NEC-2's X moves by ohms from 21 to 42 per wavelength (2.4 ohm
// measured at 14.175 MHz; more than 1 ohm asked, where a converged
// reference would move by tenths).
TEST_F(NecCommand, SteppedTubesAreToldAndShownAtTwoSegmentations) {
  ASSERT_TRUE(EngineOnPath()) << kNoEngine;
  const std::string note =
      "Stepped tubes: NEC-2's thin-wire model errs at a change of diameter and its figures "
      "drift with its segmentation (here at 21 and 42 per wavelength side by side); trust the "
      "model's figures, whose steps converge with its own segments (within 0.5 ohm and 0.01 dB "
      "from its default to eight times it).\n";
  struct Case {
    const char* File;
    bool Stepped;
  };
  for (const Case& c : {Case{"3el-20m.yag", true}, Case{"three.yag", false}}) {
    SCOPED_TRACE(c.File);
    const ProgramRun text = Sorvatik({"nec", c.File, "--compare", "-f", "14.175"});
    ASSERT_EQ(text.Status, 0) << text.Err;
    const std::size_t at = text.Out.find(note);
    EXPECT_EQ(at != std::string::npos, c.Stepped) << text.Out;
    if (c.Stepped) {
      EXPECT_EQ(text.Out.find(note, at + 1), std::string::npos) << "told twice";
    }
    EXPECT_EQ(text.Out.find("X@42") != std::string::npos, c.Stepped) << text.Out;
    EXPECT_EQ(text.Out.find("Stepped") != std::string::npos, c.Stepped);
    const ProgramRun csv =
        Sorvatik({"nec", c.File, "--compare", "-f", "14.175", "--format", "csv"});
    ASSERT_EQ(csv.Status, 0) << csv.Err;
    const auto rows = CsvRows(csv.Out, c.Stepped);
    ASSERT_EQ(rows.size(), 1U);
    ASSERT_EQ(rows[0].size(), c.Stepped ? 17U : 13U);
    if (c.Stepped) {
      EXPECT_GT(std::abs(Value(rows[0][16]) - Value(rows[0][11])), 1.0)
          << "NEC-2's X at 21 and 42 per wavelength";
    }
    const ProgramRun json =
        Sorvatik({"nec", c.File, "--compare", "-f", "14.175", "--format", "json"});
    ASSERT_EQ(json.Status, 0) << json.Err;
    EXPECT_NE(json.Out.find("\"stepped\": " + std::string(c.Stepped ? "true" : "false")),
              std::string::npos)
        << json.Out;
    EXPECT_EQ(json.Out.find("\"nec_fine_x_ohm\"") != std::string::npos, c.Stepped);
  }
}

// True when a process runs whose command line names `text`.
bool ProcessNaming(const std::string& text) {
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::string cmdline = Slurp(entry.path() / "cmdline");
    if (cmdline.find(text) != std::string::npos) return true;
  }
  return false;
}

// Ended by a signal while nec2c runs, the command ends nec2c, leaves no
// private folder behind, and ends with the signal's own status.
TEST_F(NecCommand, ASignalDuringTheComparisonLeavesNoFolderAndNoEngine) {
  ASSERT_TRUE(EngineOnPath()) << kNoEngine;
  fs::copy_file(kExamples + "/50el-70cm.yag", dir_ / "50el-70cm.yag");
  const fs::path temp = dir_ / "tmp";
  fs::create_directory(temp);
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir_.c_str()) != 0) _exit(126);
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::setenv("TMPDIR", temp.c_str(), 1);
    std::vector<std::string> argv = {YAGI_SORVATIK, "nec",  "50el-70cm.yag", "--compare", "--from",
                                     "432",         "--to", "434",           "--step",    "0.1"};
    std::vector<char*> cargv;
    for (std::string& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    ::execv(cargv[0], cargv.data());
    _exit(127);
  }
  ASSERT_GT(pid, 0);
  // Wait until nec2c is at work: its listing is open in the private folder.
  bool working = false;
  for (int i = 0; i < 800 && !working; ++i) {
    for (const auto& folder : fs::directory_iterator(temp)) {
      if (fs::exists(folder.path() / "design.out")) working = true;
    }
    if (!working) ::usleep(25000);
  }
  ::kill(pid, SIGTERM);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(working) << "nec2c never started its listing";
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_TRUE(fs::is_empty(temp)) << "the private folder is left behind";
  EXPECT_FALSE(ProcessNaming(temp.string())) << "nec2c runs on";
}

// A stub nec2c in a folder of the test's own, put first on the search path:
// the lines of `body` after a child of its own (a sleep, its pid in
// child.pid) is started and $out names the listing.
std::string StubEngine(const fs::path& dir, const std::string& body) {
  fs::create_directories(dir / "bin");
  const fs::path stub = dir / "bin" / "nec2c";
  std::ofstream(stub) << "#!/bin/sh\n"
                      << "for a; do case \"$a\" in -o*) out=\"${a#-o}\";; esac; done\n"
                      << "sleep 1000 &\n"
                      << "echo $! > '" << (dir / "child.pid").string() << "'\n"
                      << body << '\n';
  fs::permissions(stub, fs::perms::owner_all);
  return (dir / "bin").string() + ":/usr/bin:/bin";
}

pid_t PidIn(const fs::path& file) {
  std::ifstream in(file);
  pid_t pid = 0;
  in >> pid;
  return pid;
}

// Whether `pid` has ended within 2 s (a zombie waiting for its reaper has).
bool EndsSoon(pid_t pid) {
  for (int i = 0; i < 200; ++i) {
    if (::kill(pid, 0) != 0) return true;
    const std::string stat = Slurp("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t paren = stat.rfind(')');
    if (paren != std::string::npos && stat.substr(paren + 2, 1) == "Z") return true;
    ::usleep(10000);
  }
  return false;
}

// An engine that never returns, and SIGTERM: the command ends within 1 s
// with the signal's status, and with it the engine's whole process group
// (the stub's own child too) and the private folder.
TEST_F(NecCommand, AHungEngineEndsWithTheCommandOnASignal) {
  const std::string path = StubEngine(dir_, "wait");
  const fs::path temp = dir_ / "tmp";
  fs::create_directory(temp);
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir_.c_str()) != 0) _exit(126);
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::setenv("TMPDIR", temp.c_str(), 1);
    ::setenv("PATH", path.c_str(), 1);
    std::vector<std::string> argv = {YAGI_SORVATIK, "nec", "three.yag", "--compare"};
    std::vector<char*> cargv;
    for (std::string& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    ::execv(cargv[0], cargv.data());
    _exit(127);
  }
  ASSERT_GT(pid, 0);
  pid_t child = 0;
  for (int i = 0; i < 1000 && child == 0; ++i) {
    child = PidIn(dir_ / "child.pid");
    if (child == 0) ::usleep(10000);
  }
  const auto start = std::chrono::steady_clock::now();
  ::kill(pid, SIGTERM);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  const auto took = std::chrono::steady_clock::now() - start;
  ASSERT_GT(child, 0) << "the stub engine never started";
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_LE(took, std::chrono::seconds(1));
  const bool ended = EndsSoon(child);
  if (!ended) ::kill(child, SIGKILL);
  EXPECT_TRUE(ended) << "the engine's child runs on";
  EXPECT_TRUE(fs::is_empty(temp)) << "the private folder is left behind";
}

// An engine that writes its listing without end is ended once the listing
// passes its bound, long before the clock's limit: status 5 and one line.
TEST_F(NecCommand, AnEngineWritingWithoutEndIsStatus5InOneLine) {
  const std::string path = StubEngine(dir_, "yes 'a listing line' > \"$out\"");
  const fs::path temp = dir_ / "tmp";
  fs::create_directory(temp);
  const auto start = std::chrono::steady_clock::now();
  const ProgramRun r =
      Sorvatik({"nec", "three.yag", "--compare"}, {{"PATH", path}, {"TMPDIR", temp.string()}});
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(r.Status, 5);
  EXPECT_EQ(r.Out, "");
  EXPECT_EQ(r.Err,
            "sorvatik nec: nec2c's output passed 134217728 bytes, more than is read, and was not "
            "read: ask for fewer frequencies\n");
  EXPECT_LE(took, std::chrono::seconds(30));
  EXPECT_TRUE(EndsSoon(PidIn(dir_ / "child.pid")));
  EXPECT_TRUE(fs::is_empty(temp));
}

TEST_F(NecCommand, JsonCarriesTheRowsOfTheCsv) {
  ASSERT_TRUE(EngineOnPath()) << kNoEngine;
  const ProgramRun csv =
      Sorvatik({"nec", "three.yag", "--compare", "-f", "14.2", "--format", "csv"});
  const ProgramRun json =
      Sorvatik({"nec", "three.yag", "--compare", "-f", "14.2", "--format", "json"});
  ASSERT_EQ(csv.Status, 0) << csv.Err;
  ASSERT_EQ(json.Status, 0) << json.Err;
  const nlohmann::json j = nlohmann::json::parse(json.Out);
  EXPECT_EQ(j["command"], "nec");
  EXPECT_EQ(j["file"], "three.yag");
  EXPECT_EQ(j["engine"], "nec2c");
  EXPECT_EQ(j["segments_per_wavelength"], 21);
  EXPECT_TRUE(j["refusal"].is_null());
  ASSERT_EQ(j["points"].size(), 1U);
  const auto rows = CsvRows(csv.Out);
  ASSERT_EQ(rows.size(), 1U);
  const char* keys[] = {"freq_mhz",  "gain_dbi",   "nec_gain_dbi", "gain_diff_db", "fb_db",
                        "nec_fb_db", "fb_diff_db", "r_ohm",        "nec_r_ohm",    "r_diff_ohm",
                        "x_ohm",     "nec_x_ohm",  "x_diff_ohm"};
  for (std::size_t i = 0; i < 13; ++i) {
    EXPECT_DOUBLE_EQ(j["points"][0][keys[i]].get<double>(), Value(rows[0][i])) << keys[i];
  }
  // The gains in dBd: the dBi less 2.15 (1.5e-4, the 4 decimals of both).
  for (const auto& [dbd, dbi] :
       {std::pair{"gain_dbd", "gain_dbi"}, std::pair{"nec_gain_dbd", "nec_gain_dbi"}}) {
    EXPECT_NEAR(j["points"][0][dbd].get<double>(), j["points"][0][dbi].get<double>() - 2.15, 1.5e-4)
        << dbd;
  }
}

TEST_F(NecCommand, FrequencyTheModelRefusesKeepsNecColumns) {
  ASSERT_TRUE(EngineOnPath()) << kNoEngine;
  // Tubes a ten-thousandth of an inch apart: the model refuses, the deck is
  // still written and run.
  const ProgramRun r = Sorvatik({"nec", "crossing.yag", "--compare", "--format", "csv"});
  EXPECT_EQ(r.Status, 4);
  EXPECT_NE(r.Err.find("sorvatik nec: at 14.174 MHz: TUBES OF EL 1 AND EL 2 TOUCH OR CROSS"),
            std::string::npos)
      << r.Err;
  const auto rows = CsvRows(r.Out);
  ASSERT_EQ(rows.size(), 1U);
  ASSERT_EQ(rows[0].size(), 13U);
  for (std::size_t i = 1; i < 13; ++i) {
    const bool necColumn = (i - 1) % 3 == 1;
    EXPECT_EQ(rows[0][i].empty(), !necColumn) << "column " << i;
  }
}

TEST_F(NecCommand, WithoutTheEngineOneLineAndStatus5) {
  const fs::path empty = dir_ / "no-programs";
  fs::create_directory(empty);
  const ProgramRun r = Sorvatik({"nec", "three.yag", "--compare"}, {{"PATH", empty.string()}});
  EXPECT_EQ(r.Status, 5);
  EXPECT_EQ(r.Out, "");
  EXPECT_EQ(r.Err,
            "sorvatik nec: nec2c is not installed or not on the path; install it with: sudo "
            "apt-get install nec2c\n");
}

// A frequency at which a wire's segment count fits no GW card: refused with
// status 4 and one line, before any count is converted, no deck written.
TEST_F(NecCommand, ADeckNoCardHoldsIsRefusedInOneLine) {
  struct Case {
    const char* FreqMhz;
    const char* Err;
  };
  const Case cases[] = {
      {"1e6",
       "sorvatik nec: segment 1 of element 1 would take 170807 segments at 1e+06 MHz (21 "
       "per wavelength), more than the 9999 a GW card holds: ask for a lower frequency or "
       "fewer segments per wavelength\n"},
      {"1e30",
       "sorvatik nec: segment 1 of element 1 would take 1.70806e+29 segments at 1e+30 MHz "
       "(21 per wavelength), more than the 9999 a GW card holds: ask for a lower "
       "frequency or fewer segments per wavelength\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.FreqMhz);
    const ProgramRun r = Sorvatik({"nec", "3el-20m.yag", "-f", c.FreqMhz});
    EXPECT_EQ(r.Status, 4);
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(r.Err, c.Err);
  }
}

TEST_F(NecCommand, OutputFileHoldsTheDeckAndIsReplacedOnlyWithForce) {
  const ProgramRun shown = Sorvatik({"nec", "two-element-test.yag", "-f", "14.1"});
  ASSERT_EQ(shown.Status, 0) << shown.Err;
  ASSERT_NE(shown.Out.find("\nEN\n"), std::string::npos);

  const ProgramRun written =
      Sorvatik({"nec", "two-element-test.yag", "-f", "14.1", "-o", "beam.nec"});
  EXPECT_EQ(written.Status, 0) << written.Err;
  EXPECT_EQ(written.Out, "");
  EXPECT_EQ(Slurp(dir_ / "beam.nec"), shown.Out);

  const ProgramRun again =
      Sorvatik({"nec", "two-element-test.yag", "-f", "14.2", "-o", "beam.nec"});
  EXPECT_EQ(again.Status, 2);  // as zandril tune's -o: the user is to add --force
  EXPECT_EQ(again.Err, "sorvatik nec: beam.nec exists; --force replaces it\n");
  EXPECT_EQ(Slurp(dir_ / "beam.nec"), shown.Out);

  const ProgramRun forced =
      Sorvatik({"nec", "two-element-test.yag", "-f", "14.2", "-o", "beam.nec", "--force"});
  EXPECT_EQ(forced.Status, 0) << forced.Err;
  EXPECT_NE(Slurp(dir_ / "beam.nec").find("FR  0    1    0    0 14.200000"), std::string::npos);

  // Nothing left beside the deck: no temporary file.
  int files = 0;
  for (const auto& e : fs::directory_iterator(dir_)) {
    const std::string name = e.path().filename().string();
    if (name.ends_with(".yag") || name == "beam.nec") continue;
    ADD_FAILURE() << "left in the folder: " << name;
    ++files;
  }
  EXPECT_EQ(files, 0);
}

}  // namespace
}  // namespace yagi
