// The served design and every operation the page and scripts ask of it, free
// of HTTP: each takes the request's query and body and returns a status and
// the body to send. The design is held under a lock and copied out for each
// analysis, so requests run at once, each analysis on work areas of its own;
// a change is checked and analysed whole before it replaces the design, so
// an error never leaves half of it applied. Pictures are drawn one at a time
// (Cairo's font caches are shared). MHz, ohms, inches.
// Its parts, by concern: serve_session.cpp (the design, its edits, saves,
// the reference), serve_figures.cpp (figures and pictures),
// serve_exchange.cpp (downloads and imports), serve_tune.cpp and
// serve_nec.cpp; the page's settings read once per request in
// serve_settings.h, the query's other values in serve_query.h, the studies
// they share in serve_study.h.
#pragma once

#include <tbb/global_control.h>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include "design/yagi_design.h"
#include "exchange/own_file.h"
#include "plots/charts.h"
#include "study/model_choice.h"
#include "study/nec_compare.h"
#include "study/work_budget.h"

namespace yagi {

// A request's query: a name may repeat (f=14.0&f=14.2).
using ServeQuery = std::multimap<std::string, std::string>;

extern const char* const kJsonType;
extern const char* const kSvgType;
extern const char* const kPngType;

struct ServeReply {
  ServeReply() = default;
  // Braced as {status, type, body}, an attachment's name after them.
  ServeReply(int status, std::string type, std::string body, std::string attachment = "")
      : Status(status),
        ContentType(std::move(type)),
        Body(std::move(body)),
        Attachment(std::move(attachment)) {}
  int Status = 200;
  std::string ContentType = kJsonType;
  std::string Body;
  // Set: the body is a file to keep under this name (a safe one: no quotes,
  // slashes or control characters), sent as an attachment.
  std::string Attachment;
};

// The most frequencies one /api/analyze names (f=...): each may take seconds
// of the full-wave model on a large design; a sweep takes its points from a
// range instead.
inline constexpr int kMaxAnalyzeFrequencies = 100;

// The one-object error body, {"error": ..., "field": ...}.
ServeReply ErrorReply(int status, const std::string& error, const std::string& field = "");

class ServeSession {
 public:
  // `fileName` as it was given; later names given to Save as are put in its
  // folder. `own`: the file the design came from (a CSV table, an
  // MMANA-GAL file), which Save writes back in its format and unit, the
  // design held at its precision; none for the data file.
  ServeSession(const YagiDesign& design, std::string fileName, OwnFile own = {});
  // Waits for a tuning run under way.
  ~ServeSession();
  ServeSession(const ServeSession&) = delete;
  ServeSession& operator=(const ServeSession&) = delete;

  ServeReply GetDesign() const;
  // The body is the design's JSON; z0 from the query. 200 with the figures
  // at the band's low edge, centre and high edge.
  ServeReply PutDesign(const ServeQuery& query, const std::string& body);
  // The studies below run on the session's work budget, so that all the
  // requests at once hold at most kDefaultWorkBudgetBytes of work areas,
  // and end (503) when `stop` is requested (the client left) or the session
  // stops.
  ServeReply Analyze(const ServeQuery& query, std::stop_token stop = {}) const;
  ServeReply Sweep(const ServeQuery& query, std::stop_token stop = {}) const;
  ServeReply SweepSvg(const ServeQuery& query, std::stop_token stop = {}) const;
  ServeReply PatternSvg(const ServeQuery& query) const;
  // Body empty: the design's own file, in its own format and unit. {"as":
  // NAME, "replace": BOOL}: NAME in the design's folder, in the format its
  // extension says (a CSV table, an MMANA-GAL file, else the data file),
  // which becomes the design's file. A value the data file rounds is said
  // once, in "rounding".
  ServeReply Save(const std::string& body);

  // A tuning run of `zandril tune` on the design as it is now, in the
  // background: 202, or 409 while one is under way. The query's model,
  // height, ground, min_fb, max_swr, vary, keep_boom (0 or 1), points and z0
  // are taken as the command line takes its options of those names, with
  // its defaults; a bad one is 400 naming it.
  ServeReply StartTune(const ServeQuery& query);
  // Its state: "idle", "running" (evaluations so far, the best lowest gain),
  // "done" (the report of `zandril tune --format json` and the tuned design,
  // which is not applied), "failed" (the reason) or "cancelled"; always the
  // most evaluations the run may make and the design it started from.
  ServeReply TuneState() const;
  // Ends the run under way and waits until it has stopped (the tuner stops
  // within an evaluation of the model): "cancelled", or "idle" when none
  // runs. The design served is never touched.
  ServeReply CancelTune();

  // `sorvatik nec --compare` on the design as it is now at the band's low
  // edge, centre and high edge: the JSON of its --format json; the query's
  // model, z0, height, ground and segments_per_wavelength as the command
  // line's options. 503 when nec2c is missing or gives no figures, 422 when
  // the deck cannot describe the design or the model refuses it, 409 while
  // another check runs.
  ServeReply NecCheck(const ServeQuery& query, std::stop_token stop = {}) const;
  // `sorvatik tolerance --format json` on the design as it is now at the
  // band's points, the picture's SVG as "chart_svg" beside it: the query's
  // model, z0, height, ground, units, length, spacing, diameter (+-LEN),
  // draw, samples (at most 10000), seed, min_fb and max_swr as the command
  // line's options; 422 when the model refuses the design, 503 when stopped.
  ServeReply Tolerance(const ServeQuery& query, std::stop_token stop = {}) const;
  // The engine the checks run, nec2c by default (a test hands in another);
  // set before the session serves.
  void UseNecEngine(NecEngine engine);

