// The command line's tables: a readable aligned text table, CSV with a fixed
// header, or one JSON object with stable keys (named with their units).
// Figures are written with 4 decimals (dB, ohms, MHz, SWR) and beamwidths
// with 2.
#pragma once

#include <optional>
#include <ostream>
#include <span>
#include <string>

#include "cli/cli_figures.h"
#include "cli/cli_request.h"

namespace yagi {

// What every table names: the design's file and label, its band, the line.
struct CliTableHead {
  std::string FileName;
  std::string Label;  // without trailing blanks
  float BandLowMhz = 0.0F;
  float BandHighMhz = 0.0F;
  float Z0Ohm = 50.0F;
  const CliGamma* Gamma = nullptr;  // set: the swr_gamma column and the match
};

// A refused frequency that ends a table early.
struct CliRefusal {
  float FreqMhz = 0.0F;
  std::string Reason;  // the model's words
};

// The CSV header of analyze and sweep, without and with the gamma column.
std::string PointsCsvHeader(bool gamma);

// analyze and sweep: the points computed before any refusal.
void WritePoints(std::ostream& out, CliFormat format, const std::string& command,
                 const CliTableHead& head, std::span<const PointFigures> points,
                 const std::optional<CliRefusal>& refusal);

// pattern: the figures of the frequency and the 90 rows at 1, 3 ... 179
// degrees, E and H relative to forward (0 and below).
void WritePattern(std::ostream& out, CliFormat format, const CliTableHead& head,
                  const PointFigures& figures, const RadiationTables& r);

// The label as the file holds it, without the blanks that pad it.
std::string TrimmedLabel(const std::string& label);

// `value` with `decimals` decimals; never "-0.0...".
std::string Fixed(double value, int decimals);

}  // namespace yagi
