#include "gamma/gamma_designer.h"

#include <string>

#include "console/number_format.h"
#include "gamma/gamma_section.h"

namespace yagi {

namespace {

constexpr const char* kCablePrompt = "     Coaxial Feed Cable Characteristic Impedance, ohms: ";
constexpr const char* kRodPrompt = "     Gamma Rod Diameter, inches: ";
constexpr const char* kSpacingPrompt =
    "     Gamma Rod Spacing, Center to Driven Element Center, inches: ";
constexpr const char* kLargerSpacing = "          Please choose a larger spacing!";
constexpr const char* kStartOver = "          Please start over; choose different parameters.";
constexpr const char* kAnotherPass = " Want to do another pass at Gamma parameters (Y/N): ";
constexpr const char* kCorrectNumber = " Enter correct number, please!  Start again.";

// Where the dialog picks up after an answer or a rejection.
enum class Ask { Cable, Rod, Spacing };

// A number that cannot be read, or the end of the input, at any of the three
// prompts sends the user back to the cable impedance.
void CorrectNumber(Console& console) {
  console.Line(std::string(10, ' '));
  console.Line(kCorrectNumber);
  console.Beep();
}

bool AskReal(Console& console, const char* prompt, float& value) {
  console.Prompt(prompt);
  if (console.ReadReal(value) == ReadStatus::Good) return true;
  CorrectNumber(console);
  return false;
}

void ShowDesign(Console& console, const GammaMatch& gamma) {
  console.Line("     Gamma Length = " + FormatReal(gamma.GammaLen, 7, 3) + " Inches");
  console.Line("     Gamma Capacity = " + FormatReal(gamma.GammaCap, 8, 3) + " pF");
  console.Line("  ");
  console.Line(" ");
  console.Line(" ");
}

}  // namespace

void DesignGammaMatch(Console& console, float freqMhz, float elementDia, float& feedR, float& feedX,
                      GammaMatch& gamma) {
  // Each half of the driven element sees half the feed impedance; every pass
  // works from these same halves.
  const float halfR = feedR / 2.0F;
  const float halfX = feedX / 2.0F;

  // No answer of this dialog can help a feed without resistance (or an
  // element without a diameter): say so once rather than ask in circles.
  if (!FeedAdmitsGammaMatch(freqMhz, elementDia, halfR, halfX)) {
    console.Line(" ");
    console.Line(kStartOver);
    console.Beep();
    console.ShortPause();
    return;
  }

  // Answers go into a copy, so that the record changes only with a complete
  // design.
  GammaMatch work = gamma;
  Ask ask = Ask::Cable;
  for (;;) {
    if (ask == Ask::Cable) {
      console.Line(" ");
      if (!AskReal(console, kCablePrompt, work.CoaxZ0)) continue;
      ask = Ask::Rod;
    }
    if (ask == Ask::Rod) {
      if (!AskReal(console, kRodPrompt, work.RodDia)) {
        ask = Ask::Cable;
        continue;
      }
      ask = Ask::Spacing;
    }
    if (!AskReal(console, kSpacingPrompt, work.RodSpace)) {
      ask = Ask::Cable;
      continue;
    }

    const GammaSection section = DesignGammaSection(
        {freqMhz, elementDia, halfR, halfX, work.CoaxZ0, work.RodDia, work.RodSpace});
    switch (section.Verdict) {
      case GammaVerdict::LargerSpacing:
        console.Line(kLargerSpacing);
        ask = Ask::Spacing;
        continue;
      case GammaVerdict::OtherRod:
        console.Line(kStartOver);
        ask = Ask::Rod;
        continue;
      case GammaVerdict::OtherCable:
      case GammaVerdict::NotMatchable:  // ruled out above; start again all the same
        console.Line(kStartOver);
        ask = Ask::Cable;
        continue;
      case GammaVerdict::Designed:
        break;
    }

    work.StepUp = section.StepUp;
    work.GammaZ0 = section.GammaZ0;
    work.GammaLen = section.GammaLen;
    work.GammaCap = section.GammaCap;
    gamma = work;
    ShowDesign(console, gamma);

    console.Prompt(kAnotherPass);
    char again = 'N';
    console.ReadChar(again);
    if (again != 'Y' && again != 'y') return;
    console.ClearScreen();
    ask = Ask::Cable;
  }
}

}  // namespace yagi
