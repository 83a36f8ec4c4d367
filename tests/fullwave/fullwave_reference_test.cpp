// The full-wave model against the second method: the stored FDTD feed
// impedances of single elements of uniform and stepped tubes
// (tests/fixtures/reference, made by `make reference`; reference/README.md
// says how). At the first, the middle and the last frequency of each table
// (its band's edges and middle): R within 3 %, X within 2 ohm, and the
// resonance within 0.15 %; or within the reference's own stated
// uncertainty where that is larger (u_r and u_x of the row, the table's
// resonance_uncertainty_mhz: its mesh, boundary and calibration parts, and
// for the 70 cm rods the gap correction's whole size).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "design/yagi_file.h"
#include "fullwave/fullwave_model.h"

namespace yagi {
namespace {

struct ReferenceTable {
  std::map<std::string, std::string> Head;  // the "# key: value" lines
  std::vector<std::string> Columns;
  std::vector<std::vector<double>> Rows;
  double At(std::size_t row, const std::string& column) const {
    const auto c = std::find(Columns.begin(), Columns.end(), column);
    if (c == Columns.end()) {
      ADD_FAILURE() << "no column " << column;
      return NAN;
    }
    return Rows[row][static_cast<std::size_t>(c - Columns.begin())];
  }
};

std::vector<std::string> Split(const std::string& s, char by) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(s);
  while (std::getline(in, part, by)) parts.push_back(part);
  return parts;
}

ReferenceTable ReadReference(const std::string& path) {
  ReferenceTable t;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("# ", 0) == 0) {
      const auto colon = line.find(": ");
      if (colon != std::string::npos) t.Head[line.substr(2, colon - 2)] = line.substr(colon + 2);
    } else if (t.Columns.empty()) {
      t.Columns = Split(line, ',');
    } else if (!line.empty()) {
      std::vector<double> row;
      for (const std::string& v : Split(line, ',')) row.push_back(std::stod(v));
      t.Rows.push_back(row);
    }
  }
  return t;
}

bool Solve(const YagiDesign& d, double freqMhz, RadiationTables& r) {
  FullWaveModel m;
  return !m.Analyse(d, freqMhz, {}, r).has_value();
}

// X = 0 by the secant method from `start`.
double Resonance(const YagiDesign& d, double start) {
  RadiationTables r;
  double f0 = start;
  double f1 = 1.002 * start;
  if (!Solve(d, f0, r)) return 0.0;
  double x0 = r.FeedX;
  for (int step = 0; step < 40; ++step) {
    if (!Solve(d, f1, r)) return 0.0;
    const double x1 = r.FeedX;
    if (std::fabs(f1 - f0) < 1e-8 * f1) return f1;
    const double f2 = f1 - x1 * (f1 - f0) / (x1 - x0);
    f0 = f1;
    x0 = x1;
    f1 = f2;
  }
  return 0.0;
}

class AgainstTheSecondMethod : public testing::TestWithParam<const char*> {};

TEST_P(AgainstTheSecondMethod, ImpedanceAndResonanceAgree) {
  const std::string base = std::string(YAGI_REFERENCE_DIR) + "/" + GetParam();
  const ReferenceTable t = ReadReference(base + ".csv");
  ASSERT_GE(t.Rows.size(), 3U) << base;
  std::ifstream file(base + ".yag", std::ios::binary);
  YagiDesign d;
  ASSERT_TRUE(file && !ReadDesign(file, d).has_value()) << base;
  // The band's three points: the table's first, middle and last rows. The
  // design's band is the table's, so every point is segmented alike.
  for (const std::size_t q : {std::size_t{0}, t.Rows.size() / 2, t.Rows.size() - 1}) {
    const double f = t.At(q, "freq_mhz");
    SCOPED_TRACE(testing::Message() << GetParam() << " at " << f << " MHz");
    RadiationTables r;
    ASSERT_TRUE(Solve(d, f, r));
    const double refR = t.At(q, "r_ohm");
    const double refX = t.At(q, "x_ohm");
    const double tolR = std::max(0.03 * refR, t.At(q, "u_r_ohm"));
    const double tolX = std::max(2.0, t.At(q, "u_x_ohm"));
    std::printf(
        "REFERENCE %-17s %9.4f MHz  R %7.3f / %7.3f (tol %.2f)  X %+8.3f / %+8.3f (tol %.2f)\n",
        GetParam(), f, static_cast<double>(r.FeedR), refR, tolR, static_cast<double>(r.FeedX), refX,
        tolX);
    EXPECT_NEAR(r.FeedR, refR, tolR);
    EXPECT_NEAR(r.FeedX, refX, tolX);
  }
  const double refF0 = std::stod(t.Head.at("resonance_mhz"));
  const double tolF0 = std::max(1.5e-3 * refF0, std::stod(t.Head.at("resonance_uncertainty_mhz")));
  const double f0 = Resonance(d, refF0);
  std::printf("REFERENCE %-17s resonance %9.4f / %9.4f MHz (tol %.4f)\n", GetParam(), f0, refF0,
              tolF0);
  EXPECT_NEAR(f0, refF0, tolF0);
}

INSTANTIATE_TEST_SUITE_P(Cases, AgainstTheSecondMethod,
                         testing::Values("uniform-20m", "uniform-20m-1.25", "uniform-20m-2.0",
                                         "uniform-2m", "gentle-20m", "taper-20m", "steep-20m",
                                         "step-2m", "thin-70cm", "mid-70cm", "thick-70cm"),
                         [](const testing::TestParamInfo<const char*>& p) {
                           std::string name = p.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           std::replace(name.begin(), name.end(), '.', '_');
                           return name;
                         });

}  // namespace
}  // namespace yagi
