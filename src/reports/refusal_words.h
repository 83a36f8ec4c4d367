// Every typed refusal in the words of the command line, the page and the
// tuner's report: the model's, a gamma match's, a deck's, a comparison's, a
// tuning run's and a design file's. One place, so that each face says the
// same thing the same way.
#pragma once

#include <string>

#include "design/design_load.h"
#include "exchange/length_units.h"
#include "hallen/refusal.h"
#include "nec/nec_deck.h"
#include "study/figures.h"
#include "study/nec_compare.h"
#include "study/tune_study.h"

namespace yagi {

// "14.000 MHz": a frequency as a refusal names it.
std::string MhzText(float freqMhz);

// The model's words ("EL  3 TOO CLOSE TO HALFWAVE").
std::string ModelRefusalWords(const Refusal& r);
// "at 14.000 MHz: EL  3 TOO CLOSE TO HALFWAVE".
std::string ModelRefusalAt(float freqMhz, const Refusal& r);

// "no gamma match at 14.000 MHz: ...", a length in `unit`.
std::string MatchRefusalText(const MatchRefusal& r, LengthUnit unit = LengthUnit::Inches);

// Why the design has no NEC-2 deck.
std::string NecGeometryRefusalText(const NecGeometryRefusal& r);

// Why the comparison with NEC-2 gave no figures.
std::string NecCompareFailureText(const NecCompareFailure& f);

// Why a tuning run was not made, for the design read from `designName`; a
// length in `unit`.
std::string TuneRefusalText(const TuneRefusal& r, const std::string& designName,
                            LengthUnit unit = LengthUnit::Inches);

}  // namespace yagi
