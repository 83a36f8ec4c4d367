// ReadDesign on arbitrary bytes, for both programs' capacities and with and
// without the fed-element check. What must hold:
// - the reader never touches a table slot beyond its capacity (ASan);
// - a design it takes writes back to a file that reads again, as the same
//   design to the file's own precision (3 decimals), and writes back to the
//   very same bytes: reading and writing agree on every record;
// - the only file that does not read back is one in which a value did not
//   fit its field and was written as asterisks.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "design/yagi_file.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail = {}) {
  std::fprintf(stderr, "fuzz_read_design: %s %s\n", what, detail.c_str());
  std::abort();
}

// A value written with 3 decimals and read back differs from it by at most
// half a unit of the third decimal, plus the rounding of the float itself.
bool SameToThreeDecimals(float a, float b) {
  const double tol = 0.0005 + 2.0 * std::ldexp(std::fabs(static_cast<double>(a)), -23);
  return std::fabs(static_cast<double>(a) - static_cast<double>(b)) <= tol;
}

template <int C>
void CheckSame(const yagi::YagiDesignOf<C>& a, const yagi::YagiDesignOf<C>& b) {
  if (a.Label != b.Label) Fail("label changed");
  if (a.Numel != b.Numel || a.Driven != b.Driven) Fail("a count changed");
  if (!SameToThreeDecimals(a.FreqLow, b.FreqLow) || !SameToThreeDecimals(a.FreqHigh, b.FreqHigh)) {
    Fail("a band edge changed");
  }
  for (int k = 1; k <= a.Numel; ++k) {
    if (a.MaxSeg(k) != b.MaxSeg(k)) Fail("a segment count changed");
    for (int j = 1; j <= a.MaxSeg(k); ++j) {
      if (!SameToThreeDecimals(a.Seg(k, j).SegDia, b.Seg(k, j).SegDia) ||
          !SameToThreeDecimals(a.Seg(k, j).SegLen, b.Seg(k, j).SegLen)) {
        Fail("a segment changed");
      }
    }
    if (k < a.Numel && !SameToThreeDecimals(a.ElSpace(k), b.ElSpace(k))) Fail("a spacing changed");
  }
}

template <int C>
void RoundTrip(const std::string& bytes, bool checkDriven) {
  std::istringstream in(bytes);
  yagi::YagiDesignOf<C> first;
  if (ReadDesign(in, first, checkDriven)) return;  // refused: nothing to write back

  std::ostringstream written;
  WriteDesign(written, first);
  const std::string text = written.str();

  std::istringstream again(text);
  yagi::YagiDesignOf<C> second;
  const auto error = ReadDesign(again, second, checkDriven);
  if (error) {
    // Only a field that did not fit may stop the second reading, and then
    // exactly at the line that holds the asterisks.
    std::istringstream lines(text);
    std::string line;
    for (int n = 1; n <= error->Line && std::getline(lines, line); ++n) {
    }
    if (line.find('*') == std::string::npos) {
      Fail("written design does not read back:", yagi::DescribeReadError("(written)", *error));
    }
    return;
  }
  CheckSame(first, second);

  std::ostringstream rewritten;
  WriteDesign(rewritten, second);
  if (rewritten.str() != text) Fail("second writing differs from the first");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  RoundTrip<yagi::kAnalyzerCapacity>(bytes, true);
  RoundTrip<yagi::kOptimizerCapacity>(bytes, false);
  return 0;
}
