#!/usr/bin/env bash
# A deck of SY symbols and the same deck with its numbers written out must
# import as the same design file, byte for byte, and say so the same way.
#
#   nec_symbols_same.sh SORVATIK FIXTURES
set -u
sorvatik=$1
fixtures=$2

scratch=$(mktemp -d "${TMPDIR:-/tmp}/nec_symbols.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1

failed=0
for deck in 3el-symbols 3el-expanded; do
  if ! "$sorvatik" import "$fixtures/$deck.nec" -o "$deck.yag" > "$deck.out" 2> "$deck.err"; then
    echo "$deck.nec did not import: $(cat "$deck.err")"
    failed=1
  fi
done
[ "$failed" = 0 ] || exit 1
if ! cmp -s 3el-symbols.yag 3el-expanded.yag; then
  echo "the deck of symbols imports as another design than the deck written out:"
  diff 3el-expanded.yag 3el-symbols.yag | head -20
  failed=1
fi
# The done line names the file written, which differs; the rest must not.
sed 's/3el-[a-z]*\.yag/FILE/' 3el-symbols.out > symbols.said
sed 's/3el-[a-z]*\.yag/FILE/' 3el-expanded.out > expanded.said
if ! cmp -s symbols.said expanded.said; then
  echo "the import says another thing of the deck of symbols:"
  diff expanded.said symbols.said
  failed=1
fi
# Something to compare: the three elements the decks hold.
if ! grep -q '3 elements' 3el-expanded.out; then
  echo "the import does not say 3 elements: $(cat 3el-expanded.out)"
  failed=1
fi
exit "$failed"
