#!/usr/bin/env bash
# Makes tests/nec/listing_cache/ again: nec2c's listings of the decks of the
# longest comparisons with NEC-2 (the 50-element designs, 20 s or more of
# nec2c each under the sanitizers), and of the dipole's, the cheap entry
# that nec_listing_cache_tests runs live against its stored listing. Run it
# when nec2c changes, or the deck writer, or those designs (their tests then
# pass all the same, only slower: a deck not in the cache is run by nec2c).
#
#   scripts/nec_listing_cache.sh BUILD_DIR
#
# BUILD_DIR is a build with the tests (any build type); fullwave_nec_tests is
# built in it first.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: scripts/nec_listing_cache.sh BUILD_DIR}
cache=tests/nec/listing_cache
cmake --build "$build" --target fullwave_nec_tests
rm -f "$cache"/*.nec "$cache"/*.out
YAGI_NEC_CACHE_RECORD=1 "$build/tests/fullwave/fullwave_nec_tests" \
  --gtest_filter='Designs/AgainstNec.FiguresAndPatternsAgree/50el_70cm:Designs/AgainstNec.FiguresAndPatternsAgree/long_50el:Designs/AgainstNec.FiguresAndPatternsAgree/dipole'
echo "$(nec2c -v): $(find "$cache" -name '*.out' | wc -l) listings, $(du -sh "$cache" | cut -f1) in $cache"
