// The page's matching network and the Smith chart of the sweep: the feed
// bare and through the network, as `sorvatik sweep --match ... --view smith
// --plot` draws it.
#include "serve/serve_match.h"

#include "options/match_options.h"
#include "plots/smith_chart.h"
#include "reports/refusal_words.h"
#include "serve/serve_study.h"
#include "study/charts.h"

namespace yagi {

using namespace serving;

namespace serving {

std::variant<std::optional<StudyMatch>, ServeReply> MatchAsked(const ServeQuery& query,
                                                               const YagiDesign& d, float atMhz,
                                                               float z0, const ModelChoice& model,
                                                               const StudyWork& work,
                                                               LengthUnit unit) {
  // A missing match=, an empty one and "none" all end here with an empty optional, before any
  // model work. That is a success, distinct from the ServeReply alternative.
  const auto text = One(query, "match");
  if (!text || text->empty() || *text == "none") return std::optional<StudyMatch>();
  const MatchChoice choice = AsOption("match", [&] { return ParseMatchOption("match", *text); });
  auto designed = DesignMatch(d, atMhz, z0, *DesignerOf(choice), model, work);
  if (auto* why = std::get_if<MatchRefusal>(&designed)) {
    // A stop says nothing about whether the feed can be matched, so it leaves as an exception
    // instead of becoming a 422 that blames match=.
    if (why->Model && why->Model->Kind == RefusalKind::Stopped) throw kStoppedWork;
    return ErrorReply(422, MatchRefusalText(*why, unit), "match");
  }
  return std::optional<StudyMatch>(std::get<StudyMatch>(std::move(designed)));
}

}  // namespace serving

// Everything is worked out on one snapshot, so the band centre, the model and the network belong
// to the same design even if the session's design is edited meanwhile.
ServeReply ServeSession::Match(const ServeQuery& query, std::stop_token stop) const {
  const Snapshot s = Take();
  // Work ends on whichever comes first: this request's own stop or the session's stopping_.
  const EitherStop either(stop, stopping_.get_token());
  try {
    const ServeSettings settings = SettingsOf(query, kReadModel | kReadZ0 | kReadUnits);
    const ModelChoice model = ModelFor(settings, s.Design);
    auto asked = MatchAsked(query, s.Design, BandCentreMhz(s.Design), settings.Z0Ohm, model,
                            Work(either.Token()), settings.Unit);
    // The reply has to be tested first: std::get on the other alternative throws when the variant
    // holds a refusal.
    if (auto* reply = std::get_if<ServeReply>(&asked)) return std::move(*reply);
    const auto& match = std::get<std::optional<StudyMatch>>(asked);
    Json j;
    // No network asked for is still a 200, with "network" null and none of the other keys, so a
    // reader must test "network" before using the parts.
    if (!match) {
      j["network"] = nullptr;
      return {200, kJsonType, Dump(j)};
    }
    const MatchingNetwork& n = *match->Network;
    j["network"] = std::string(n.Key());
    j["words"] = std::string(n.Words());
    j["design_freq_mhz"] = JsonNumber(match->DesignFreqMhz);
    j["z0_ohm"] = JsonNumber(match->Z0Ohm);
    j["text"] = MatchPartsLine(n, settings.Unit);
    Json parts;
    PutMatchParts(parts, n.Parts(), settings.Unit);
    j["parts"] = std::move(parts);
    return {200, kJsonType, Dump(j)};
  } catch (const BadQuery& b) {
    return Bad(b);
  }
}

ServeReply ServeSession::SmithSvg(const ServeQuery& query, std::stop_token stop) const {
  return SmithPicture(query, Picture::Svg, std::move(stop));
}

ServeReply ServeSession::SmithPng(const ServeQuery& query, std::stop_token stop) const {
  return SmithPicture(query, Picture::Png, std::move(stop));
}

// SVG and PNG share every step up to the finished chart; only the drawing call and the content
// type depend on `kind`.
ServeReply ServeSession::SmithPicture(const ServeQuery& query, Picture kind,
                                      std::stop_token stop) const {
  const Snapshot s = Take();
  const EitherStop either(stop, stopping_.get_token());
  const StudyWork work = Work(either.Token());
  try {
    const ServeSettings settings =
        SettingsOf(query, kReadModel | kReadZ0 | kReadSweep | kReadUnits);
    const float z0 = settings.Z0Ohm;
    const ModelChoice model = ModelFor(settings, s.Design);
    const PngUse use = PngUseOf(query);
    // The network is designed once, at the band centre, whatever sweep the query asks for; the
    // same parts are then applied at each swept frequency.
    auto asked =
        MatchAsked(query, s.Design, BandCentreMhz(s.Design), z0, model, work, settings.Unit);
    if (auto* reply = std::get_if<ServeReply>(&asked)) return std::move(*reply);
    const auto& match = std::get<std::optional<StudyMatch>>(asked);
    // Null stands for the bare feed. The pointer looks into `asked`, which must stay alive and
    // unchanged until the chart is drawn.
    const StudyMatch* through = match ? &*match : nullptr;
    const PointTable t =
        Analysed(s.Design, SweepFreqs(settings.Sweep, s.Design), z0, model, work, through);
    // One refused frequency refuses the whole chart, and the 422 names that frequency; no partial
    // curve is drawn.
    if (t.Refused) return ErrorReply(422, ModelRefusalAt(t.RefusedAtMhz, *t.Refused));
    const SmithChart chart = SmithChartOf(s.Design, model, z0, t.Points, through);
    std::string picture;
    // An empty string means the drawing succeeded and `picture` is filled; other text is the
    // reason, answered as 500 since the query itself was accepted.
    const std::string why = DrawnUnder(drawing_, kind == Picture::Png, use, [&] {
      return kind == Picture::Svg ? SmithChartSvg(chart, picture)
                                  : SmithChartPng(chart, picture, use);
    });
    if (!why.empty()) return ErrorReply(500, "the chart could not be drawn: " + why);
    return {200, kind == Picture::Svg ? kSvgType : kPngType, std::move(picture)};
  } catch (const BadQuery& b) {
    return Bad(b);
  }
}

}  // namespace yagi
