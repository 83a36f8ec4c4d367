// The tolerance study of the served design: `sorvatik tolerance --format
// json` at the band's points, with its picture (SVG text) beside it.
#include <limits>
#include <sstream>

#include "options/tolerance_options.h"
#include "reports/refusal_words.h"
#include "reports/tolerance_report.h"
#include "serve/serve_query.h"
#include "serve/serve_settings.h"
#include "serve/serve_study.h"
#include "study/tolerance.h"

namespace yagi {

using namespace serving;

namespace {

// The most built antennas one request draws: 1000 take a few tenths of a
// second on a 12-element design on all cores; ten times that is the most a
// page waits for.
constexpr long long kMaxPageSamples = 10000;

// A missing parameter gives the fallback, but a present one is parsed even when empty; a value the
// parser refuses leaves AsOption as an error under this parameter's name.
double ToleranceOf(const ServeQuery& query, const std::string& name, double fallback) {
  const auto text = One(query, name);
  if (!text) return fallback;
  return AsOption(name, [&] { return ParseToleranceOption(name, *text); });
}

}  // namespace

// Reads the query into one request, runs the study at the three band points, then writes the
// report and adds the chart. Everything the query can get wrong is thrown and caught before the
// analysis starts.
ServeReply ServeSession::Tolerance(const ServeQuery& query, std::stop_token stop) const {
  const Snapshot s = Take();
  // Has to live until the analysis is done: its callbacks pass on the client's and the session's
  // stop, and they are unregistered when it is destroyed.
  const EitherStop either(stop, stopping_.get_token());
  ToleranceRequest r;
  ToleranceHead head;
  try {
    const ServeSettings settings = SettingsOf(query, kReadModel | kReadZ0 | kReadUnits);
    r.Model = ModelFor(settings, s.Design);
    r.Z0Ohm = settings.Z0Ohm;
    // 1 mm in inches, about 0.0394, for lengths and spacings; diameters are held exact unless the
    // query gives a spread.
    r.Spread.LengthInches = ToleranceOf(query, "length", 1.0 / 25.4);
    r.Spread.SpacingInches = ToleranceOf(query, "spacing", 1.0 / 25.4);
    r.Spread.DiameterInches = ToleranceOf(query, "diameter", 0.0);
    if (const auto draw = One(query, "draw")) {
      if (*draw == "normal") {
        r.Spread.Draw = ToleranceDraw::Normal;
      } else if (*draw != "uniform") {
        throw BadQuery{"draw: " + Quoted(*draw) + " is not uniform or normal", "draw"};
      }
    }
    // 0 is allowed: the study then has no samples to draw, and the chart below is left out.
    if (const auto n = One(query, "samples")) {
      r.Samples = static_cast<int>(
          AsOption("samples", [&] { return ParseOptionWhole("samples", *n, 0, kMaxPageSamples); }));
    }
    if (const auto seed = One(query, "seed")) {
      // Parsed as a signed whole number, so the upper half of the unsigned range cannot be asked
      // for.
      r.Seed = static_cast<std::uint64_t>(AsOption("seed", [&] {
        return ParseOptionWhole("seed", *seed, 0, std::numeric_limits<long long>::max());
      }));
    }
    if (const auto fb = One(query, "min_fb"); fb && !fb->empty()) {
      r.MinFrontBack = AsOption("min_fb", [&] { return ParseOptionNumber("min_fb", *fb); });
    }
    if (const auto swr = One(query, "max_swr"); swr && !swr->empty()) {
      r.MaxSwr = AsOption("max_swr", [&] {
        return static_cast<double>(ParsePositiveOption("max_swr", *swr, "the SWR must be"));
      });
    }
    head.Table = HeadOf(s.Design, s.FileName, r.Z0Ohm, r.Model);
    head.Table.Unit = settings.Unit;
  } catch (const BadQuery& b) {
    return Bad(b);
  }
  r.FreqsMhz = BandPoints(s.Design);
  r.Stop = either.Token();
  r.Budget = &budget_;
  const ToleranceResult result = AnalyseTolerance(s.Design, r);
  // Asked before the result is looked at, so that a run cut short is answered as stopped, whatever
  // it holds by then.
  if (either.Token().stop_requested()) return Bad(kStoppedWork);
  if (result.NominalRefused) {
    return ErrorReply(422, ModelRefusalAt(result.NominalRefusedAtMhz, *result.NominalRefused));
  }
  // The head repeats the values the study ran with, defaults included, so that the same seed and
  // spreads can be asked for again.
  head.Spread = r.Spread;
  head.StepInches = r.StepInches;
  head.Seed = r.Seed;
  head.MinFrontBack = r.MinFrontBack;
  head.MaxSwr = r.MaxSwr;
  std::ostringstream out;
  WriteTolerance(out, ReportFormat::Json, head, result);
  // The report is parsed back only so that the picture can be added to it as one more key.
  Json j = Json::parse(out.str());
  if (result.Samples > 0) {
    std::string svg;
    const ToleranceChart chart = ToleranceChartOf(s.Design, r, result, head.Table.Unit);
    // With png false this takes the shared lock, whatever the PngUse, and may draw beside other
    // pictures. The returned text is the reason for a failure; empty means that svg is filled.
    const std::string why =
        DrawnUnder(drawing_, false, PngUse::Screen, [&] { return ToleranceChartSvg(chart, svg); });
    if (!why.empty()) return ErrorReply(500, "the chart could not be drawn: " + why);
    j["chart_svg"] = svg;
  }
  return {200, kJsonType, Dump(j)};
}

}  // namespace yagi
