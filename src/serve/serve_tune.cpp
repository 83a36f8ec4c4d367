// Tune on the served design: zandril tune's settings from the query, the run
// in the background, its state and its cancel.
#include <algorithm>
#include <cmath>
#include <sstream>

#include "autotune/tune_figures.h"
#include "matching/gamma_network.h"
#include "options/match_options.h"
#include "options/tune_options.h"
#include "reports/exit_status.h"
#include "reports/point_tables.h"
#include "reports/refusal_words.h"
#include "reports/tune_report.h"
#include "serve/serve_design.h"
#include "serve/serve_settings.h"
#include "serve/serve_study.h"
#include "serve/serve_tune_job.h"
#include "study/tune_study.h"

namespace yagi {

using namespace serving;

namespace {

// What a Tune request asks: zandril tune's options of the same names, with
// its defaults (TuneSettings' own); the band is the design's.
struct TuneAsked {
  // The model and its site, as every study of the page reads them.
  ServeSettings Site;
  TuneSettings Settings;
  bool CapSwr = true;
};

TuneAsked TuneAskedOf(const ServeQuery& query) {
  TuneAsked a;
  // The unit only words the network's parts (the report stays in inches).
  a.Site = SettingsOf(query, kReadModel | kReadUnits);
  TuneSettings& s = a.Settings;
  if (const auto text = One(query, "min_fb")) {
    s.Goal.MinFrontBack = AsOption("min_fb", [&] { return ParseMinFrontBack("min_fb", *text); });
  }
  if (const auto text = One(query, "max_swr")) {
    const SwrLimit limit = AsOption("max_swr", [&] { return ParseMaxSwr("max_swr", *text); });
    s.Goal.MaxSwr = limit.Max;
    a.CapSwr = limit.Cap;
  }
  if (const auto text = One(query, "vary")) {
    s.Vary = AsOption("vary", [&] { return ParseTuneVary("vary", *text); });
  }
  if (const auto text = One(query, "keep_boom")) {
    // The command line's flag, given or not.
    if (*text != "0" && *text != "1") throw BadQuery{"keep_boom: 0 or 1", "keep_boom"};
    s.KeepBoom = *text == "1";
  }
  if (const auto text = One(query, "points")) {
    s.Points = AsOption("points", [&] { return ParseTunePoints("points", *text); });
  }
  if (const auto text = One(query, "z0")) {
    s.Goal.Z0Ohm = AsOption(
        "z0", [&] { return ParsePositiveOption("z0", *text, "the line impedance must be"); });
  }
  if (const auto text = One(query, "match"); text && !text->empty() && *text != "none") {
    // zandril tune's --match: a gamma is its --gamma, any other network
    // designed by its own designer at the band middle.
    const MatchChoice c = AsOption("match", [&] { return ParseMatchOption("match", *text); });
    if (c.Kind == MatchKind::Gamma) {
      s.Goal.Gamma = c.Gamma;
    } else {
      s.Goal.Match = DesignerOf(c);
    }
  }
  return a;
}

// The network through which a tune's SWR is read, in the match field's
// words: its name, where it was designed, and its parts before and after
// (null where the feed admits none).
Json TunedMatchJson(const TuneResult& r, LengthUnit unit) {
  const TuneGoal& g = r.Settings.Goal;
  if (!g.Gamma && !g.Match) return nullptr;
  const auto line = [&](const DesignFigures& f) -> Json {
    if (g.Gamma) return f.Gamma ? Json(MatchPartsLine(GammaNetwork(*f.Gamma), unit)) : Json();
    return f.Network ? Json(MatchPartsLine(*f.Network, unit)) : Json();
  };
  Json j;
  j["words"] = g.Gamma ? std::string("gamma match") : std::string(g.Match->Words());
  j["design_freq_mhz"] = JsonNumber(BandMiddleMhz(r.Settings.BandLowMhz, r.Settings.BandHighMhz));
  j["before"] = line(r.Before);
  j["after"] = line(r.After);
  return j;
}

}  // namespace

ServeReply ServeSession::StartTune(const ServeQuery& query) {
  TuneAsked asked;
  try {
    asked = TuneAskedOf(query);
  } catch (const BadQuery& b) {
    return Bad(b);
  }
  const std::lock_guard lock(tuning_);
  if (stopping_.stop_requested()) return Bad(kStoppedWork);
  if (tune_ && !tune_->Finished.load()) return ErrorReply(409, "a tuning run is under way");
  if (tune_ && tune_->Run.joinable()) tune_->Run.join();
  tune_ = std::make_unique<TuneJob>();
  TuneJob* job = tune_.get();
  const Snapshot s = Take();
  job->StartedFrom = DesignToJson(s.Design, s.FileName, s.Precision());
  job->MostEvaluations = static_cast<long>(kTuneStarts) * asked.Settings.MaxEvals;
  WorkBudget* budget = &budget_;
  job->Run = std::thread([job, s, asked, budget] {
    // zandril tune on the design as it is now, over its band.
    TuneStudyRequest request;
    request.Model = ModelFor(asked.Site, s.Design);
    request.Settings = asked.Settings;
    request.Settings.BandLowMhz = s.Design.FreqLow;
    request.Settings.BandHighMhz = s.Design.FreqHigh;
    // Rounded as the design's own file holds a length.
    request.Settings.StepInches = OwnFileStepInches(s.Own);
    request.CapSwr = asked.CapSwr;
    request.Progress = &job->Progress;
    request.Stop = job->Stop.get_token();
    request.Budget = budget;
    auto outcome = RunTuneStudy(s.Design, request);
    if (job->Progress.Cancel.load() || job->Stop.stop_requested()) {
      // Whatever the run got to: a cancelled run has no result.
      job->Cancelled = true;
    } else if (auto* refusal = std::get_if<TuneRefusal>(&outcome)) {
      job->Status = kExitRefused;
      job->Error = TuneRefusalText(*refusal, s.FileName);
    } else {
      const TuneResult& result = std::get<TuneResult>(outcome);
      TuneReportHead head;
      head.FileName = s.FileName;
      head.Label = TrimmedLabel(s.Design.Label);
      head.Settings = result.Settings;
      head.Model = request.Model;
      // A design of its own file's precision: the lengths to a millionth of
      // an inch, so that the page shows a thousandth of a millimetre as held.
      if (s.Own.Format) head.InchDecimals = 6;
      std::ostringstream report;
      WriteTuneReport(report, ReportFormat::Json, head, result);
      job->Report = Json::parse(report.str(), nullptr, false);
      job->Match = TunedMatchJson(result, asked.Site.Unit);
      // Only the dimensions change: the label and the fed element stay.
      job->Tuned = DesignToJson(result.Tuned, s.FileName, s.Precision());
      job->Status =
          Misses(result.After, result.Settings.Goal).empty() ? kExitDone : kExitTuneMissed;
    }
    job->Finished.store(true);
  });
  Json j;
  j["state"] = "running";
  return {202, kJsonType, Dump(j) + "\n"};
}

ServeReply ServeSession::TuneState() const {
  const std::lock_guard lock(tuning_);
  Json j;
  if (!tune_) {
    j["state"] = "idle";
    return {200, kJsonType, Dump(j) + "\n"};
  }
  const TuneJob& job = *tune_;
  const bool finished = job.Finished.load();
  const bool cancelled = finished && job.Cancelled;
  const bool tuned = finished && !cancelled && !job.Tuned.is_null();
  j["state"] = !finished ? "running" : cancelled ? "cancelled" : tuned ? "done" : "failed";
  j["evaluations"] = job.Progress.Evaluations.load();
  const long most = job.Progress.MostEvaluations.load();
  const long ceiling = most > 0 ? most : job.MostEvaluations;
  j["max_evaluations"] = ceiling;
  // How far the run is, for a bar: the share of the most it may make while
  // it runs; a run that ended by itself has gone all the way, however few
  // evaluations its starts needed to converge. A cancelled one stays where
  // it stopped.
  const long made = job.Progress.Evaluations.load();
  const double share =
      ceiling > 0 ? std::min(1.0, static_cast<double>(made) / static_cast<double>(ceiling)) : 0.0;
  j["progress"] = finished && !cancelled ? 1.0 : share;
  const double best = job.Progress.BestLowestGain.load();
  j["best_lowest_gain_dbi"] = std::isfinite(best) ? Json(best) : Json(nullptr);
  const bool failed = finished && !cancelled && !tuned;
  j["status"] = finished && !cancelled ? Json(job.Status) : Json(nullptr);
  j["error"] = failed ? Json(job.Error) : Json(nullptr);
  j["report"] = tuned ? job.Report : Json(nullptr);
  j["match"] = tuned ? job.Match : Json(nullptr);
  j["design"] = tuned ? job.Tuned : Json(nullptr);
  j["started_from"] = job.StartedFrom;
  return {200, kJsonType, Dump(j) + "\n"};
}

ServeReply ServeSession::CancelTune() {
  // Under the job's lock throughout, so that a new run cannot start between
  // the cancel and the end of the old one.
  const std::lock_guard lock(tuning_);
  Json j;
  if (!tune_ || tune_->Finished.load()) {
    j["state"] = "idle";
    return {200, kJsonType, Dump(j) + "\n"};
  }
  tune_->Stop.request_stop();
  if (tune_->Run.joinable()) tune_->Run.join();
  j["state"] = "cancelled";
  return {200, kJsonType, Dump(j) + "\n"};
}

}  // namespace yagi
