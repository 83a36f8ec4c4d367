#include "exchange/build_sheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>

#include "numbers/csv_field.h"
#include "numbers/safe_text.h"

namespace yagi {

namespace {

int DisplayDecimals(LengthUnit unit) {
  switch (unit) {
    case LengthUnit::Inches:
      return 3;
    case LengthUnit::Millimetres:
      return 1;
    case LengthUnit::Centimetres:
      return 2;
    case LengthUnit::Metres:
      return 4;
  }
  return 4;
}

std::string Printf(const char* format, double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, value);
  return buf;
}

std::string Padded(std::string text, std::size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

std::string TrimmedLabel(const std::string& label) {
  const std::size_t end = label.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : label.substr(0, end + 1);
}

// Text inside SVG: the five XML specials escaped, control characters (which
// XML 1.0 does not allow) shown as '?'.
std::string XmlText(const std::string& text) {
  std::string out;
  for (char c : SafeText(text)) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace

std::string FormatLength(double inches, LengthUnit unit) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", DisplayDecimals(unit), FromInches(inches, unit));
  std::string text = buf;
  if (text.find_first_not_of("-0.") == std::string::npos) text = text.substr(text[0] == '-');
  return text;
}

BuildSheetOutcome MakeBuildSheet(const YagiDesign& d, const BuildOptions& options) {
  BuildSheetOutcome out;
  BuildSheet& sheet = out.Sheet;
  sheet.Label = TrimmedLabel(d.Label);
  sheet.Unit = options.Unit;
  sheet.OverlapInches = options.OverlapInches.value_or(
      IsMetric(options.Unit) ? ToInches(kDefaultOverlapMillimetres, LengthUnit::Millimetres)
                             : kDefaultOverlapInches);
  const auto len = [&](double inches) {
    return FormatLength(inches, options.Unit) + " " + std::string(UnitName(options.Unit));
  };
  if (!(sheet.OverlapInches >= 0.0) || !std::isfinite(sheet.OverlapInches)) {
    out.Refused = "the overlap must be 0 or more";
    return out;
  }
  sheet.Boom = options.Boom;
  if (options.Boom) {
    const double centreMhz = std::sqrt(static_cast<double>(d.FreqLow) * d.FreqHigh);
    if (!(options.Boom->DiameterInches > 0.0) || !std::isfinite(options.Boom->DiameterInches)) {
      out.Refused = "the boom needs a diameter above 0";
      return out;
    }
    if (!(centreMhz > 0.0) || !std::isfinite(centreMhz)) {
      out.Refused = "the boom correction needs the design's band";
      return out;
    }
    sheet.Correction = CorrectionFor(*options.Boom, centreMhz);
    sheet.BoomRule = BoomWordsOf(*options.Boom, sheet.Correction, options.Unit);
    if (sheet.BoomRule.Refused) {
      out.Refused = sheet.BoomRule.Refused;
      return out;
    }
  }
  const double correction = sheet.Correction.PerElementInches;
  double positionInches = 0.0;
  for (int k = 1; k <= d.Numel; ++k) {
    const std::string element = "element " + std::to_string(k);
    if (k > 1) positionInches += d.ElSpace(k - 1);
    if (d.MaxSeg(k) < 1 || d.MaxSeg(k) > kMaxSegments) {
      out.Refused = element + " has no tubes";
      return out;
    }
    ElementBuild e;
    e.Element = k;
    e.PositionInches = positionInches;
    for (int j = 1; j <= d.MaxSeg(k); ++j) {
      const TaperSegment& s = d.Seg(k, j);
      const std::string tube = "tube " + std::to_string(j) + " of " + element;
      if (!(s.SegLen > 0.0F) || !(s.SegDia > 0.0F)) {
        out.Refused = tube + " needs a length and a diameter above 0";
        return out;
      }
      TubeCut t;
      t.Tube = j;
      t.DiaInches = s.SegDia;
      if (j == 1) {
        t.Pieces = 1;
        t.ExposedInches = 2.0 * s.SegLen;
        t.CutInches = t.ExposedInches;
      } else {
        const TaperSegment& outer = d.Seg(k, j - 1);
        if (!(s.SegDia < outer.SegDia)) {
          out.Refused = tube + " (" + len(s.SegDia) + ") is not thinner than tube " +
                        std::to_string(j - 1) + " (" + len(outer.SegDia) +
                        "): it cannot slide inside it";
          return out;
        }
        if (sheet.OverlapInches > outer.SegLen) {
          out.Refused = "the overlap of " + len(sheet.OverlapInches) + " is longer than tube " +
                        std::to_string(j - 1) + " of " + element + " (" + len(outer.SegLen) +
                        " a side), which tube " + std::to_string(j) + " slides into";
          return out;
        }
        t.Pieces = 2;
        t.ExposedInches = s.SegLen;
        t.CutInches = s.SegLen + sheet.OverlapInches;
      }
      e.TipToTipInches += 2.0 * s.SegLen;
      e.Tubes.push_back(t);
    }
    // The correction on the tips: half each side, or all on a lone tube 1.
    TubeCut& tip = e.Tubes.back();
    const double grow = tip.Tube == 1 ? correction : correction / 2.0;
    tip.ExposedInches += grow;
    tip.CutInches += grow;
    e.CorrectionInches = correction;
    e.CutTipToTipInches = e.TipToTipInches + correction;
    sheet.Elements.push_back(std::move(e));
  }
  sheet.BoomInches = positionInches;

  // Pieces are the same piece when the sheet prints them the same.
  std::map<std::pair<std::string, std::string>, std::size_t> seen;
  for (const ElementBuild& e : sheet.Elements) {
    for (const TubeCut& t : e.Tubes) {
      const auto key = std::make_pair(FormatLength(t.DiaInches, options.Unit),
                                      FormatLength(t.CutInches, options.Unit));
      const auto found = seen.find(key);
      if (found == seen.end()) {
        seen[key] = sheet.CuttingList.size();
        sheet.CuttingList.push_back({t.DiaInches, t.CutInches, t.Pieces});
      } else {
        sheet.CuttingList[found->second].Count += t.Pieces;
      }
    }
  }
  std::stable_sort(sheet.CuttingList.begin(), sheet.CuttingList.end(),
                   [](const CutListItem& a, const CutListItem& b) {
                     if (a.DiaInches != b.DiaInches) return a.DiaInches > b.DiaInches;
                     return a.CutInches > b.CutInches;
                   });
  return out;
}

std::string BuildSheetText(const BuildSheet& sheet) {
  const LengthUnit u = sheet.Unit;
  const std::string unit(UnitName(u));
  const auto f = [&](double inches) { return FormatLength(inches, u); };
  std::string text = "Build sheet: " + SafeText(sheet.Label) + "\n";
  text += "Lengths in " + unit + ". Each tube beyond the first is cut " + f(sheet.OverlapInches) +
          " " + unit + " longer than it shows, to slide that far into the next larger tube.\n";
  text += "Boom: " + f(sheet.BoomInches) + " " + unit + " from element 1 to element " +
          std::to_string(sheet.Elements.size()) +
          (sheet.Boom ? " (no overhang).\n"
                      : " (no overhang, no boom correction of the element lengths).\n");
  if (sheet.Boom) {
    text +=
        "The model's lengths are those of elements in free space; the boom correction maps "
        "them to the lengths to cut.\n";
    text += "Boom correction: " + sheet.BoomRule.Rule + "\n";
    for (const std::string& w : sheet.BoomRule.Warnings) text += "Warning: " + w + "\n";
  }
  for (const ElementBuild& e : sheet.Elements) {
    text += "\nElement " + std::to_string(e.Element) + " at " + f(e.PositionInches) + " " + unit +
            ", tip to tip " + f(e.TipToTipInches) + " " + unit;
    if (sheet.Boom) {
      text += " in free space, boom correction +" + f(e.CorrectionInches) + " " + unit +
              ", cut tip to tip " + f(e.CutTipToTipInches) + " " + unit;
    }
    text += "\n";
    text += "  tube" + Padded("dia " + unit, 12) + "  pieces" + Padded("exposed " + unit, 14) +
            Padded("cut " + unit, 12) + "\n";
    for (const TubeCut& t : e.Tubes) {
      text += Padded(std::to_string(t.Tube), 6) + Padded(f(t.DiaInches), 12) +
              Padded(std::to_string(t.Pieces), 8) + Padded(f(t.ExposedInches), 14) +
              Padded(f(t.CutInches), 12) + "\n";
    }
  }
  text += "\nCutting list\n";
  text += Padded("dia " + unit, 12) + Padded("cut " + unit, 12) + "  pieces\n";
  for (const CutListItem& c : sheet.CuttingList) {
    text += Padded(f(c.DiaInches), 12) + Padded(f(c.CutInches), 12) +
            Padded(std::to_string(c.Count), 8) + "\n";
  }
  return text;
}

std::string BuildSheetCsv(const BuildSheet& sheet) {
  const std::string u = "_" + std::string(UnitName(sheet.Unit));
  const auto f = [&](double inches) { return FormatLength(inches, sheet.Unit); };
  // With a boom, two columns more: the correction and the length as cut.
  std::string text = "element,position" + u + ",tip_to_tip" + u + ",tube,dia" + u +
                     ",pieces,exposed" + u + ",cut" + u +
                     (sheet.Boom ? ",correction" + u + ",cut_tip_to_tip" + u : "") + "\n";
  for (const ElementBuild& e : sheet.Elements) {
    for (const TubeCut& t : e.Tubes) {
      std::vector<std::string> fields{
          std::to_string(e.Element), f(e.PositionInches), f(e.TipToTipInches),
          std::to_string(t.Tube),    f(t.DiaInches),      std::to_string(t.Pieces),
          f(t.ExposedInches),        f(t.CutInches)};
      if (sheet.Boom) {
        fields.push_back(f(e.CorrectionInches));
        fields.push_back(f(e.CutTipToTipInches));
      }
      text += CsvLine(fields);
    }
  }
  return text;
}

std::string CuttingListCsv(const BuildSheet& sheet) {
  const std::string u = "_" + std::string(UnitName(sheet.Unit));
  std::string text = "dia" + u + ",cut" + u + ",count\n";
  for (const CutListItem& c : sheet.CuttingList) {
    text += CsvLine({FormatLength(c.DiaInches, sheet.Unit), FormatLength(c.CutInches, sheet.Unit),
                     std::to_string(c.Count)});
  }
  return text;
}

std::string BuildSheetSvg(const BuildSheet& sheet) {
  // One row per element, rear element at the top; lengths and diameters to
  // one scale, chosen so that the longest element fills the drawing width.
  constexpr double kWidthPx = 800.0;
  constexpr double kMarginPx = 20.0;
  constexpr double kRowPx = 56.0;
  // A boom correction's rule takes a line of its own under the title.
  const double kTitlePx = sheet.Boom ? 58.0 : 40.0;
  constexpr double kThinnestPx = 1.0;  // a tube thinner than this at scale is drawn this thick
  double longest = 0.0;
  for (const ElementBuild& e : sheet.Elements) longest = std::max(longest, e.CutTipToTipInches);
  const double pxPerInch = longest > 0.0 ? (kWidthPx - 2.0 * kMarginPx) / longest : 1.0;
  const double heightPx =
      kTitlePx + kRowPx * static_cast<double>(sheet.Elements.size()) + kMarginPx;
  const double centreX = kWidthPx / 2.0;
  const std::string unit(UnitName(sheet.Unit));
  const auto f = [&](double inches) { return FormatLength(inches, sheet.Unit); };
  const auto px = [](double value) { return Printf("%.2f", value); };

  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + px(kWidthPx) + "\" height=\"" +
         px(heightPx) + "\" viewBox=\"0 0 " + px(kWidthPx) + " " + px(heightPx) + "\">\n";
  svg += "<title>" + XmlText("Build sheet: " + sheet.Label) + "</title>\n";
  svg += "<rect x=\"0\" y=\"0\" width=\"" + px(kWidthPx) + "\" height=\"" + px(heightPx) +
         "\" fill=\"white\" class=\"background\"/>\n";
  svg += "<text x=\"" + px(kMarginPx) + "\" y=\"20\" font-family=\"sans-serif\" font-size=\"14\">" +
         XmlText(sheet.Label + " (" + unit + "; boom " + f(sheet.BoomInches) + " " + unit + ")") +
         "</text>\n";
  if (sheet.Boom) {
    svg += "<text x=\"" + px(kMarginPx) +
           "\" y=\"38\" font-family=\"sans-serif\" font-size=\"10\" class=\"boom-rule\">" +
           XmlText(sheet.BoomRule.Short) + "</text>\n";
  }
  svg += "<line x1=\"" + px(centreX) + "\" y1=\"" + px(kTitlePx - 6.0) + "\" x2=\"" + px(centreX) +
         "\" y2=\"" + px(heightPx - kMarginPx / 2.0) +
         "\" stroke=\"gray\" stroke-dasharray=\"4 3\" class=\"boom\"/>\n";
  for (std::size_t r = 0; r < sheet.Elements.size(); ++r) {
    const ElementBuild& e = sheet.Elements[r];
    const double axisY = kTitlePx + kRowPx * static_cast<double>(r) + kRowPx * 0.6;
    svg += "<g class=\"element\" id=\"element-" + std::to_string(e.Element) + "\">\n";
    svg += "<text x=\"" + px(kMarginPx) + "\" y=\"" + px(axisY - 12.0) +
           "\" font-family=\"sans-serif\" font-size=\"11\">" +
           XmlText("Element " + std::to_string(e.Element) + " at " + f(e.PositionInches) + " " +
                   unit + ", tip to tip " + f(e.TipToTipInches) + " " + unit +
                   (sheet.Boom ? " free space, +" + f(e.CorrectionInches) + " boom: cut " +
                                     f(e.CutTipToTipInches) + " " + unit
                               : std::string())) +
           "</text>\n";
    double reachedInches = 0.0;
    for (const TubeCut& t : e.Tubes) {
      const double halfInches = t.Tube == 1 ? t.ExposedInches / 2.0 : t.ExposedInches;
      const double thickPx = std::max(kThinnestPx, t.DiaInches * pxPerInch);
      const double y = axisY - thickPx / 2.0;
      // Tube 1 is one piece across the boom; the others one piece each side.
      const std::vector<double> starts =
          t.Tube == 1 ? std::vector<double>{-halfInches}
                      : std::vector<double>{reachedInches, -reachedInches - halfInches};
      const double pieceInches = t.Tube == 1 ? 2.0 * halfInches : halfInches;
      for (double start : starts) {
        svg += "<rect class=\"tube\" x=\"" + px(centreX + start * pxPerInch) + "\" y=\"" + px(y) +
               "\" width=\"" + px(pieceInches * pxPerInch) + "\" height=\"" + px(thickPx) +
               "\" fill=\"silver\" stroke=\"black\" stroke-width=\"0.3\"/>\n";
      }
      // The tube's exposed length and diameter above its right-hand piece.
      const double labelX = centreX + (reachedInches + halfInches / 2.0) * pxPerInch;
      svg += "<text x=\"" + px(labelX) + "\" y=\"" + px(axisY + 14.0) +
             "\" font-family=\"sans-serif\" font-size=\"9\" text-anchor=\"middle\">" +
             XmlText(f(t.ExposedInches) + " / " + f(t.DiaInches)) + "</text>\n";
      reachedInches += halfInches;
    }
    svg += "</g>\n";
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace yagi
