// Files in and out of the served design: the downloads (the data file, the
// sweep and pattern tables, the build sheet, the NEC-2 deck and the design
// in each format the format table writes), each as the command line writes
// it, and the import of another program's file in any format it reads.
#include <filesystem>
#include <sstream>

#include "design/yagi_file.h"
#include "exchange/build_sheet.h"
#include "exchange/design_formats.h"
#include "exchange/own_file.h"
#include "nec/nec_deck.h"
#include "numbers/listed_text.h"
#include "numbers/safe_text.h"
#include "numbers/text_case.h"
#include "options/boom_options.h"
#include "options/format_options.h"
#include "options/length_options.h"
#include "reports/length_text.h"
#include "reports/nec_tables.h"
#include "reports/refusal_words.h"
#include "reports/touchstone.h"
#include "serve/serve_design.h"
#include "serve/serve_match.h"
#include "serve/serve_study.h"

namespace yagi {

using namespace serving;

namespace {

// A file name to offer for a download: the design file's name without its
// .yag, with `tail` after it, with nothing a header or a folder could take
// otherwise (quotes, slashes, backslashes, semicolons, control characters
// and bytes outside ASCII become '_'; leading dots go, so that the file
// offered is not hidden).
std::string DownloadName(const std::string& designFile, const std::string& tail) {
  std::string stem = std::filesystem::path(designFile).filename().string();
  if (LowerAscii(stem).ends_with(".yag")) stem.resize(stem.size() - 4);
  stem.erase(0, stem.find_first_not_of('.'));
  for (char& c : stem) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b >= 0x7F || c == '"' || c == '/' || c == '\\' || c == ';') c = '_';
  }
  if (stem.empty()) stem = "design";
  return stem + tail;
}

ServeReply Attachment(std::string body, const char* type, std::string name) {
  ServeReply r{200, type, std::move(body), std::move(name)};
  return r;
}

// The download of the design in a format of the table: "design" and the
// format's usual extension ("design.csv").
std::string FormatDownload(const DesignFormatInfo& f) {
  return "design" + std::string(f.Extensions.front());
}

}  // namespace

std::vector<std::string> ServeSession::DownloadNames() {
  std::vector<std::string> names = {"design.yag", "sweep.csv", "sweep.s1p", "pattern.csv",
                                    "build.svg",  "build.txt", "build.csv", "design.nec"};
  for (const DesignFormatInfo& f : DesignFormats()) {
    if (FormatDoes(f, FormatUse::Write)) names.push_back(FormatDownload(f));
  }
  return names;
}

ServeReply ServeSession::Formats() const {
  Json formats = Json::array();
  for (const DesignFormatInfo& f : DesignFormats()) {
    Json extensions = Json::array();
    for (const std::string_view e : f.Extensions) extensions.push_back(e);
    formats.push_back(
        {{"name", f.Name},
         {"noun", f.Noun},
         {"article", f.Article},
         {"extensions", extensions},
         {"download", FormatDoes(f, FormatUse::Write) ? Json(FormatDownload(f)) : Json(nullptr)},
         {"unit", f.FileUnit ? Json(UnitName(*f.FileUnit)) : Json(nullptr)}});
  }
  return {200, kJsonType, Dump(Json{{"formats", formats}}) + "\n"};
}

