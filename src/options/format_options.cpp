#include "options/format_options.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "reports/length_text.h"

namespace yagi {

namespace {

// "a, b and c".
std::string Joined(const std::vector<std::string>& items, std::string_view last) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += i + 1 == items.size() ? last : std::string_view(", ");
    text += items[i];
  }
  return text;
}

}  // namespace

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
      if (!FormatDoes(f, use) || f.FileUnit != unit) continue;
      nouns.push_back(std::string(f.Noun) + "s");
      alone = std::string(f.Article) + " " + std::string(f.Noun);
    }
    const std::string in = " in " + std::string(UnitWords(unit));
    clauses.push_back(nouns.size() == 1 ? alone + " is" + in
                                        : Joined(nouns, " and ") + " are" + in);
  }
  std::string text = Joined(clauses, "; ");
  if (!chosen.empty()) {
    text += "; only " + Joined(chosen, " or ") +
            (use == FormatUse::Read ? " is read" : " is written") + " in a unit of its choice";
  }
  return text;
}

}  // namespace yagi
