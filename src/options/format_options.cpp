/*
 * Words the refusal from the format table in two passes: the first gathers the distinct file units
 * and the formats that have none, the second builds one clause per unit from the formats sharing
 * it.
 */
#include "options/format_options.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "numbers/listed_text.h"
#include "reports/length_text.h"

namespace yagi {

std::string FormatUnitsRefusal(FormatUse use) {
  std::vector<LengthUnit> units;
  std::vector<std::string> chosen;
  for (const DesignFormatInfo& f : DesignFormats()) {
    if (!FormatDoes(f, use)) continue;
    if (!f.FileUnit) {
      chosen.push_back(std::string(f.Article) + " " + std::string(f.Noun));
    } else if (std::find(units.begin(), units.end(), *f.FileUnit) == units.end()) {
      units.push_back(*f.FileUnit);
    }
  }
  std::vector<std::string> clauses;
  for (LengthUnit unit : units) {
    std::vector<std::string> nouns;
    std::string alone;
    for (const DesignFormatInfo& f : DesignFormats()) {
      // An empty FileUnit compares unequal to every unit, so formats without one drop out here.
      if (!FormatDoes(f, use) || f.FileUnit != unit) continue;
      nouns.push_back(std::string(f.Noun) + "s");
      alone = std::string(f.Article) + " " + std::string(f.Noun);
    }
    const std::string in = " in " + std::string(UnitWords(unit));
    // A single format keeps its article and the singular verb; several are listed as plurals.
    clauses.push_back(nouns.size() == 1 ? alone + " is" + in
                                        : Listed(nouns, " and ") + " are" + in);
  }
  std::string text = Listed(clauses, "; ");
  if (!chosen.empty()) {
    text += "; only " + Listed(chosen, " or ") +
            (use == FormatUse::Read ? " is read" : " is written") + " in a unit of its choice";
  }
  return text;
}

}  // namespace yagi