ServeReply ServeSession::Download(const std::string& what, const ServeQuery& query,
                                  std::stop_token stop) const {
  const Snapshot s = Take();
  const EitherStop either(stop, stopping_.get_token());
  const StudyWork work = Work(either.Token());
  const YagiDesign& d = s.Design;
  const char* const csvType = "text/csv; charset=utf-8";
  const char* const textType = "text/plain; charset=utf-8";
  try {
    if (what == "design.yag") {
      std::ostringstream file;
      WriteDesign(file, d);
      return Attachment(file.str(), "application/octet-stream", DownloadName(s.FileName, ".yag"));
    }
    if (what == "sweep.csv" || what == "sweep.s1p" || what == "pattern.csv") {
      const bool sweep = what != "pattern.csv";
      const ServeSettings settings = SettingsOf(
          query, kReadModel | kReadZ0 | kReadUnits | kReadConductivity | (sweep ? kReadSweep : 0U));
      const float z0 = settings.Z0Ohm;
      const ModelChoice model = ModelFor(settings, d);
      TableHead head = HeadOf(d, s.FileName, z0, model);
      head.Unit = settings.Unit;
      std::ostringstream table;
      if (sweep) {
        // Through the page's match, designed as the command line's sweep
        // designs it: at the band centre.
        auto asked = MatchAsked(query, d, BandCentreMhz(d), z0, model, work, settings.Unit);
        if (auto* reply = std::get_if<ServeReply>(&asked)) return std::move(*reply);
        const auto& match = std::get<std::optional<StudyMatch>>(asked);
        head.Match = match ? &*match : nullptr;
        const PointTable t =
            Analysed(d, SweepFreqs(settings.Sweep, d), z0, model, work, head.Match);
        if (t.Refused) return ErrorReply(422, ModelRefusalAt(t.RefusedAtMhz, *t.Refused));
        if (what == "sweep.s1p") {
          WriteTouchstone(table, head, t.Points);
          return Attachment(table.str(), textType, DownloadName(s.FileName, "-sweep.s1p"));
        }
        WritePoints(table, ReportFormat::Csv, "sweep", head, t);
        return Attachment(table.str(), csvType, DownloadName(s.FileName, "-sweep.csv"));
      }
      const float f = OptionalMhz(query, "f").value_or(BandCentreMhz(d));
      auto pattern = Pattern(d, f, z0, model, work);
      if (auto* refusal = std::get_if<Refusal>(&pattern)) {
        return ErrorReply(422, ModelRefusalAt(f, *refusal));
      }
      const PatternResult& p = std::get<PatternResult>(pattern);
      WritePattern(table, ReportFormat::Csv, head, p.Figures, p.Tables);
      return Attachment(table.str(), csvType, DownloadName(s.FileName, "-pattern.csv"));
    }
    if (what == "build.svg" || what == "build.txt" || what == "build.csv") {
      BuildOptions options;
      options.Unit = SettingsOf(query, kReadUnits).Unit;
      if (const auto overlap = One(query, "overlap")) {
        const double inches =
            AsOption("overlap", [&] { return ParseLengthOption("overlap", *overlap); });
        if (!(inches >= 0.0)) throw BadQuery{"overlap: the overlap must be 0 or more", "overlap"};
        options.OverlapInches = inches;
      }
      // boom=DIAMETER,MOUNTING[,square], as build --boom takes it.
      if (const auto boom = One(query, "boom"); boom && !boom->empty()) {
        options.Boom = AsOption("boom", [&] { return ParseBoomOption("boom", *boom); });
      }
      const BuildSheetOutcome made = MakeBuildSheet(d, options);
      if (made.Refused) return ErrorReply(422, *made.Refused);
      if (what == "build.svg") {
        return Attachment(BuildSheetSvg(made.Sheet), kSvgType,
                          DownloadName(s.FileName, "-build.svg"));
      }
      if (what == "build.csv") {
        return Attachment(BuildSheetCsv(made.Sheet), csvType,
                          DownloadName(s.FileName, "-build.csv"));
      }
      return Attachment(BuildSheetText(made.Sheet), textType,
                        DownloadName(s.FileName, "-build.txt"));
    }
    if (what == "design.nec") {
      const ServeSettings settings = SettingsOf(query, kReadModel | kReadSweep | kReadConductivity);
      const ModelChoice model = ModelFor(settings, d);
      // As `sorvatik nec`: one frequency, a sweep, or the band centre.
      std::vector<float> freqs;
      const auto [first, last] = query.equal_range("f");
      for (auto it = first; it != last; ++it)
        freqs.push_back(static_cast<float>(Number("f", it->second)));
      if (freqs.size() > 1) throw BadQuery{"f: a deck is made at one frequency or a sweep", "f"};
      if (!freqs.empty() && settings.Sweep.Given) {
        throw BadQuery{"f: give one frequency or from, to and step, not both", "f"};
      }
      if (settings.Sweep.Given) freqs = SweepFreqs(settings.Sweep, d);
      if (freqs.empty()) freqs.push_back(BandCentreMhz(d));
      auto deck = MakeNecDeck(d, s.FileName, freqs, kDefaultSegmentsPerWavelength,
                              model.Ground ? &*model.Ground : nullptr);
      if (auto* refusal = std::get_if<NecGeometryRefusal>(&deck)) {
        return ErrorReply(422, NecGeometryRefusalText(*refusal));
      }
      return Attachment(std::get<NecDeck>(deck).Text, textType, DownloadName(s.FileName, ".nec"));
    }
    for (const DesignFormatInfo& f : DesignFormats()) {
      if (!FormatDoes(f, FormatUse::Write) || what != FormatDownload(f)) continue;
      // A format that holds no unit of its own is written in the page's.
      LengthUnit unit = LengthUnit::Inches;
      if (const auto units = One(query, "units"); units && !units->empty()) {
        if (f.FileUnit) {
          throw BadQuery{"units: " + FormatUnitsRefusal(FormatUse::Write), "units"};
        }
        unit = SettingsOf(query, kReadUnits).Unit;
      }
      // A design of its own file's precision keeps it in the table.
      const DesignExport made = ExportOwnDesign(f.Format, s.Own, d, unit);
      if (made.Refused) return ErrorReply(422, *made.Refused);
      const std::string extension(f.Extensions.front());
      return Attachment(made.Text, extension == ".csv" ? csvType : textType,
                        DownloadName(s.FileName, extension));
    }
  } catch (const BadQuery& b) {
    return Bad(b);
  }
  return ErrorReply(404, "no such download: " + Listed(DownloadNames(), " or "));
}

