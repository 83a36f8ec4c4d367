// The page's settings, read once per request from its query into one typed
// value, as the command line's options become its CliRequest: the model, the
// beam's site (height and ground), the line's impedance, the unit of
// lengths, the NEC-2 deck's segments and the sweep's frequencies. Each is
// read as the command line reads its option of the same name; the study
// layer resolves the site (study/beam_site.h). A route reads the settings it
// uses (a tuning run's points are the tuner's, not a sweep's), each once.
#pragma once

#include <optional>
#include <vector>

#include "design/yagi_design.h"
#include "exchange/length_units.h"
#include "nec/nec_deck.h"
#include "serve/serve_query.h"
#include "study/beam_site.h"
#include "study/figures.h"
#include "study/model_choice.h"

namespace yagi::serving {

// The settings a route reads, as flags.
enum SettingsRead : unsigned {
  kReadModel = 1U << 0,     // model=, height=, ground=
  kReadZ0 = 1U << 1,        // z0=
  kReadUnits = 1U << 2,     // units=
  kReadSegments = 1U << 3,  // segments_per_wavelength=
  kReadSweep = 1U << 4,     // from=, to=, step=, points=
  // conductivity= (with kReadModel): the tubes' loss, as --conductivity
  // takes it, read by the routes whose commands take that option.
  kReadConductivity = 1U << 5,
};

// A sweep as `sorvatik sweep` takes it: from and to (the band's edges when
// not given), and either a step or a number of points.
struct SweepAsked {
  std::optional<float> FromMhz, ToMhz, StepMhz;
  int Points = kDefaultSweepPoints;
  bool Given = false;  // any of from, to, step or points in the query
};

struct ServeSettings {
  // model=full (the default) or classic; with kReadConductivity its
  // ConductivitySm from conductivity= (a metal's name or S/m; empty or
  // none: perfect conductors), the full-wave model's only.
  ModelChoice Model = kFullModel;
  // height= (12m, 40ft, 0.75wl) and ground= (a name or EPS,SIGMA); an empty
  // height is none (free space), an empty ground the default one.
  BeamSite Site;
  float Z0Ohm = 50.0F;
  LengthUnit Unit = LengthUnit::Inches;
  int SegmentsPerWavelength = kDefaultSegmentsPerWavelength;
  SweepAsked Sweep;
};

// The settings `read` asks for, the others at their defaults; throws
// BadQuery naming the first that cannot be taken.
ServeSettings SettingsOf(const ServeQuery& query, unsigned read);

// The model the settings ask for at their site, for design d: a height in
// wavelengths is taken at d's band centre, as on the command line.
ModelChoice ModelFor(const ServeSettings& settings, const YagiDesign& d);

// The sweep's frequencies for design d: d's band edges unless from or to
// are given. Throws BadQuery when the step leads nowhere.
std::vector<float> SweepFreqs(const SweepAsked& sweep, const YagiDesign& d);

}  // namespace yagi::serving
