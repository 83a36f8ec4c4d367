// The served design's figures and pictures: analyze, sweep, the sweep and
// pattern charts (SVG, PNG, over ground the elevation cut), each with the
// pinned reference drawn over it.
#include <iterator>

#include "reports/refusal_words.h"
#include "serve/serve_match.h"
#include "serve/serve_study.h"
#include "study/charts.h"

namespace yagi {

using namespace serving;

ServeReply ServeSession::Analyze(const ServeQuery& query, std::stop_token stop) const {
  const Snapshot s = Take();
  const EitherStop either(stop, stopping_.get_token());
  try {
    const ServeSettings settings =
        SettingsOf(query, kReadModel | kReadZ0 | kReadUnits | kReadConductivity);
    const float z0 = settings.Z0Ohm;
    const ModelChoice model = ModelFor(settings, s.Design);
    std::vector<float> freqs;
    const auto [first, last] = query.equal_range("f");
    if (std::distance(first, last) > kMaxAnalyzeFrequencies) {
      throw BadQuery{"f: at most " + std::to_string(kMaxAnalyzeFrequencies) +
                         " frequencies in one request (a sweep takes a range: /api/sweep)",
                     "f"};
    }
    for (auto it = first; it != last; ++it)
      freqs.push_back(static_cast<float>(Number("f", it->second)));
    // Through a match designed, as the command line's, at the first frequency;
    // at=band is the page's figures table: the band points, the network
    // designed at the centre as the page's pictures are.
    float designAt = freqs.empty() ? BandCentreMhz(s.Design) : freqs.front();
    if (const auto at = One(query, "at")) {
      if (*at != "band") throw BadQuery{"at: band, or no at and the frequencies in f", "at"};
      if (!freqs.empty()) throw BadQuery{"at: give at=band or f, not both", "at"};
      freqs = BandPoints(s.Design);
      designAt = BandCentreMhz(s.Design);
    }
    if (freqs.empty()) freqs.push_back(BandCentreMhz(s.Design));
    auto asked =
        MatchAsked(query, s.Design, designAt, z0, model, Work(either.Token()), settings.Unit);
    if (auto* reply = std::get_if<ServeReply>(&asked)) return std::move(*reply);
    const auto& match = std::get<std::optional<StudyMatch>>(asked);
    TableHead head = HeadOf(s.Design, s.FileName, z0, model);
    head.Match = match ? &*match : nullptr;
    head.Unit = settings.Unit;
    const PointTable t = Analysed(s.Design, freqs, z0, model, Work(either.Token()), head.Match);
    return {200, kJsonType, PointsJson("analyze", head, t)};
  } catch (const BadQuery& b) {
    return Bad(b);
  }
}

ServeReply ServeSession::Sweep(const ServeQuery& query, std::stop_token stop) const {
  const Snapshot s = Take();
  const EitherStop either(stop, stopping_.get_token());
  try {
    const ServeSettings settings =
        SettingsOf(query, kReadModel | kReadZ0 | kReadSweep | kReadUnits | kReadConductivity);
    const float z0 = settings.Z0Ohm;
    const ModelChoice model = ModelFor(settings, s.Design);
    // Through a match designed, as the command line's, at the band centre.
    auto asked = MatchAsked(query, s.Design, BandCentreMhz(s.Design), z0, model,
                            Work(either.Token()), settings.Unit);
    if (auto* reply = std::get_if<ServeReply>(&asked)) return std::move(*reply);
    const auto& match = std::get<std::optional<StudyMatch>>(asked);
    TableHead head = HeadOf(s.Design, s.FileName, z0, model);
    head.Match = match ? &*match : nullptr;
    head.Unit = settings.Unit;
    const PointTable t = Analysed(s.Design, SweepFreqs(settings.Sweep, s.Design), z0, model,
                                  Work(either.Token()), head.Match);
    return {200, kJsonType, PointsJson("sweep", head, t)};
  } catch (const BadQuery& b) {
    return Bad(b);
  }
}

ServeReply ServeSession::SweepSvg(const ServeQuery& query, std::stop_token stop) const {
  return SweepPicture(query, Picture::Svg, std::move(stop));
}

ServeReply ServeSession::PatternSvg(const ServeQuery& query) const {
  return PatternPicture(query, Picture::Svg, false);
}

ServeReply ServeSession::SweepPng(const ServeQuery& query, std::stop_token stop) const {
  return SweepPicture(query, Picture::Png, std::move(stop));
}

ServeReply ServeSession::PatternPng(const ServeQuery& query) const {
  return PatternPicture(query, Picture::Png, false);
}

ServeReply ServeSession::ElevationSvg(const ServeQuery& query) const {
  return PatternPicture(query, Picture::Svg, true);
}

ServeReply ServeSession::ElevationPng(const ServeQuery& query) const {
  return PatternPicture(query, Picture::Png, true);
}

ServeReply ServeSession::SweepPicture(const ServeQuery& query, Picture kind,
                                      std::stop_token stop) const {
  const Snapshot s = Take();
  const std::optional<Pinned> reference = Reference();
  const EitherStop either(stop, stopping_.get_token());
  const StudyWork work = Work(either.Token());
  try {
    const ServeSettings settings =
        SettingsOf(query, kReadModel | kReadZ0 | kReadSweep | kReadUnits | kReadConductivity);
    const float z0 = settings.Z0Ohm;
    const ModelChoice model = ModelFor(settings, s.Design);
    const PngUse use = PngUseOf(query);
    const std::vector<float> freqs = SweepFreqs(settings.Sweep, s.Design);
    auto asked =
        MatchAsked(query, s.Design, BandCentreMhz(s.Design), z0, model, work, settings.Unit);
    if (auto* reply = std::get_if<ServeReply>(&asked)) return std::move(*reply);
    const auto& match = std::get<std::optional<StudyMatch>>(asked);
    const StudyMatch* through = match ? &*match : nullptr;
    const PointTable t = Analysed(s.Design, freqs, z0, model, work, through);
    if (t.Refused) return ErrorReply(422, ModelRefusalAt(t.RefusedAtMhz, *t.Refused));
    SweepChart chart = SweepChartOf(s.Design, model, z0, t.Points, through);
    if (reference) {
      // At the design's frequencies, on its model and ground; the points up
      // to a refusal of the reference's, if the model refuses it part way.
      const PointTable r = Analysed(reference->Design, freqs, z0, model, work);
      SweepChart drawn = SweepChartOf(reference->Design, model, z0, r.Points);
      chart.Reference = std::move(drawn.Points);
      chart.ReferenceTitle = std::move(drawn.Title);
    }
    std::string picture;
    std::string why;
    why = DrawnUnder(drawing_, kind == Picture::Png, use, [&] {
      return kind == Picture::Svg ? SweepChartSvg(chart, picture)
                                  : SweepChartPng(chart, picture, use);
    });
    if (!why.empty()) return ErrorReply(500, "the chart could not be drawn: " + why);
    return {200, kind == Picture::Svg ? kSvgType : kPngType, std::move(picture)};
  } catch (const BadQuery& b) {
    return Bad(b);
  }
}

// Over ground a pattern is the elevation and azimuth cuts of the ground
// chart: the free-space planes the polar chart draws are no true picture of
// a beam at a height, so pattern.svg over ground draws the ground chart too.
ServeReply ServeSession::PatternPicture(const ServeQuery& query, Picture kind,
                                        bool groundOnly) const {
  const Snapshot s = Take();
  const std::optional<Pinned> reference = Reference();
  const StudyWork work = Work(stopping_.get_token());
  try {
    const float f = OptionalMhz(query, "f").value_or(BandCentreMhz(s.Design));
    const PatternView view = ViewOf(query);
    const ServeSettings settings = SettingsOf(query, kReadModel | kReadZ0 | kReadConductivity);
    const float z0 = settings.Z0Ohm;
    const ModelChoice model = ModelFor(settings, s.Design);
    const PngUse use = PngUseOf(query);
    double floorDb = PatternChart{}.FloorDb;
    if (const auto floor = One(query, "floor")) {
      floorDb = Number("floor", *floor);
      if (!PatternFloorUsable(floorDb)) {
        throw BadQuery{"floor: the floor must be below 0 dB", "floor"};
      }
    }
    if (groundOnly && !model.Ground) {
      throw BadQuery{"height: the elevation pattern is of a beam over ground; give its height",
                     "height"};
    }
    auto pattern = Pattern(s.Design, f, z0, model, work);
    if (auto* refusal = std::get_if<Refusal>(&pattern)) {
      return ErrorReply(422, ModelRefusalAt(f, *refusal));
    }
    const PatternResult& p = std::get<PatternResult>(pattern);
    std::string picture;
    std::string why;
    if (p.Tables.OverGround) {
      GroundPatternChart chart = GroundPatternChartOf(s.Design, model, p.Figures, p.Tables);
      chart.FloorDb = floorDb;
      if (reference) {
        auto other = Pattern(reference->Design, f, z0, model, work);
        auto* r = std::get_if<PatternResult>(&other);
        if (r && r->Tables.OverGround) {
          const GroundPatternChart drawn =
              GroundPatternChartOf(reference->Design, model, r->Figures, r->Tables);
          chart.Reference = GroundPatternReference{drawn.Title,       drawn.TakeOffDeg,
                                                   drawn.GainDbi,     drawn.ElevationStepsPerDegree,
                                                   drawn.ElevationDb, drawn.AzimuthDb};
        }
      }
      why = DrawnUnder(drawing_, kind == Picture::Png, use, [&] {
        return kind == Picture::Svg ? GroundPatternChartSvg(chart, picture)
                                    : GroundPatternChartPng(chart, picture, use);
      });
    } else {
      PatternChart chart = PatternChartOf(s.Design, model, p.Figures, p.Tables);
      chart.FloorDb = floorDb;
      if (reference) {
        auto other = Pattern(reference->Design, f, z0, model, work);
        if (auto* r = std::get_if<PatternResult>(&other)) {
          const PatternChart drawn =
              PatternChartOf(reference->Design, model, r->Figures, r->Tables);
          chart.Reference =
              PatternReference{drawn.Title, drawn.GainDbi, drawn.EPlaneDb, drawn.HPlaneDb};
        }
      }
      why = DrawnUnder(drawing_, kind == Picture::Png, use, [&] {
        return kind == Picture::Svg ? PatternChartSvg(chart, view, picture)
                                    : PatternChartPng(chart, view, picture, use);
      });
    }
    if (!why.empty()) return ErrorReply(500, "the chart could not be drawn: " + why);
    return {200, kind == Picture::Svg ? kSvgType : kPngType, std::move(picture)};
  } catch (const BadQuery& b) {
    return Bad(b);
  }
}

}  // namespace yagi