namespace {

// Both edges of a band by their two names, or neither; a field at fault is
// the one the page highlights.
std::optional<BandMhz> BandOfQuery(const ServeQuery& query, const char* lowName,
                                   const char* highName) {
  const auto low = One(query, lowName);
  const auto high = One(query, highName);
  const bool lowGiven = low && !low->empty();
  const bool highGiven = high && !high->empty();
  if (lowGiven != highGiven) {
    throw BadQuery{std::string(lowName) + " and " + highName + " are given both or neither",
                   lowGiven ? highName : lowName};
  }
  if (!lowGiven) return std::nullopt;
  try {
    const BandEdges band = ParseBandOption(lowName, *low, highName, *high);
    return BandMhz{band.LowMhz, band.HighMhz};
  } catch (const BadOptionValue& e) {
    // The message names the edge at fault; so does the field.
    const std::string why = e.what();
    throw BadQuery{why, why.starts_with(highName) ? highName : lowName};
  }
}

}  // namespace

ServeReply ServeSession::Import(const ServeQuery& query, const std::string& body) const {
  const std::string name =
      std::filesystem::path(One(query, "name").value_or("")).filename().string();
  std::optional<DesignFormat> format;
  bool dataFile = false;
  try {
    if (const auto given = One(query, "format"); given && !given->empty()) {
      if (*given == "yag") {
        dataFile = true;
      } else if (const auto named = DesignFormatNamed(*given)) {
        format = named;
      } else {
        throw BadQuery{
            "format: " + Quoted(*given) + " is not yag, " + FormatNamesText(FormatUse::Read),
            "format"};
      }
    } else {
      format = DesignFormatOfName(name);
      dataFile = !format && LowerAscii(name).ends_with(".yag");
      if (!format && !dataFile) {
        throw BadQuery{"cannot tell the format of " + Quoted(name) + " from its name (.yag, " +
                           FormatExtensionsText(FormatUse::Read) + "); give format yag, " +
                           FormatNamesText(FormatUse::Read),
                       "format"};
      }
    }
    DesignImportOptions options;
    if (const auto units = One(query, "units"); units && !units->empty()) {
      if (!format || FormatInfo(*format).FileUnit) {
        throw BadQuery{"units: " + FormatUnitsRefusal(FormatUse::Read), "units"};
      }
      options.Unit = SettingsOf(query, kReadUnits).Unit;
    }
    // band_low/band_high replace the file's band, as `sorvatik import --band`
    // does; band_default_low/band_default_high are the page's band, which a
    // file takes only when it names none (a CSV table without a band line, a
    // deck without an FR card), so that a file keeps the band it was written for.
    options.Band = BandOfQuery(query, "band_low", "band_high");
    const std::optional<BandMhz> fallback =
        BandOfQuery(query, "band_default_low", "band_default_high");
    if (dataFile && options.Band) {
      throw BadQuery{"band_low: a data file keeps its own band", "band_low"};
    }
    if (dataFile && fallback) {
      throw BadQuery{"band_default_low: a data file keeps its own band", "band_default_low"};
    }
    if (options.Band && fallback) {
      throw BadQuery{"band_default_low: a band given replaces the file's; give one or the other",
                     "band_default_low"};
    }
    const ImportPrecision precision = Take().Precision();
    YagiDesign d;
    std::vector<std::string> notes;
    if (dataFile) {
      std::istringstream in(body);
      if (const auto error = ReadDesign(in, d)) {
        return ErrorReply(422, DescribeReadError(name, *error));
      }
    } else {
      options.DefaultBand = fallback;
      // Into a design of its own file's precision, at the imported file's own.
      options.Precision = precision;
      const ImportOutcome imported = ImportDesignText(*format, body, options);
      if (imported.Error) return ErrorReply(422, DescribeImportError(*imported.Error));
      d = imported.Design;
      notes = imported.Notes;
    }
    // Checked as a change sent from the page is, through the same JSON: what
    // comes back can be sent with PUT /api/design as it stands.
    const std::string json = Dump(DesignToJson(d, name, precision));
    auto checked =
        CheckDesign(SettingsOf(query, kCheckedSettings), json, Work(stopping_.get_token()));
    if (auto* refused = std::get_if<ServeReply>(&checked)) return std::move(*refused);
    nlohmann::ordered_json reply =
        DesignToJson(std::get<CheckedDesign>(checked).Design, name, precision);
    // What the importer took otherwise than the file wrote it (a band given
    // high edge first), one line each; absent when there is none.
    if (!notes.empty()) reply["notes"] = notes;
    return {200, kJsonType, Dump(reply) + "\n"};
  } catch (const BadQuery& b) {
    return Bad(b);
  }
}

}  // namespace yagi
