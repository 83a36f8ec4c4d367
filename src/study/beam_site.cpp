/*
 * Turns a typed height and an optional ground into the ground plane of a model, the typed height
 * replacing whatever height the chosen ground carried.
 */
#include "study/beam_site.h"

#include <cassert>

#include "exchange/length_units.h"
#include "numbers/light_speed.h"
#include "study/figures.h"

namespace yagi {

GroundPlane DefaultGround() { return *GroundNamed("average"); }

double HeightMetres(const HeightText& h, const YagiDesign& d) {
  if (h.Wavelengths) return h.Value * kLightSpeedMMhz / BandCentreMhz(d);
  return FromInches(h.Value, LengthUnit::Metres);
}

bool StandsOverGround(const ModelChoice& model) { return model.Kind == ModelKind::Full; }

ModelChoice ModelAtSite(ModelChoice model, const BeamSite& site, const YagiDesign& d) {
  // The model comes back as it was, including any ground already set in it.
  if (!site.Height) return model;
  assert(StandsOverGround(model));
  model.Ground = site.Ground.value_or(DefaultGround());
  model.Ground->HeightM = HeightMetres(*site.Height, d);
  return model;
}

}  // namespace yagi
