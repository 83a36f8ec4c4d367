// The design as the browser page and scripts see it: JSON with the file,
// label, fed element, band and, per element, the spacing to the next element
// and each tube's diameter and length (inches, MHz). Reading it back checks
// the shape and every value against what the data file can hold, so that a
// design taken from JSON can always be saved and read again. JSON text is
// UTF-8 and a label the file holds may be any bytes (Latin-1, CP437): such a
// label is shown in `label` and carried as it is in `label_bytes` (its bytes
// in hex), which decides when it is sent back.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <variant>

#include "design/yagi_design.h"
#include "exchange/import_error.h"

namespace yagi {

// Why a JSON design was not taken: 400 for text that is not JSON or not of
// the design's shape, 422 for a value the data file cannot hold. `Field`
// names the value as a path into the JSON ("elements[2].tubes[0].len_in"),
// empty when the fault is the whole body.
struct DesignJsonError {
  int Status = 400;
  std::string Error;
  std::string Field;
};

// A design held at its own file's precision (ImportPrecision::OwnFile: a
// CSV table in millimetres, say) says so in "precision": "own", and its
// lengths are the held values to the last bit instead of the data file's
// three decimals.
nlohmann::ordered_json DesignToJson(const YagiDesign& d, const std::string& fileName,
                                    ImportPrecision precision = ImportPrecision::DataFile);

// The design of `text`. Values are kept as the file holds them (rounded to
// its decimals), so that what is analysed is what Save writes; with
// "precision": "own" as the lengths come, for a design saved to its own
// file.
std::variant<YagiDesign, DesignJsonError> DesignFromJson(const std::string& text);

// What each field of the design may hold, for the page to show at its cells
// before anything is typed: per kind ("dia_in", "len_in", "spacing_in",
// "low_mhz", "high_mhz") the smallest and largest value and the words the
// refusal uses; the label's bytes, the elements and the tubes an element has.
nlohmann::ordered_json FieldLimitsJson();

}  // namespace yagi
