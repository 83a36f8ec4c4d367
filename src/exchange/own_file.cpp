#include "exchange/own_file.h"

#include <cmath>
#include <sstream>

#include "design/yagi_file.h"
#include "exchange/csv_table.h"
#include "numbers/number_format.h"

namespace yagi {

OwnRead ReadOwnFile(DesignFormat format, std::string_view text, DesignImportOptions options) {
  OwnRead read;
  options.Precision = ImportPrecision::OwnFile;
  const DesignFormatInfo& info = FormatInfo(format);
  if (info.FileUnit) options.Unit.reset();
  read.Outcome = ImportDesignText(format, text, options);
  read.File.Format = format;
  if (format == DesignFormat::Csv) {
    read.File.Text = std::string(text);
    read.File.CallerUnit = options.Unit;
    read.File.CallerBand = options.Band ? options.Band : options.DefaultBand;
    read.File.Unit = CsvTableUnit(text, options.Unit).value_or(LengthUnit::Inches);
  } else {
    read.File.Unit = info.FileUnit.value_or(LengthUnit::Inches);
  }
  return read;
}

std::optional<std::string> DialogTakesDataFileOnly(const std::string& path) {
  const std::optional<DesignFormat> format = DesignFormatOfName(path);
  if (!format) return std::nullopt;
  const DesignFormatInfo& f = FormatInfo(*format);
  std::string stem = path.substr(0, path.size() - f.Extensions.front().size());
  return path + " is " + std::string(f.Article) + " " + std::string(f.Noun) +
         "; the dialog takes a yagi data file: `sorvatik import " + path + " -o " + stem +
         ".yag` makes one (the commands take it as it is: `sorvatik analyze " + path + "`)";
}

double OwnFileStepInches(const OwnFile& file) {
  if (!file.Format) return 0.001;
  const int decimals = file.Format == DesignFormat::Csv ? CsvDecimals(file.Unit) : 6;
  return ToInches(std::pow(10.0, -decimals), file.Unit);
}

std::string DataFileText(const YagiDesign& d) {
  std::ostringstream out;
  WriteDesign(out, d);
  return out.str();
}

DesignExport WriteOwnFile(const OwnFile& file, const YagiDesign& d) {
  if (!file.Format) return {DataFileText(d), std::nullopt};
  if (*file.Format == DesignFormat::Csv && !file.Text.empty()) {
    CsvImportOptions options;
    options.Unit = file.CallerUnit;
    options.Band = file.CallerBand;
    if (auto text = RewriteCsvTable(file.Text, options, d)) return {std::move(*text), std::nullopt};
  }
  return ExportOwnDesign(*file.Format, file, d, file.Unit);
}

DesignExport ExportOwnDesign(DesignFormat target, const OwnFile& from, const YagiDesign& d,
                             LengthUnit unit) {
  if (target == DesignFormat::Csv && from.Format) {
    return {ExportCsvTable(d, unit, ImportPrecision::OwnFile), std::nullopt};
  }
  return ExportDesignText(target, d, unit);
}

std::optional<std::string> DataFileRounding(const YagiDesign& d, LengthUnit unit) {
  YagiDesign rounded = d;
  RoundAsFileHolds(rounded);
  double most = 0.0;
  std::string where;
  const auto weigh = [&](float was, float now, const std::string& what) {
    const double change = std::fabs(FromInches(static_cast<double>(now) - was, unit));
    if (change > most) {
      most = change;
      where = what;
    }
  };
  for (int k = 1; k <= d.Numel; ++k) {
    const std::string element = "element " + std::to_string(k);
    for (int j = 1; j <= d.MaxSeg(k); ++j) {
      const std::string tube = element + ", tube " + std::to_string(j);
      weigh(d.Seg(k, j).SegDia, rounded.Seg(k, j).SegDia, tube + " diameter");
      weigh(d.Seg(k, j).SegLen, rounded.Seg(k, j).SegLen, tube + " length");
    }
    if (k < d.Numel) {
      weigh(d.ElSpace(k), rounded.ElSpace(k),
            "the spacing of elements " + std::to_string(k) + " and " + std::to_string(k + 1));
    }
  }
  const double bandMove = std::max(std::fabs(static_cast<double>(rounded.FreqLow) - d.FreqLow),
                                   std::fabs(static_cast<double>(rounded.FreqHigh) - d.FreqHigh));
  // Below half a micrometre nothing a builder measures has moved, and a
  // file in metres with six decimals (an MMANA-GAL file written from a data
  // file, off its thousandths by at most 0.4 um) cannot tell it.
  const double mostMetres = FromInches(ToInches(most, unit), LengthUnit::Metres);
  const bool lengthsMoved = mostMetres >= 0.5e-6;
  const bool bandMoved = bandMove >= 1e-6;
  if (!lengthsMoved && !bandMoved) return std::nullopt;
  std::string text = "rounded to the data file's thousandths of an inch: the largest change ";
  if (lengthsMoved) {
    // One decimal beyond the unit's own, so that the change shows.
    const int decimals = CsvDecimals(unit) + 1;
    text += Fixed(most, decimals) + " " + std::string(UnitName(unit)) + " (" + where + ")";
  } else {
    text += Fixed(bandMove * 1000.0, 3) + " kHz (a band edge)";
  }
  return text;
}

}  // namespace yagi
