#include "nec/nec_output.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "numbers/safe_text.h"

namespace yagi {

namespace {

bool Contains(const std::string& line, const char* text) {
  return line.find(text) != std::string::npos;
}

// The whitespace-separated numbers at the start of `line`, as many as parse.
std::vector<double> LeadingNumbers(const std::string& line) {
  std::istringstream in(line);
  std::vector<double> numbers;
  std::string word;
  while (in >> word) {
    char* end = nullptr;
    const double v = std::strtod(word.c_str(), &end);
    if (end == word.c_str() || *end != '\0') break;
    numbers.push_back(v);
  }
  return numbers;
}

bool Near(double a, double b) { return std::abs(a - b) < 1e-6; }

// A line of the listing as an error quotes it: the engine's bytes, shown
// safely and cut short (a listing may be one line of megabytes).
std::string Quoted(const std::string& line) {
  constexpr std::size_t kLongest = 120;
  if (line.size() <= kLongest) return SafeText(line);
  return SafeText(std::string_view(line).substr(0, CharacterStart(line, kLongest))) + "...";
}

std::optional<double> TotalAt(const NecFrequencyResult& r, double thetaDeg, double phiDeg) {
  for (const NecPatternPoint& p : r.Pattern) {
    if (Near(p.ThetaDeg, thetaDeg) && Near(p.PhiDeg, phiDeg)) return p.TotalDb;
  }
  return std::nullopt;
}

}  // namespace

NecListing ReadNecListing(std::istream& in) {
  NecListing listing;
  std::string line;
  enum class Table { None, Input, Pattern } table = Table::None;
  int rowsInTable = 0;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (Contains(line, "FREQUENCY :")) {
      // "FREQUENCY : 2.8000E+01 MHz"
      const std::vector<double> f = LeadingNumbers(line.substr(line.find(':') + 1));
      if (f.empty()) {
        listing.Error = "a frequency heading without its frequency: " + Quoted(line);
        return listing;
      }
      listing.Frequencies.push_back({f.front(), std::nullopt, std::nullopt, {}});
      table = Table::None;
      continue;
    }
    if (Contains(line, "ANTENNA INPUT PARAMETERS")) {
      table = Table::Input;
      rowsInTable = 0;
      continue;
    }
    if (Contains(line, "RADIATION PATTERNS")) {
      table = Table::Pattern;
      rowsInTable = 0;
      continue;
    }
    if (table == Table::None) continue;
    const std::vector<double> v = LeadingNumbers(line);
    if (v.empty()) {
      // The headings before the rows are passed over; the first line that is
      // not a row after them ends the table.
      if (rowsInTable > 0) table = Table::None;
      continue;
    }
    if (listing.Frequencies.empty()) {
      listing.Error = "a table before any frequency heading: " + Quoted(line);
      return listing;
    }
    NecFrequencyResult& r = listing.Frequencies.back();
    if (table == Table::Input) {
      // TAG SEG V(re im) I(re im) Z(re im) Y(re im) POWER
      if (v.size() < 8) {
        listing.Error = "an input parameter row of " + std::to_string(v.size()) +
                        " numbers, not 11: " + Quoted(line);
        return listing;
      }
      r.InputR = v[6];
      r.InputX = v[7];
      table = Table::None;
    } else {
      // THETA PHI VERTC HORIZ TOTAL ...
      if (v.size() < 5) {
        listing.Error = "a pattern row of " + std::to_string(v.size()) +
                        " numbers, not at least 5: " + Quoted(line);
        return listing;
      }
      r.Pattern.push_back({v[0], v[1], v[4]});
    }
    ++rowsInTable;
  }
  if (listing.Frequencies.empty()) listing.Error = "no frequency in the listing";
  return listing;
}

std::optional<NecFigures> FiguresOf(const NecFrequencyResult& r) {
  const std::optional<double> forward = TotalAt(r, 90.0, 0.0);
  const std::optional<double> back = TotalAt(r, 90.0, 180.0);
  if (!r.InputR || !r.InputX || !forward || !back) return std::nullopt;
  NecFigures f;
  f.ForwardGain = *forward;
  f.FrontBack = *forward - *back;
  f.FeedR = *r.InputR;
  f.FeedX = *r.InputX;
  return f;
}

