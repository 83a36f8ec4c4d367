// nec2c's listings of the tests' longest decks, kept in the tree
// (tests/nec/listing_cache/): the 50-element comparisons would otherwise
// spend most of their time in nec2c, whose answer for a given deck never
// changes while nec2c does not. An entry is KEY.nec, the deck, and KEY.out,
// nec2c's listing of it, KEY being the SHA-256 (hex) of nec2c's version line
// ("nec2c 1.3"), a newline and the deck: another deck, or another nec2c, is
// another key and meets no entry.
//
// A deck without an entry is run by nec2c as always (RunNecEngine); with
// YAGI_NEC_CACHE_RECORD=1 in the environment its listing is then stored as
// a new entry. scripts/nec_listing_cache.sh BUILD_DIR makes the cache again.
#pragma once

#include <optional>
#include <string>

#include "nec/nec_output.h"

namespace yagi {

// The first line nec2c -v prints, run from the search path; empty when it
// cannot be run.
std::string NecEngineVersion();

// The key of `deck` run by the nec2c that prints `version`.
std::string NecListingKey(const std::string& version, const std::string& deck);

// The listing stored in `folder` for `deck` and this nec2c, if any.
std::optional<std::string> CachedNecListing(const std::string& folder, const std::string& deck);

// The listing from `folder` when it holds one for `deck`, else nec2c's run
// (stored when YAGI_NEC_CACHE_RECORD=1 and the run is done).
NecRunOutcome RunNecEngineCached(const std::string& deck,
                                 const std::string& folder = YAGI_NEC_LISTING_CACHE);

// A listing with nec2c's timings (FILL, FACTOR, TOTAL RUN TIME) blanked,
// the only lines that differ between two runs of one deck.
std::string WithoutTimings(const std::string& listing);

}  // namespace yagi
