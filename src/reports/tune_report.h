// The report of a tuning run: what was varied within which bounds, a
// before/after table per band point (gain, F/B, F/R, R, X, SWR), the changed
// dimensions, the constraints missed and by how much, and why the search
// stopped. As aligned text or as one JSON object with stable keys. Figures
// with 4 decimals, dimensions in inches with the file's 3, or in the unit asked for with as
// many decimals as carry the file's thousandth of an inch.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "autotune/tuner.h"
#include "exchange/length_units.h"
#include "reports/report_text.h"
#include "study/model_choice.h"

namespace yagi {

struct TuneReportHead {
  std::string FileName;
  std::string OutPath;
  std::string Label;  // without trailing blanks
  TuneSettings Settings;
  ModelChoice Model;
  // The unit of every dimension shown; the JSON keys end in it (old_in, old_mm).
  LengthUnit Unit = LengthUnit::Inches;
  // Given (one per element, both halves' inner tubes): the changed tips are
  // shown as whole elements, tip to tip, this plus twice the outer tube.
  std::vector<double> TipToTipInnerInches;
  // The decimals the changed lengths carry, counted in inches as
  // LengthDecimals counts them: the data file's 3, or 4 for a file that
  // holds a thousandth of a millimetre (a CSV table in mm shows 3 in mm).
  int InchDecimals = kInchDecimals;
};

void WriteTuneReport(std::ostream& out, ReportFormat format, const TuneReportHead& head,
                     const TuneResult& result);

// One constraint missed, in words: "F/B at 14.0000 MHz is 18.2000 dB, 1.8000
// dB short of 20.0000 dB"; a missing match named as `goal` names its network.
std::string MissText(const TuneMiss& miss, const TuneGoal* goal = nullptr);

}  // namespace yagi
