// Random but plausible typed sessions for the two programs. A session is a
// walk through the menus a user might take (loading a sample, typing a design,
// results and the pattern submenu, plots, the sweep report on screen or
// printer with a pattern file, gamma matches; in the optimizer length and
// spacing tables, adopting a step, saving), with answers drawn from what a
// user types: good values, values out of range, letters, empty lines, Ctrl-Z
// lines, very long lines, file names that exist, do not exist or are folders.
// The answers are not kept in step with the program: a walk that slips (a bad
// entry, a refused file) goes on typing into whatever the program asks next,
// as a confused user would. Sessions end with the quit choice or simply stop,
// sometimes in the middle of a line.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace yagi::sessions {

class SessionGenerator {
 public:
  explicit SessionGenerator(std::uint64_t seed) : rng_(seed) {}

  std::string Analyzer();
  std::string Optimizer();

 private:
  // Building blocks.
  bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }
  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  double Real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
  template <typename T>
  const T& Pick(const std::vector<T>& v) {
    return v[static_cast<std::size_t>(Int(0, static_cast<int>(v.size()) - 1))];
  }
  std::string Fixed(double v, int decimals);
  void Say(const std::string& line) { lines_.push_back(line); }
  // A line a user might type instead of the answer asked for.
  std::string Stray();
  // Now and then a stray line before an answer.
  void MaybeStray(double p = 0.08) {
    if (Chance(p)) Say(Stray());
  }
  std::string Number(double lo, double hi, int decimals);
  std::string ExistingDesign();
  std::string AnyDesignName();
  std::string NewDesignName();
  std::string PatternName();
  std::string Finish();

  // Analyzer episodes.
  void Load();
  void Keyboard();
  void Results();
  void PlotAnswers();
  void Frequency();
  void Sweep();
  void Gamma();

  std::mt19937_64 rng_;
  std::vector<std::string> lines_;
};

}  // namespace yagi::sessions
