#include "design/yagi_file.h"

#include "console/list_read.h"
#include "console/number_format.h"

namespace yagi {

namespace {

constexpr std::size_t kMaxFileLine = 512;  // every record fits in 50 columns

// Widths of the real fields; every real is written with 3 decimals.
constexpr int kBandEdgeWidth = 7;
constexpr int kSegDiaWidth = 6;
constexpr int kSegLenWidth = 7;
constexpr int kElSpaceWidth = 7;
constexpr int kDecimals = 3;

std::string RealField(float value, int width) { return FormatReal(value, width, kDecimals); }
bool Fits(float value, int width) { return RealField(value, width).find('*') == std::string::npos; }

void Line(std::ostream& out, std::string_view text) {
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out << "\r\n";
}

std::string TwoWide(int k) { return FormatInt(k, 2); }

// The field's characters with the blanks taken out.
std::string Compact(std::string_view line, int first, int last) {
  std::string out;
  const std::string field = FieldText(line, first, last);
  for (const char c : field) {
    if (c != ' ') out.push_back(c);
  }
  return out;
}

}  // namespace

std::string FitLabel(std::string_view text) { return PadText(text, kLabelLength); }

void WriteLabelRecord(std::ostream& out, std::string_view label) {
  Line(out, PadText(label, kLabelLength));
}
void WriteNumelRecord(std::ostream& out, std::int32_t numel) {
  Line(out, " Numel = " + TwoWide(numel));
}
void WriteDrivenRecord(std::ostream& out, std::int32_t driven) {
  Line(out, " Driven = " + TwoWide(driven));
}
void WriteFreqLowRecord(std::ostream& out, float freqLow) {
  Line(out, " FreqLow = " + RealField(freqLow, kBandEdgeWidth));
}
void WriteFreqHighRecord(std::ostream& out, float freqHigh) {
  Line(out, " FreqHigh = " + RealField(freqHigh, kBandEdgeWidth));
}
void WriteElementHeaderRecord(std::ostream& out, int k, std::int32_t maxSeg) {
  Line(out, " Element(" + TwoWide(k) + ") MaxSeg(" + TwoWide(k) + ") = " + FormatInt(maxSeg, 1));
}
void WriteSegDiaRecord(std::ostream& out, float segDia) {
  Line(out, " " + RealField(segDia, kSegDiaWidth));
}
void WriteSegLenRecord(std::ostream& out, float segLen) {
  Line(out, " " + RealField(segLen, kSegLenWidth));
}
void WriteElSpaceRecord(std::ostream& out, int k, float elSpace) {
  Line(out, " ElSpace(" + TwoWide(k) + ") = " + RealField(elSpace, kElSpaceWidth));
}

bool FitsBandEdgeRecord(float freqMhz) { return Fits(freqMhz, kBandEdgeWidth); }
bool FitsSegDiaRecord(float segDia) { return Fits(segDia, kSegDiaWidth); }
bool FitsSegLenRecord(float segLen) { return Fits(segLen, kSegLenWidth); }
bool FitsElSpaceRecord(float elSpace) { return Fits(elSpace, kElSpaceWidth); }

std::string FieldText(std::string_view line, int first, int last) {
  std::string out;
  for (int col = first; col <= last; ++col) {
    const auto at = static_cast<std::size_t>(col - 1);
    out.push_back(at < line.size() ? line[at] : ' ');
  }
  return out;
}

bool ReadIntField(std::string_view line, int first, int last, std::int32_t& value) {
  const std::string text = Compact(line, first, last);
  if (text.empty()) {
    value = 0;
    return true;
  }
  return ParseInt(text, value);
}

bool ReadRealField(std::string_view line, int first, int last, float& value) {
  std::string text = Compact(line, first, last);
  if (text.empty()) {
    value = 0.0F;
    return true;
  }
  if (text.find('.') == std::string::npos) {
    // Without a point the last three digits of the mantissa are decimals.
    const std::size_t expAt = text.find_first_of("EeDd");
    std::string mantissa = text.substr(0, expAt);
    const std::string exponent = expAt == std::string::npos ? "" : text.substr(expAt);
    std::string sign;
    if (!mantissa.empty() && (mantissa[0] == '+' || mantissa[0] == '-')) {
      sign = mantissa.substr(0, 1);
      mantissa.erase(0, 1);
    }
    if (mantissa.empty()) return false;
    if (mantissa.size() < 4) mantissa.insert(0, 4 - mantissa.size(), '0');
    mantissa.insert(mantissa.size() - 3, ".");
    text = sign + mantissa + exponent;
  }
  return ParseReal(text, value);
}

bool ReadFileLine(std::istream& in, std::string& line) {
  line.clear();
  std::streambuf* buf = in.rdbuf();
  if (buf == nullptr) return false;
  bool gotAny = false;
  for (;;) {
    const int c = buf->sbumpc();
    if (c == std::char_traits<char>::eof()) break;
    gotAny = true;
    if (c == '\n') break;
    if (line.size() < kMaxFileLine) line.push_back(static_cast<char>(c));
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return gotAny;
}

std::string DescribeReadError(std::string_view fileName, const DesignReadError& error) {
  return "File " + std::string(fileName) + ", line " + std::to_string(error.Line) + ": expected " +
         error.Expected;
}

}  // namespace yagi
