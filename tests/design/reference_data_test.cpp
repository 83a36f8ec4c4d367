// The stored FDTD reference (tests/fixtures/reference, made by `make
// reference`): each case's design file is one the tools read and write back
// byte for byte, it holds the tubes its table was computed for, and the table
// behaves as a centre-fed element's impedance must.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "design/yagi_file.h"

namespace yagi {
namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Table {
  std::map<std::string, std::string> Head;  // "# key: value" lines
  std::vector<std::string> Columns;
  std::vector<std::vector<double>> Rows;

  double At(std::size_t row, const std::string& column) const {
    for (std::size_t c = 0; c < Columns.size(); ++c) {
      if (Columns[c] == column) return Rows[row][c];
    }
    ADD_FAILURE() << "no column " << column;
    return NAN;
  }
};

std::vector<std::string> Split(const std::string& s, char by) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(s);
  while (std::getline(in, part, by)) parts.push_back(part);
  return parts;
}

Table ReadTable(const std::string& path) {
  Table t;
  std::istringstream in(Slurp(path));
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
      EXPECT_EQ(row.size(), t.Columns.size()) << path << ": " << line;
      t.Rows.push_back(row);
    }
  }
  return t;
}

// The sections of "# sections from the centre out (...): 36 x 1.25; 48 x 1"
std::vector<TaperSegment> Sections(const Table& t) {
  std::vector<TaperSegment> out;
  for (const auto& [key, value] : t.Head) {
    if (key.rfind("sections from the centre out", 0) != 0) continue;
    for (const std::string& s : Split(value, ';')) {
      const auto x = s.find(" x ");
      out.push_back({std::stof(s.substr(x + 3)), std::stof(s.substr(0, x))});
    }
  }
  return out;
}

class ReferenceCase : public testing::TestWithParam<const char*> {
 protected:
  std::string Path(const char* ext) const {
    return std::string(YAGI_REFERENCE_DIR "/") + GetParam() + ext;
  }
};

TEST_P(ReferenceCase, DesignReadsBackByteForByteWithTheTubesOfItsTable) {
  const std::string file = Slurp(Path(".yag"));
  ASSERT_FALSE(file.empty()) << Path(".yag");
  std::istringstream in(file);
  YagiDesign d;
  ASSERT_FALSE(ReadDesign(in, d).has_value());
  std::ostringstream out;
  WriteDesign(out, d);
  EXPECT_EQ(out.str(), file);

  const Table t = ReadTable(Path(".csv"));
  const std::vector<TaperSegment> sections = Sections(t);
  ASSERT_EQ(d.Numel, 1);
  EXPECT_EQ(d.Driven, 1);
  ASSERT_EQ(d.MaxSeg(1), static_cast<int>(sections.size()));
  double half = 0.0;
  for (int j = 1; j <= d.MaxSeg(1); ++j) {
    // the file's three decimals hold the table's figures exactly
    EXPECT_FLOAT_EQ(d.Seg(1, j).SegDia, sections[j - 1].SegDia) << "section " << j;
    EXPECT_FLOAT_EQ(d.Seg(1, j).SegLen, sections[j - 1].SegLen) << "section " << j;
    half += d.Seg(1, j).SegLen;
  }
  // "half length: 5.0970 m; ...": four decimals of a metre
  const double stated = std::stod(t.Head.at("half length"));
  EXPECT_NEAR(half * 0.0254, stated, 0.6e-4);
  // the band of the file is the band of the rows
  EXPECT_NEAR(d.FreqLow, t.Rows.front()[0], 1e-3);
  EXPECT_NEAR(d.FreqHigh, t.Rows.back()[0], 1e-3);
}

// A centre-fed element below its first antiresonance: R positive and rising
// with frequency, X rising with frequency (Foster: the reactance of a lossless
// one-port rises; radiation loss does not turn it round this far from
// antiresonance), and X changing sign between the two rows that bracket the
// stated resonance.
TEST_P(ReferenceCase, TableBehavesAsAHalfWaveElementAndItsResonanceIsBetweenItsRows) {
  const Table t = ReadTable(Path(".csv"));
  ASSERT_GE(t.Rows.size(), 3U);
  const double resonance = std::stod(t.Head.at("resonance_mhz"));
  const double uncertainty = std::stod(t.Head.at("resonance_uncertainty_mhz"));
  EXPECT_GE(uncertainty, 0.0);
  bool bracketed = false;
  for (std::size_t k = 0; k < t.Rows.size(); ++k) {
    EXPECT_GT(t.At(k, "r_ohm"), 0.0) << "row " << k;
    EXPECT_GE(t.At(k, "u_r_ohm"), 0.0) << "row " << k;
    EXPECT_GE(t.At(k, "u_x_ohm"), 0.0) << "row " << k;
    if (k == 0) continue;
    EXPECT_GT(t.At(k, "freq_mhz"), t.At(k - 1, "freq_mhz"));
    EXPECT_GT(t.At(k, "r_ohm"), t.At(k - 1, "r_ohm")) << "row " << k;
    EXPECT_GT(t.At(k, "x_ohm"), t.At(k - 1, "x_ohm")) << "row " << k;
    const double x0 = t.At(k - 1, "x_ohm");
    const double x1 = t.At(k, "x_ohm");
    if (x0 <= 0.0 && x1 > 0.0) {
      bracketed = true;
      const double f0 = t.At(k - 1, "freq_mhz");
      const double f1 = t.At(k, "freq_mhz");
      EXPECT_GE(resonance, f0);
      EXPECT_LE(resonance, f1);
      // Between rows X departs from its chord by about X'' df^2 / 8; with X''
      // of the order of X' / f, the chord's zero is off by some df^2 / (8 f):
      // a 440th of the step at HF (rows 1.8 % of the frequency apart), less
      // at VHF (1.4 %). Allowed: a 200th, the stated zero being taken on 401
      // points of the sweep.
      const double chord = f0 + (f1 - f0) * x0 / (x0 - x1);
      EXPECT_NEAR(resonance, chord, 0.005 * (f1 - f0));
    }
  }
  EXPECT_TRUE(bracketed) << "X does not change sign in the rows";
}

INSTANTIATE_TEST_SUITE_P(Cases, ReferenceCase,
                         testing::Values("uniform-20m", "gentle-20m", "taper-20m", "steep-20m",
                                         "uniform-20m-1.25", "uniform-20m-2.0", "step-2m",
                                         "uniform-2m", "thin-70cm", "mid-70cm", "thick-70cm"),
                         [](const testing::TestParamInfo<const char*>& param) {
                           std::string name = param.param;
                           for (char& c : name) {
                             if (c == '-' || c == '.') c = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace yagi
