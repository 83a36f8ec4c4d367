#include "results/show_results.h"

#include "console/printer.h"
#include "results/result_lines.h"
#include "results/vswr.h"

namespace yagi {

float ShowResults(ControlWriter& screen, const ResultsRouting& routing, std::string_view label,
                  float freqMhz, const GammaMatch& gamma, RadiationTables& r) {
  const bool matched = gamma.GammaLen > 0.0F;
  float vswr = 0.0F;
  if (matched) vswr = GammaVswr(r.FeedR, r.FeedX, freqMhz, gamma);

  const std::string line1 = ResultLine1(freqMhz, r.ForwardGain, r.FrontBack);
  const std::string line2 = ResultLine2(r.FeedR, r.FeedX);
  const std::string line3 = matched ? ResultLine3(vswr) : std::string();

  ControlWriter& out = routing.printer != nullptr ? *routing.printer : screen;
  out.Record(line1);
  out.Record(line2);
  if (routing.printer != nullptr) CountLine(*routing.lineCount, out);
  if (matched) {
    out.Record(line3);
    if (routing.printer != nullptr) {
      CountLine(*routing.lineCount, out);
      CountLine(*routing.lineCount, out);
    }
  }
  if (routing.patternFile != nullptr) {
    WritePatternBlock(*routing.patternFile, label, line1, line2, line3, r.EPlaneDb, r.HPlaneDb);
  }
  return vswr;
}

}  // namespace yagi
