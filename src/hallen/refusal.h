// Why a model declined a design: a small value that names what was wrong and
// which element, with the numbers its message needs. The models return it
// instead of text, so that an analysis stays free of allocation and each
// program words a refusal in its own dialog layer (and may map kinds to exit
// statuses). Elements are 1-based, as everywhere in the model.
#pragma once

namespace yagi {

enum class RefusalKind {
  // The analyzer's model: the screen of the design before the equivalence.
  FrequencyNotPositive,        // the frequency is 0 or below, or not a finite number
  NoElements,                  // the design has no element at all
  TooManyElements,             // more elements than the model holds (`limit`)
  NoTubeSegments,              // `element` has no tube segments, or more than a half holds
  SegmentLengthNotPositive,    // a segment of `element` has a length of 0 or below
  SegmentDiameterNotPositive,  // a segment of `element` has a diameter of 0 or below
  TubingTooThick,              // `element`'s tubing has no positive thickness function
  TubingTooThin,               // `element`'s tubing is so thin the thickness function overflows
  ElementTooLong,              // `element`'s segment lengths add up beyond the largest float

  // The analyzer's model: the step counts and the geometry in wavelengths.
  StepsOutOfRange,       // an integration step count outside 2 .. `limit`
  DrivenOutsideDesign,   // driven `element` is not one of the `limit` elements
  SpacingNotPositive,    // `element` to `other` (the next) is not a positive distance
  TubesTouch,            // `element` and the later `other` are no farther apart than the
                         // sum of their largest tube radii: the tubes touch or cross
  HalfWaveElement,       // `element` is within the tolerance of a half wave long
  TooLongForFrequency,   // `element`'s half-length in wavelengths is not finite
  TooShortForFrequency,  // `element`'s half-length is within the tolerance of 0
  NearDeterminantZero,   // `element` is `halfWaves` half wavelengths long, a singular length
  RadiusTooSmall,        // the standard radius vanishes in wavelengths
  AntennaTooLarge,       // the boom overflows, or a spacing vanishes, in wavelengths

  // The analyzer's model: solution and radiation.
  CurrentsNotSolvable,        // a zero or non-finite pivot, or currents that are not numbers
  PatternNotComputable,       // a field, gain or impedance that would not be a finite number
  FeedResistanceNotPositive,  // the feed point takes no power

  // The optimizer's trial model.
  TrialElementCount,       // not 2 .. `limit` elements (the fed one and one to vary)
  TrialSegmentCount,       // `element` has not 1 .. `limit` tube segments
  TrialSegmentNoLength,    // a segment of `element` has a length of 0 or below
  TrialSegmentNoDiameter,  // a segment of `element` has a diameter of 0 or below
  TrialSamePlace,          // `element` and the later `other` are at one place on the boom
  TrialTubingTooThick,     // the standard diameter leaves no positive resonance factor
  TrialFiguresNotFinite,   // a gain or F/B of the design would not be a finite number

  // The full-wave model.
  FullWaveSegmentsOutOfRange,  // segments per half wavelength asked for outside 0 .. `limit`
  FullWaveTubeTooThick,        // tube `other` of `element` is thicker than its segments are
                               // long: the thin-wire kernel does not hold
  FullWaveTooManyUnknowns,     // the segmentation needs more than `limit` currents
  GroundTooClose,              // a tube of `element` would touch or cross the ground
  GroundPermittivityBelowOne,  // a real ground's relative permittivity is below 1 (or not a number)
  GroundConductivityNegative,  // a real ground's conductivity is below 0 (or not a number)
  FullWaveOverBudget,          // one analysis's work area needs `other` MB, more than the
                               // `limit` MB the work budget lends one analysis

  // Any model: the caller's stop came before the analysis was done.
  Stopped,
};

struct Refusal {
  RefusalKind Kind = RefusalKind::FrequencyNotPositive;
  int Element = 0;     // the element named, 0 when none is
  int Other = 0;       // the second element of a pair
  int Limit = 0;       // the bound the design exceeds
  long HalfWaves = 0;  // NearDeterminantZero: the singular full length, in half wavelengths

  friend bool operator==(const Refusal&, const Refusal&) = default;
};

}  // namespace yagi
