#include "reports/tune_report.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "autotune/tune_figures.h"
#include "design/yagi_records.h"
#include "matching/gamma_network.h"
#include "numbers/number_format.h"
#include "numbers/safe_text.h"
#include "reports/length_text.h"
#include "reports/point_tables.h"
#include "reports/report_text.h"
#include "results/beam_figures.h"

namespace yagi {

namespace {

using Json = ReportJson;

constexpr int kDecimals = kFigureDecimals;

// A figure of the report's tables; "-" where it is not a number.
std::string Figure(double value, int decimals) {
  return std::isfinite(value) ? Fixed(value, decimals) : std::string("-");
}

Json Number(double value, int decimals = kDecimals) { return JsonNumber(value, decimals); }

std::string Dump(const Json& j) { return JsonText(j); }

std::string Right(const std::string& text, std::size_t width) { return TableCell(text, width); }

std::string Left(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// The values the design of the tuner's match found (its rod and cable are
// the goal's).
std::vector<MatchPart> DesignedParts(const GammaMatch& match) {
  std::vector<MatchPart> parts = GammaNetwork(match).Parts();
  std::erase_if(parts, [](const MatchPart& p) { return p.Role != PartRole::Designed; });
  return parts;
}

const char* VariableWord(TuneVariableKind k) {
  return k == TuneVariableKind::Tip ? "tip" : "spacing";
}

// "3 tip" or "1-2 spacing": which dimension of the design.
std::string Dimension(const TuneVariable& v) {
  if (v.Kind == TuneVariableKind::Tip) return std::to_string(v.Element) + " tip";
  return std::to_string(v.Element) + "-" + std::to_string(v.Element + 1) + " spacing";
}

// A changed dimension as the report lists it: a tip as the outer tube
// varied, or (asked for) its element tip to tip, the inner tubes of both
// halves and twice the tip.
struct ShownChange {
  std::string Name;
  double OldInches = 0.0;
  double NewInches = 0.0;
};
ShownChange ShownChangeOf(const TuneReportHead& head, const TuneVariable& v, double now) {
  const auto element = static_cast<std::size_t>(v.Element - 1);
  if (v.Kind != TuneVariableKind::Tip || element >= head.TipToTipInnerInches.size()) {
    return {Dimension(v), v.StartInches, now};
  }
  const double inner = head.TipToTipInnerInches[element];
  return {std::to_string(v.Element) + " tip to tip", inner + 2.0 * v.StartInches,
          inner + 2.0 * now};
}

// A dimension with its unit: "60.000 in", "1524.00 mm".
std::string Length(double inches, LengthUnit unit, int inchDecimals = kInchDecimals) {
  return LengthFigure(inches, unit, inchDecimals) + " " + std::string(UnitName(unit));
}

std::string BlockWhy(TuneBlock b, TuneVariableKind variable, LengthUnit unit) {
  const RecordKind kind =
      variable == TuneVariableKind::Tip ? RecordKind::SegLen : RecordKind::ElSpace;
  switch (b) {
    case TuneBlock::ShortestTip:
      if (unit != LengthUnit::Inches) {
        return "a tip is never shorter than 1 inch (" + Length(1.0, unit) + ")";
      }
      return "a tip is never shorter than 1 inch";
    case TuneBlock::TubeClearance:
      return "the tubes of the two elements would touch";
    case TuneBlock::KeepBoom:
      return "--keep-boom and no other spacing varied";
    case TuneBlock::FedElement:
      return "the fed element's tip mostly sets the feed impedance, which only an SWR limit "
             "of your own (--max-swr) asks to improve (name it in --elements to vary it)";
    case TuneBlock::FieldLimit:
      // In inches whatever the unit shown: the file's field counts inches.
      return "the data file holds " + std::string(Record(kind).What) + "s up to " +
             LargestValueText(kind) + " " + std::string(Record(kind).Unit);
    case TuneBlock::None:
      break;
  }
  return "";
}

const char* BlockKey(TuneBlock b) {
  switch (b) {
    case TuneBlock::ShortestTip:
      return "shortest_tip";
    case TuneBlock::TubeClearance:
      return "tube_clearance";
    case TuneBlock::KeepBoom:
      return "keep_boom";
    case TuneBlock::FedElement:
      return "fed_element";
    case TuneBlock::FieldLimit:
      return "field_limit";
    case TuneBlock::None:
      break;
  }
  return "";
}

const char* StopWord(StartStop s) {
  switch (s) {
    case StartStop::Converged:
      return "converged";
    case StartStop::MaxEvals:
      return "max-evals";
    case StartStop::Cancelled:  // a cancelled run is not reported; named all the same
      return "cancelled";
    case StartStop::Failed:
      break;
  }
  return "failed";
}

std::string SwrLine(const TuneReportHead& head, const DesignFigures& f) {
  const TuneGoal& g = head.Settings.Goal;
  std::string line = "SWR on a " + Fixed(g.Z0Ohm, 1) + " ohm line";
  if (!g.Gamma && g.Match) {
    line += " through the " + std::string(g.Match->Words()) + ", designed at " +
            Fixed(BandMiddleMhz(head.Settings.BandLowMhz, head.Settings.BandHighMhz), 3) + " MHz";
    if (!f.Network) return line + ": none for this feed";
    return line + ": " + MatchPartsLine(*f.Network, head.Unit);
  }
  if (!g.Gamma) return line + ", bare";
  line += " through a gamma match of a " + Length(g.Gamma->RodDia, head.Unit) + " rod at " +
          Length(g.Gamma->RodSpace, head.Unit) + ", designed at " +
          Fixed(BandMiddleMhz(head.Settings.BandLowMhz, head.Settings.BandHighMhz), 3) + " MHz";
  if (f.Gamma) {
    // The designed parts of the line's description, after a colon.
    std::string designed;
    for (const MatchPart& part : DesignedParts(*f.Gamma)) {
      if (!part.TextBefore.empty()) designed += part.TextBefore + MatchPartText(part, head.Unit);
    }
    // Each part's words begin with its separator (", length "): after the
    // colon the first one's goes.
    if (designed.starts_with(", ")) designed.erase(0, 2);
    line += ": " + designed;
  } else {
    line += ": none with this rod";
  }
  return line;
}

void WriteTable(std::ostream& out, const std::string& title, const TuneReportHead& head,
                const DesignFigures& f) {
  out << '\n' << title << ", " << SwrLine(head, f) << '\n';
  const char* heads[] = {"Freq", "Gain", "Gain", "F/B", "F/R", "R", "X", "SWR"};
  const char* units[] = {"MHz", "dBi", "dBd", "dB", "dB", "ohm", "ohm", ""};
  for (const char* h : heads) out << Right(h, 10);
  out << '\n';
  std::string unitLine;
  for (const char* u : units) unitLine += Right(u, 10);
  out << unitLine.substr(0, unitLine.find_last_not_of(' ') + 1) << '\n';
  for (const BandFigures& p : f.Points) {
    const double cells[] = {p.FreqMhz,   p.ForwardGain, GainDbd(p.ForwardGain),
                            p.FrontBack, p.FrontRear,   p.FeedR,
                            p.FeedX,     p.Swr};
    for (const double c : cells) out << Right(Figure(c, kDecimals), 10);
    out << '\n';
  }
}

std::string Varied(const TuneSettings& s, const TuneSpace& space, LengthUnit unit) {
  std::string tips;
  std::string spacings;
  for (const TuneVariable& v : space.Variables) {
    if (v.Held) continue;
    std::string& list = v.Kind == TuneVariableKind::Tip ? tips : spacings;
    list += (list.empty() ? "" : ", ") + std::to_string(v.Element);
  }
  std::string text;
  if (!tips.empty()) text += "the tips of elements " + tips;
  if (!spacings.empty()) {
    text += (text.empty() ? "" : "; ") + std::string("the spacings from elements ") + spacings +
            " to the next";
    if (s.KeepBoom) text += ", their sum kept at " + Length(space.BoomInches, unit);
  }
  return text.empty() ? "nothing" : text;
}

std::string StopText(const TuneSettings& s, const TuneResult& r) {
  int converged = 0;
  int maxed = 0;
  int failed = 0;
  for (const StartOutcome& o : r.Starts) {
    if (o.Stop == StartStop::Converged) ++converged;
    if (o.Stop == StartStop::MaxEvals) ++maxed;
    if (o.Stop == StartStop::Failed) ++failed;
  }
  const int count = static_cast<int>(r.Starts.size());
  std::string text;
  if (r.FromStart < 0) {
    text = "no start improved on the design";
  } else {
    const StartOutcome& o = r.Starts[static_cast<std::size_t>(r.FromStart)];
    text = std::string(o.Stop == StartStop::Converged  ? "converged"
                       : o.Stop == StartStop::MaxEvals ? "--max-evals reached"
                                                       : "NLopt gave up") +
           ", best of start " + std::to_string(r.FromStart + 1) + " of " + std::to_string(count);
    if (r.FromStart == 0) text += " (the design itself)";
  }
  text += "; " + std::to_string(converged) + " of " + std::to_string(count) + " starts converged";
  if (maxed > 0) {
    text += ", " + std::to_string(maxed) + " reached --max-evals " + std::to_string(s.MaxEvals);
  }
  if (failed > 0) text += ", " + std::to_string(failed) + " gave up";
  text += "; " + std::to_string(r.Evaluations) + " evaluations";
  return text;
}

void WriteText(std::ostream& out, const TuneReportHead& head, const TuneResult& r) {
  const TuneSettings& s = head.Settings;
  WriteSafeText(out, head.Label);
  out << '\n' << "File ";
  WriteSafeText(out, head.FileName);
  out << ", band " << Fixed(s.BandLowMhz, 3) << " to " << Fixed(s.BandHighMhz, 3) << " MHz, "
      << r.FreqsMhz.size() << " points; tuned design ";
  WriteSafeText(out, head.OutPath);
  out << '\n';
  out << ModelLine(head.Model) << '\n';
  out << "Goal: the highest lowest gain, F/B at least " << Fixed(s.Goal.MinFrontBack, 2) << " dB";
  if (s.Goal.MaxSwr) {
    out << " and SWR at most " << Fixed(*s.Goal.MaxSwr, 2);
    if (!s.Goal.SwrAsked) out << " (the start's worst, or 2; --max-swr none lifts it)";
  }
  out << " at every point\n";
  out << "Varied: " << Varied(s, r.Space, head.Unit) << '\n';
  for (const TuneVariable& v : r.Space.Variables) {
    if (v.Block == TuneBlock::None && !v.Held) continue;
    out << (v.Held ? "Held: element " : "At a bound from the start: element ") << Dimension(v)
        << " at " << Length(v.StartInches, head.Unit, head.InchDecimals) << ": "
        << BlockWhy(v.Block, v.Kind, head.Unit)
        << (v.Held                             ? "; kept"
            : v.Block == TuneBlock::FieldLimit ? "; it may only shrink"
                                               : "; it may only grow")
        << '\n';
  }

  WriteTable(out, "Before", head, r.Before);
  WriteTable(out, "After", head, r.After);

  out << '\n';
  bool any = false;
  for (std::size_t i = 0; i < r.Space.Variables.size(); ++i) {
    const TuneVariable& v = r.Space.Variables[i];
    if (r.Values[i] == v.StartInches) continue;
    const ShownChange shown = ShownChangeOf(head, v, r.Values[i]);
    if (!any) {
      out << "Changed, " << UnitWords(head.Unit) << '\n';
      out << Left("   element", 17) << Right("old", 10) << Right("new", 10) << Right("change", 10)
          << '\n';
      any = true;
    }
    const double change = shown.NewInches - shown.OldInches;
    // Built by inserting: GCC 12's optimizer mistakes a short literal plus a
    // temporary string for an overlapping copy.
    std::string signedChange = LengthFigure(change, head.Unit, head.InchDecimals);
    if (change > 0) signedChange.insert(0, 1, '+');
    out << Left("   " + shown.Name, 17)
        << Right(LengthFigure(shown.OldInches, head.Unit, head.InchDecimals), 10)
        << Right(LengthFigure(shown.NewInches, head.Unit, head.InchDecimals), 10)
        << Right(signedChange, 10) << '\n';
  }
  if (!any) out << "Nothing changed\n";

  const std::vector<TuneMiss> misses = Misses(r.After, s.Goal);
  if (misses.empty()) {
    out << "Constraints: all met\n";
  } else {
    out << "Constraints missed:\n";
    for (const TuneMiss& m : misses) out << "   " << MissText(m, &s.Goal) << '\n';
  }
  out << "Stopped: " << StopText(s, r) << '\n';
}

Json FiguresJson(const DesignFigures& f, LengthUnit unit) {
  Json j;
  Json points = Json::array();
  for (const BandFigures& p : f.Points) {
    points.push_back({{"freq_mhz", Number(p.FreqMhz)},
                      {"gain_dbi", Number(p.ForwardGain)},
                      {"gain_dbd", Number(GainDbd(p.ForwardGain))},
                      {"fb_db", Number(p.FrontBack)},
                      {"fr_db", Number(p.FrontRear)},
                      {"r_ohm", Number(p.FeedR)},
                      {"x_ohm", Number(p.FeedX)},
                      {"swr", Number(p.Swr)}});
  }
  j["points"] = points;
  if (f.Gamma) {
    Json parts = Json::object();
    PutMatchParts(parts, DesignedParts(*f.Gamma), unit);
    j["gamma"] = std::move(parts);
  } else {
    j["gamma"] = nullptr;
  }
  // Another network than the gamma match: its parts under its own key.
  if (f.Network && !f.Gamma) {
    Json parts = Json::object();
    PutMatchParts(parts, f.Network->Parts(), unit);
    j[std::string(f.Network->Key())] = std::move(parts);
  }
  return j;
}

void WriteJson(std::ostream& out, const TuneReportHead& head, const TuneResult& r) {
  const TuneSettings& s = head.Settings;
  Json j;
  j["command"] = "tune";
  j["model"] = ModelName(head.Model.Kind);
  j["file"] = head.FileName;
  j["output"] = head.OutPath.empty() ? Json(nullptr) : Json(head.OutPath);
  j["label"] = head.Label;
  j["band_low_mhz"] = Number(s.BandLowMhz);
  j["band_high_mhz"] = Number(s.BandHighMhz);
  Json goal;
  goal["min_fb_db"] = Number(s.Goal.MinFrontBack);
  goal["max_swr"] = s.Goal.MaxSwr ? Number(*s.Goal.MaxSwr) : Json(nullptr);
  goal["max_swr_from"] = !s.Goal.MaxSwr ? Json(nullptr) : Json(s.Goal.SwrAsked ? "asked" : "start");
  goal["z0_ohm"] = Number(s.Goal.Z0Ohm);
  if (s.Goal.Gamma) {
    goal["gamma"] = {
        {LengthKey("rod_dia_", head.Unit), LengthJson(s.Goal.Gamma->RodDia, head.Unit, kDecimals)},
        {LengthKey("rod_spacing_", head.Unit),
         LengthJson(s.Goal.Gamma->RodSpace, head.Unit, kDecimals)},
        {"design_freq_mhz", Number(BandMiddleMhz(s.BandLowMhz, s.BandHighMhz))}};
  } else {
    goal["gamma"] = nullptr;
  }
  if (!s.Goal.Gamma && s.Goal.Match) {
    goal["match"] = {{"network", std::string(s.Goal.Match->Words())},
                     {"design_freq_mhz", Number(BandMiddleMhz(s.BandLowMhz, s.BandHighMhz))}};
  }
  j["goal"] = goal;
  Json vars = Json::array();
  for (std::size_t i = 0; i < r.Space.Variables.size(); ++i) {
    const TuneVariable& v = r.Space.Variables[i];
    vars.push_back(
        {{"element", v.Element},
         {"what", VariableWord(v.Kind)},
         {LengthKey("old_", head.Unit), LengthJson(v.StartInches, head.Unit, head.InchDecimals)},
         {LengthKey("new_", head.Unit), LengthJson(r.Values[i], head.Unit, head.InchDecimals)},
         {LengthKey("low_", head.Unit), LengthJson(v.LowInches, head.Unit)},
         {LengthKey("high_", head.Unit), LengthJson(v.HighInches, head.Unit)},
         {"held", v.Held},
         {"blocked", v.Block == TuneBlock::None ? Json(nullptr) : Json(BlockKey(v.Block))}});
  }
  j["variables"] = vars;
  j["before"] = FiguresJson(r.Before, head.Unit);
  j["after"] = FiguresJson(r.After, head.Unit);
  Json missed = Json::array();
  for (const TuneMiss& m : Misses(r.After, s.Goal)) {
    const char* what = m.Kind == MissKind::FrontBack    ? "fb"
                       : m.Kind == MissKind::Swr        ? "swr"
                       : m.Kind == MissKind::GammaMatch ? "gamma"
                                                        : "refused";
    missed.push_back({{"what", what},
                      {"freq_mhz", Number(m.FreqMhz)},
                      {"value", Number(m.Value)},
                      {"limit", Number(m.Limit)},
                      {"by", Number(m.By)}});
  }
  j["missed"] = missed;
  Json starts = Json::array();
  for (const StartOutcome& o : r.Starts) {
    starts.push_back({{"evaluations", o.Evaluations}, {"stop", StopWord(o.Stop)}});
  }
  j["stop"] = {
      {"from_start", r.FromStart < 0 ? Json(nullptr) : Json(r.FromStart + 1)},
      {"reason", r.FromStart < 0 ? "no improvement"
                                 : StopWord(r.Starts[static_cast<std::size_t>(r.FromStart)].Stop)},
      {"evaluations", r.Evaluations},
      {"starts", starts}};
  out << Dump(j) << '\n';
}

}  // namespace

std::string MissText(const TuneMiss& m, const TuneGoal* goal) {
  switch (m.Kind) {
    case MissKind::FrontBack:
      return "F/B at " + Fixed(m.FreqMhz, kDecimals) + " MHz is " + Fixed(m.Value, kDecimals) +
             " dB, " + Fixed(m.By, kDecimals) + " dB short of " + Fixed(m.Limit, kDecimals) + " dB";
    case MissKind::Swr:
      return "SWR at " + Fixed(m.FreqMhz, kDecimals) + " MHz is " + Fixed(m.Value, kDecimals) +
             ", " + Fixed(m.By, kDecimals) + " above " + Fixed(m.Limit, kDecimals);
    case MissKind::GammaMatch:
      if (goal != nullptr && !goal->Gamma && goal->Match) {
        return "the feed admits no " + std::string(goal->Match->Words()) + " at the band middle";
      }
      return "the gamma rod admits no match at the band middle";
    case MissKind::Refused:
      break;
  }
  return "the model refuses the design at " + Fixed(m.FreqMhz, kDecimals) + " MHz";
}

void WriteTuneReport(std::ostream& out, ReportFormat format, const TuneReportHead& head,
                     const TuneResult& result) {
  if (format == ReportFormat::Json) {
    WriteJson(out, head, result);
  } else {
    WriteText(out, head, result);
  }
}

}  // namespace yagi