std::vector<std::pair<double, double>> ElevationCut(const NecFrequencyResult& r) {
  std::vector<std::pair<double, double>> cut;
  for (const NecPatternPoint& p : r.Pattern) {
    if (p.ThetaDeg < -1e-6 || p.ThetaDeg > 90.0 + 1e-6) continue;
    if (std::fabs(p.PhiDeg) < 1e-6) cut.emplace_back(90.0 - p.ThetaDeg, p.TotalDb);
    if (std::fabs(p.PhiDeg - 180.0) < 1e-6 && p.ThetaDeg > 1e-6) {
      cut.emplace_back(90.0 + p.ThetaDeg, p.TotalDb);
    }
  }
  std::sort(cut.begin(), cut.end());
  return cut;
}

namespace {

double GainAt(const std::vector<std::pair<double, double>>& c, double elevationDeg) {
  for (std::size_t i = 1; i < c.size(); ++i) {
    if (c[i].first >= elevationDeg) {
      const double t = (elevationDeg - c[i - 1].first) / (c[i].first - c[i - 1].first);
      return c[i - 1].second + t * (c[i].second - c[i - 1].second);
    }
  }
  return c.back().second;
}

}  // namespace

std::optional<NecFigures> GroundFiguresOf(const NecFrequencyResult& r) {
  const std::vector<std::pair<double, double>> cut = ElevationCut(r);
  if (!r.InputR || !r.InputX || cut.size() < 3) return std::nullopt;
  constexpr double kEqualLobesDb = 0.05;
  double top = -1e9;
  for (const auto& p : cut) top = std::max(top, p.second);
  std::size_t best = 0;
  while (best < cut.size() && cut[best].second < top - kEqualLobesDb) ++best;
  while (best + 1 < cut.size() && cut[best + 1].second >= cut[best].second) ++best;
  NecFigures f;
  f.FeedR = *r.InputR;
  f.FeedX = *r.InputX;
  double takeOff = cut[best].first;
  double gain = cut[best].second;
  const auto near = [&](std::size_t i) {
    return cut[i].second > cut[best].second - 1.0 &&
           std::fabs(cut[i].first - cut[best].first) <= 5.0;
  };
  std::size_t lo = best;
  std::size_t hi = best;
  while (lo > 0 && near(lo - 1)) --lo;
  while (hi + 1 < cut.size() && near(hi + 1)) ++hi;
  if (hi - lo >= 4) {
    // y = a + b x + c x^2 by least squares (normal equations, Cramer's rule).
    double s[5] = {0, 0, 0, 0, 0};
    double t[3] = {0, 0, 0};
    for (std::size_t i = lo; i <= hi; ++i) {
      const double x = cut[i].first - cut[best].first;
      double xp = 1.0;
      for (int q = 0; q < 5; ++q) {
        s[q] += xp;
        if (q < 3) t[q] += xp * cut[i].second;
        xp *= x;
      }
    }
    const auto det3 = [](double a1, double a2, double a3, double b1, double b2, double b3,
                         double c1, double c2, double c3) {
      return a1 * (b2 * c3 - b3 * c2) - a2 * (b1 * c3 - b3 * c1) + a3 * (b1 * c2 - b2 * c1);
    };
    const double dm = det3(s[0], s[1], s[2], s[1], s[2], s[3], s[2], s[3], s[4]);
    const double a = det3(t[0], s[1], s[2], t[1], s[2], s[3], t[2], s[3], s[4]) / dm;
    const double b = det3(s[0], t[0], s[2], s[1], t[1], s[3], s[2], t[2], s[4]) / dm;
    const double c = det3(s[0], s[1], t[0], s[1], s[2], t[1], s[2], s[3], t[2]) / dm;
    const double shift = -b / (2.0 * c);
    if (c < 0.0 && cut[lo].first - cut[best].first <= shift &&
        shift <= cut[hi].first - cut[best].first) {
      takeOff = cut[best].first + shift;
      gain = a + b * shift + c * shift * shift;
    }
  }
  f.TakeOffDeg = takeOff;
  f.ForwardGain = gain;
  f.FrontBack = gain - GainAt(cut, 180.0 - takeOff);
  return f;
}

}  // namespace yagi
