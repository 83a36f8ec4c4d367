// The analyzer model's refusals in words, here and nowhere else: the analysis
// hands back a small value and allocates nothing, and the dialogs print.
#include "results/refusal_text.h"

namespace yagi {

namespace {

// A singular length is a multiple of a half wavelength: one decimal when it
// is not a whole number of wavelengths.
std::string WavelengthsText(long halfWaves) {
  std::string text = std::to_string(halfWaves / 2);
  if (halfWaves % 2 != 0) text += ".5";
  return text;
}

}  // namespace

std::string ElementTag(int i) {
  std::string n = std::to_string(i);
  if (n.size() < 2) n.insert(0, 2 - n.size(), ' ');
  return " EL" + n;
}

std::string RefusalWords(const Refusal& r) {
  const std::string el = ElementTag(r.Element);
  const std::string first = el.substr(1);  // the tag that opens the words
  switch (r.Kind) {
    case RefusalKind::FrequencyNotPositive:
      return "FREQUENCY MUST BE ABOVE 0 MHZ";
    case RefusalKind::NoElements:
      return "NO ELEMENTS TO ANALYSE";
    case RefusalKind::TooManyElements:
      return "MORE THAN " + std::to_string(r.Limit) + " ELEMENTS";
    case RefusalKind::NoTubeSegments:
      return first + " HAS NO TUBE SEGMENTS";
    case RefusalKind::SegmentLengthNotPositive:
      return first + " HAS A SEGMENT OF ZERO OR NEGATIVE LENGTH";
    case RefusalKind::SegmentDiameterNotPositive:
      return first + " HAS A SEGMENT OF ZERO OR NEGATIVE DIAMETER";
    case RefusalKind::TubingTooThick:
      return first + " TUBING TOO THICK FOR THIS FREQUENCY";
    case RefusalKind::TubingTooThin:
      return first + " TUBING TOO THIN FOR THIS FREQUENCY";
    case RefusalKind::ElementTooLong:
      return first + " IS TOO LONG";
    case RefusalKind::StepsOutOfRange:
      return "INTEGRATION STEPS MUST BE 2 TO " + std::to_string(r.Limit);
    case RefusalKind::DrivenOutsideDesign:
      return "DRIVEN ELEMENT MUST BE NUMBERED 1 TO " + std::to_string(r.Limit);
    case RefusalKind::SpacingNotPositive:
      return "SPACING" + el + " TO" + ElementTag(r.Other) + " MUST BE ABOVE 0";
    case RefusalKind::TubesTouch:
      return "TUBES OF" + el + " AND" + ElementTag(r.Other) + " TOUCH OR CROSS";
    case RefusalKind::HalfWaveElement:
      return first + " TOO CLOSE TO HALFWAVE";
    case RefusalKind::TooLongForFrequency:
      return first + " TOO LONG FOR THIS FREQUENCY";
    case RefusalKind::TooShortForFrequency:
      return first + " TOO SHORT FOR THIS FREQUENCY";
    case RefusalKind::NearDeterminantZero:
      return first + " TOO CLOSE TO " + WavelengthsText(r.HalfWaves) + " WAVELENGTHS";
    case RefusalKind::RadiusTooSmall:
      return "TUBING TOO THIN FOR THIS FREQUENCY";
    case RefusalKind::AntennaTooLarge:
      return "ANTENNA TOO LARGE OR SPACINGS TOO SMALL FOR THIS FREQUENCY";
    case RefusalKind::CurrentsNotSolvable:
      return "CURRENTS CANNOT BE SOLVED FOR THIS DESIGN";
    case RefusalKind::PatternNotComputable:
      return "PATTERN CANNOT BE COMPUTED FOR THIS DESIGN";
    case RefusalKind::FeedResistanceNotPositive:
      return "FEED RESISTANCE IS ZERO OR NEGATIVE";
    case RefusalKind::TrialElementCount:
    case RefusalKind::TrialSegmentCount:
    case RefusalKind::TrialSegmentNoLength:
    case RefusalKind::TrialSegmentNoDiameter:
    case RefusalKind::TrialSamePlace:
    case RefusalKind::TrialTubingTooThick:
    case RefusalKind::TrialFiguresNotFinite:
      break;
    case RefusalKind::FullWaveSegmentsOutOfRange:
      return "SEGMENTS PER HALF WAVELENGTH MUST BE 0 TO " + std::to_string(r.Limit);
    case RefusalKind::FullWaveTubeTooThick:
      return first + " TUBE " + std::to_string(r.Other) + " TOO THICK FOR ITS SEGMENTS";
    case RefusalKind::FullWaveTooManyUnknowns:
      return "MORE THAN " + std::to_string(r.Limit) + " SEGMENT CURRENTS NEEDED";
    case RefusalKind::GroundTooClose:
      return first + " WOULD TOUCH THE GROUND AT THIS HEIGHT";
    case RefusalKind::GroundPermittivityBelowOne:
      return "GROUND PERMITTIVITY MUST BE AT LEAST 1";
    case RefusalKind::GroundConductivityNegative:
      return "GROUND CONDUCTIVITY MUST NOT BE NEGATIVE";
    case RefusalKind::FullWaveOverBudget:
      return "ONE ANALYSIS NEEDS " + std::to_string(r.Other) + " MB, MORE THAN THE " +
             std::to_string(r.Limit) + " MB WORK BUDGET";
    case RefusalKind::Stopped:
      return "ANALYSIS STOPPED";
  }
  return {};
}

std::string RefusalRecord(const Refusal& r) {
  const std::string words = RefusalWords(r);
  return words.empty() ? words : " " + words;
}

}  // namespace yagi