  // The workbench. Every figure and picture takes height and ground as the
  // command line's --height and --ground take them (no height: free space).
  // A reference design pinned beside the design is analysed at the same
  // frequencies, model and ground, and drawn over its pictures; PUT checks
  // it as PutDesign checks a design, and answers with its figures at the
  // design's band points.
  ServeReply PutReference(const ServeQuery& query, const std::string& body);
  ServeReply DeleteReference();
  ServeReply GetReference() const;
  ServeReply SweepPng(const ServeQuery& query, std::stop_token stop = {}) const;
  ServeReply PatternPng(const ServeQuery& query) const;
  // A matching network (match= as the command line's --match, with z0,
  // model, height, ground and units) designed at the band centre: its kind,
  // its parts and their one line, or its refusal (422, field match); and
  // the Smith chart of the sweep (from, to, step or points), bare and
  // through it, as `sorvatik sweep --view smith --plot` draws it. The sweep
  // and its pictures take match= too.
  ServeReply Match(const ServeQuery& query, std::stop_token stop = {}) const;
  ServeReply SmithSvg(const ServeQuery& query, std::stop_token stop = {}) const;
  ServeReply SmithPng(const ServeQuery& query, std::stop_token stop = {}) const;
  // Over ground only: the elevation and azimuth cuts of `sorvatik pattern
  // --height H --plot`.
  ServeReply ElevationSvg(const ServeQuery& query) const;
  ServeReply ElevationPng(const ServeQuery& query) const;
  // The files Download offers: design.yag, sweep.csv, pattern.csv,
  // build.svg, build.txt, build.csv, design.nec, and "design" with the usual
  // extension of each format the format table writes (design.csv,
  // design.maa).
  static std::vector<std::string> DownloadNames();
  // The format table as the page offers it: each format's name, noun,
  // extensions, its download (null where it is not written) and the unit it
  // holds (null where the page's is used).
  ServeReply Formats() const;
  // `what` is one of DownloadNames(), each as the command line writes it.
  ServeReply Download(const std::string& what, const ServeQuery& query,
                      std::stop_token stop = {}) const;
  // Another program's file (or a data file) in the body: the design it
  // makes, checked as PutDesign checks one, and not applied.
  ServeReply Import(const ServeQuery& query, const std::string& body) const;

  // VHF and UHF work (serve_vhf.cpp). The whole sphere of `sorvatik pattern
  // --sphere --format json` at f (default the band centre) with the query's
  // step (degrees, default 2), model, height and ground; 422 for the
  // classic model, which has the principal planes only.
  ServeReply Sphere(const ServeQuery& query, std::stop_token stop = {}) const;
  // `sorvatik temperature --format json` at the band's low edge, centre and
  // high edge: the query's elevation, sky (kelvin; none: the cold sky) and
  // ground_temp as its --elevation, --sky and --ground-temp, in free space.
  // Both take conductivity (a metal or S/m) as --conductivity.
  ServeReply Temperature(const ServeQuery& query, std::stop_token stop = {}) const;

  // Ends every study under way within a block of the model's matrix (a
  // tuning run is cancelled) and refuses new ones with 503: the program's
  // signals come here. From any thread.
  void Stop();

  // A copy of the design and its file's name as they are now.
  YagiDesign Design() const;
  std::string FileName() const;

 private:
  struct Snapshot;
  Snapshot Take() const;

  mutable std::mutex mutex_;  // the design and its file's name
  YagiDesign design_;
  std::string fileName_;
  OwnFile own_;            // the format, unit and text of fileName_
  bool userNamed_ = true;  // fileName_ is still the name given on the command line
  // SVG pictures side by side, a PNG alone (it lets Cairo's font caches go).
  mutable std::shared_mutex drawing_;
  PictureCacheHold pictureCaches_;  // kept between SVG pictures for the session's life
  std::mutex saving_;               // one save at a time

  // The pinned reference and the file name its JSON gave, under mutex_.
  struct Pinned {
    YagiDesign Design;
    std::string FileName;
  };
  std::optional<Pinned> reference_;
  std::optional<Pinned> Reference() const;
  enum class Picture { Svg, Png };
  ServeReply SweepPicture(const ServeQuery& query, Picture kind, std::stop_token stop) const;
  ServeReply SmithPicture(const ServeQuery& query, Picture kind, std::stop_token stop) const;
  StudyWork Work(const std::stop_token& stop) const { return {stop, &budget_}; }

  mutable WorkBudget budget_;
  std::stop_source stopping_;
  // The task scheduler's worker threads, ended with the session: nothing of
  // a stopped study still runs when the program exits.
  tbb::task_scheduler_handle workers_;
  ServeReply PatternPicture(const ServeQuery& query, Picture kind, bool groundOnly) const;

  struct TuneJob;
  mutable std::mutex tuning_;  // the job pointer; the job keeps its own state
  std::unique_ptr<TuneJob> tune_;

  NecEngine necEngine_;
  mutable std::mutex necRunning_;  // one NEC-2 check at a time
};

}  // namespace yagi
