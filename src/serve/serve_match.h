// The page's matching network: match= read as the command line reads
// --match, designed on the served design where the command line designs it
// (the first frequency of an analysis, the band centre of a sweep). MHz,
// ohms.
#pragma once

#include <optional>
#include <variant>

#include "exchange/length_units.h"
#include "serve/serve_query.h"
#include "serve/serve_session.h"
#include "study/figures.h"

namespace yagi::serving {

// No match= (or an empty one, or "none"): no network. A text that is no
// network is a BadQuery naming match; a network the feed admits none of,
// the 422 reply in the command line's words.
std::variant<std::optional<StudyMatch>, ServeReply> MatchAsked(const ServeQuery& query,
                                                               const YagiDesign& d, float atMhz,
                                                               float z0, const ModelChoice& model,
                                                               const StudyWork& work,
                                                               LengthUnit unit);

}  // namespace yagi::serving
