// What a printed sweep must leave however it ends: in the printer file every
// report closed by its page break and every point whole (its frequency line
// directly followed by its impedance line, nothing of another point or
// report between them); in the pattern file whole blocks, the last row the
// last of its block. Designs without a gamma match: two lines per point.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace yagi::interrupts {

inline std::vector<std::string> SplitOn(const std::string& text, const std::string& end) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t at = text.find(end); at != std::string::npos; at = text.find(end, from)) {
    lines.push_back(text.substr(from, at - from));
    from = at + end.size();
  }
  lines.push_back(text.substr(from));  // what follows the last line end
  return lines;
}

// True when `line` has the shape of `shape`, character for character: '#' is
// a character of a number field (a digit, a blank, the point, a minus sign
// or the asterisks of a value too wide), '~' is a sign, anything else itself.
inline bool Fits(std::string_view line, std::string_view shape) {
  if (line.size() != shape.size()) return false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    switch (shape[i]) {
      case '#':
        if (!(c == ' ' || c == '.' || c == '-' || c == '*' || (c >= '0' && c <= '9'))) return false;
        break;
      case '~':
        if (c != '+' && c != '-') return false;
        break;
      default:
        if (c != shape[i]) return false;
    }
  }
  return true;
}

// The result lines of a point, as printed (the control column is not shown).
inline constexpr std::string_view kPrintedFreqLine =
    "    Freq. = ####### MHz   For.Gain = ##### dBi   F/B Ratio = ##### dB";
inline constexpr std::string_view kPrintedZinLine = "         Zin = ###### ~ j###### Ohms";

// One report in the printer file: its label (without the blanks around it)
// and the frequency of every point, in the order printed.
struct PrintedReport {
  std::string Label;
  std::vector<float> PointsMhz;
};

inline std::string WithoutPageBreaks(std::string line) {
  while (!line.empty() && line.front() == '\f') line.erase(0, 1);
  return line;
}

// `prn` holds whole reports, each ending in a whole point and closed by its
// page break ("\n\f"); the next report starts after that break. A page
// break inside a report starts the line after it.
inline ::testing::AssertionResult WholePrinterReports(const std::string& prn,
                                                      std::vector<PrintedReport>& reports) {
  reports.clear();
  // The closing page break may follow one that the paging has just sent.
  const std::size_t lastLineEnd = prn.find_last_not_of('\f');
  if (lastLineEnd == std::string::npos || lastLineEnd + 1 == prn.size() ||
      prn[lastLineEnd] != '\n') {
    return ::testing::AssertionFailure()
           << "the printer file does not end with a line end and a page break; it ends with \""
           << prn.substr(prn.size() > 200 ? prn.size() - 200 : 0) << "\"";
  }
  std::vector<std::string> raw = SplitOn(prn.substr(0, lastLineEnd), "\n");
  std::vector<std::string> lines;
  for (const std::string& line : raw) lines.push_back(WithoutPageBreaks(line));
  auto lastPointEnds = [&](std::size_t before) {
    return before > 0 && Fits(lines[before - 1], kPrintedZinLine);
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.rfind("    Nr. Elem.= ", 0) == 0) {
      // The line before the heading's second row is its label; a report
      // after another starts on a page of its own, the last one whole.
      if (i == 0) return ::testing::AssertionFailure() << "a heading without a label";
      const std::size_t labelAt = i - 1;
      if (!reports.empty()) {
        if (raw[labelAt].empty() || raw[labelAt].front() != '\f') {
          return ::testing::AssertionFailure()
                 << "the report at line " << labelAt + 1 << " does not start a new page";
        }
        if (!lastPointEnds(labelAt)) {
          return ::testing::AssertionFailure()
                 << "the report before line " << labelAt + 1 << " does not end with a whole point";
        }
      }
      const std::string& label = lines[labelAt];
      const std::size_t first = label.find_first_not_of(' ');
      const std::size_t last = label.find_last_not_of(' ');
      reports.push_back(
          {first == std::string::npos ? "" : label.substr(first, last + 1 - first), {}});
      continue;
    }
    if (Fits(line, kPrintedFreqLine)) {
      if (reports.empty()) return ::testing::AssertionFailure() << "a point before any heading";
      if (i + 1 == lines.size() || !Fits(lines[i + 1], kPrintedZinLine)) {
        return ::testing::AssertionFailure()
               << "line " << i + 1 << " \"" << line << "\" is followed by \""
               << (i + 1 < lines.size() ? lines[i + 1] : std::string("the end")) << "\"";
      }
      reports.back().PointsMhz.push_back(std::stof(line.substr(12, 7)));
      ++i;
      continue;
    }
    if (line.find("Zin =") != std::string::npos || line.find("Freq. =") != std::string::npos) {
      return ::testing::AssertionFailure()
             << "line " << i + 1 << " \"" << line << "\" is part of a point that is not whole";
    }
  }
  if (reports.empty()) return ::testing::AssertionFailure() << "no report";
  if (!lastPointEnds(lines.size())) {
    return ::testing::AssertionFailure()
           << "the last line before the closing page break is \"" << lines.back() << "\"";
  }
  return ::testing::AssertionSuccess();
}

inline constexpr std::string_view kPatternRow = "    ############################";
inline constexpr int kPatternBlockLines = 95;  // label, 2 result lines, 2 heads, 90 rows

// `pattern` holds whole blocks of a sweep without a gamma match, every line
// ended by CR LF, and the last row the direction 179 degrees.
inline ::testing::AssertionResult WholePatternBlocks(const std::string& pattern, int& blocks) {
  blocks = 0;
  if (pattern.size() < 2 || pattern.compare(pattern.size() - 2, 2, "\r\n") != 0) {
    return ::testing::AssertionFailure() << "the pattern file does not end with CR LF";
  }
  std::vector<std::string> lines = SplitOn(pattern, "\r\n");
  lines.pop_back();  // empty: after the last line end
  if (lines.size() % kPatternBlockLines != 0) {
    return ::testing::AssertionFailure() << "the pattern file has " << lines.size()
                                         << " lines, not whole blocks of " << kPatternBlockLines;
  }
  for (std::size_t b = 0; b < lines.size(); b += kPatternBlockLines) {
    if (lines[b + 3] != "          Field Pattern") {
      return ::testing::AssertionFailure() << "block at line " << b + 1 << " is not whole";
    }
    for (int row = 0; row < 90; ++row) {
      const std::string& line = lines[b + 5 + static_cast<std::size_t>(row)];
      if (!Fits(line, kPatternRow) || std::stoi(line.substr(4, 4)) != 2 * row + 1) {
        return ::testing::AssertionFailure()
               << "line " << b + 6 + static_cast<std::size_t>(row) << " \"" << line
               << "\" is not row " << row + 1 << " of its block";
      }
    }
    ++blocks;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace yagi::interrupts
