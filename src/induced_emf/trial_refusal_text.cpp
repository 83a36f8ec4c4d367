/*
 * Chooses the sentence for a refused optimizer design by switching on the refusal's kind. The
 * numbers in it come straight from the record's Element, Other and Limit, so whoever fills the
 * record must set the ones its kind uses. Kinds without a sentence here break out of the switch to
 * an empty result, which the caller has to test before using the text.
 */
#include "induced_emf/trial_refusal_text.h"

namespace yagi {

std::optional<std::string> TrialRefusalWords(const Refusal& r) {
  // Built before the switch because three of the cases begin with it; the remaining kinds ignore
  // it.
  const std::string el = "Element " + std::to_string(r.Element);
  switch (r.Kind) {
    case RefusalKind::TrialElementCount:
      // Limit is the largest count allowed, not the count that was refused: a Limit of 10 reads "2
      // to 10 elements".
      return "A design for the optimizer has 2 to " + std::to_string(r.Limit) + " elements";
    case RefusalKind::TrialSegmentCount:
      return el + " needs 1 to " + std::to_string(r.Limit) + " tube segments";
    case RefusalKind::TrialSegmentNoLength:
      return el + " has a tube segment of no length";
    case RefusalKind::TrialSegmentNoDiameter:
      return el + " has a tube segment of no diameter";
    case RefusalKind::TrialSamePlace:
      return "Elements " + std::to_string(r.Element) + " and " + std::to_string(r.Other) +
             " are at the same place on the boom";
    case RefusalKind::TrialTubingTooThick:
      return "The tubing is too thick for the model at this frequency";
    case RefusalKind::TubesTouch:
      return "The tubes of elements " + std::to_string(r.Element) + " and " +
             std::to_string(r.Other) + " touch or pass through each other";
    case RefusalKind::TrialFiguresNotFinite:
      return "The gain or F/B would not be a finite number";
    // The equivalence's screen is the analyzer's, and so are its words.
    case RefusalKind::FrequencyNotPositive:
    // The kinds without words are listed rather than left to a default label, so a compiler that
    // checks switches over enums can point out a kind added later.
    case RefusalKind::NoElements:
    case RefusalKind::TooManyElements:
    case RefusalKind::NoTubeSegments:
    case RefusalKind::SegmentLengthNotPositive:
    case RefusalKind::SegmentDiameterNotPositive:
    case RefusalKind::TubingTooThick:
    case RefusalKind::TubingTooThin:
    case RefusalKind::ElementTooLong:
    case RefusalKind::StepsOutOfRange:
    case RefusalKind::DrivenOutsideDesign:
    case RefusalKind::SpacingNotPositive:
    case RefusalKind::HalfWaveElement:
    case RefusalKind::TooLongForFrequency:
    case RefusalKind::TooShortForFrequency:
    case RefusalKind::NearDeterminantZero:
    case RefusalKind::RadiusTooSmall:
    case RefusalKind::AntennaTooLarge:
    case RefusalKind::CurrentsNotSolvable:
    case RefusalKind::PatternNotComputable:
    case RefusalKind::FeedResistanceNotPositive:
    // The full-wave model's: worded with the analyzer's records.
    case RefusalKind::FullWaveSegmentsOutOfRange:
    case RefusalKind::FullWaveTubeTooThick:
    case RefusalKind::FullWaveTooManyUnknowns:
    case RefusalKind::GroundTooClose:
    case RefusalKind::GroundPermittivityBelowOne:
    case RefusalKind::GroundConductivityNegative:
    case RefusalKind::FullWaveOverBudget:
    case RefusalKind::Stopped:
      break;
  }
  return std::nullopt;
}

}  // namespace yagi
