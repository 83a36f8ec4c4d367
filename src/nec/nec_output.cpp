#include "nec/nec_output.h"

#include <cmath>
#include <sstream>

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
        listing.Error = "a frequency heading without its frequency: " + line;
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
      listing.Error = "a table before any frequency heading: " + line;
      return listing;
    }
    NecFrequencyResult& r = listing.Frequencies.back();
    if (table == Table::Input) {
      // TAG SEG V(re im) I(re im) Z(re im) Y(re im) POWER
      if (v.size() < 8) {
        listing.Error =
            "an input parameter row of " + std::to_string(v.size()) + " numbers, not 11: " + line;
        return listing;
      }
      r.InputR = v[6];
      r.InputX = v[7];
      table = Table::None;
    } else {
      // THETA PHI VERTC HORIZ TOTAL ...
      if (v.size() < 5) {
        listing.Error =
            "a pattern row of " + std::to_string(v.size()) + " numbers, not at least 5: " + line;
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

}  // namespace yagi
