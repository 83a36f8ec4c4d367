#!/usr/bin/env bash
# Designs out and back in through the real program, in every format it
# imports, as its own help lists them (the format table of
# exchange/design_formats.h, so that a format added there is taken on this
# trip too): every sample design (and the metric sample table, imported
# first) is written in each format sorvatik export writes, in each unit for
# a format that holds none of its own, and for the NEC-2 deck, which export
# does not write, by `sorvatik nec` over its band edges (--from, --to and one
# --step, so that the deck's FR cards carry the band); `sorvatik import` of
# each must write the design file again byte for byte: the same design to
# the file's three decimals, the same label, band and driven element.
#
#   exchange_round_trip.sh SORVATIK EXAMPLES
set -u
sorvatik=$1
examples=$2

scratch=$(mktemp -d "${TMPDIR:-/tmp}/round_trip.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cp "$examples"/*.yag "$scratch"/
cd "$scratch" || exit 1

failed=0
fail() {
  echo "$*"
  failed=1
}

# The metric table comes in first and then makes the trip like the others.
if ! "$sorvatik" import "$examples/7el-2m-dk7zb.csv" -o dk7zb.yag > /dev/null; then
  fail "the sample table did not import"
fi

# Field 3 of a record line " FreqLow = 14.000", without the CR of the file's line end.
record() { tr -d '\r' < "$1" | awk -v key="$2" '$1 == key { print $3 }'; }

# The design imported from `from` (with the import's further options) must
# be `design` again, byte for byte.
back() {
  local design=$1 how=$2 from=$3
  shift 3
  rm -f back.yag
  if ! "$sorvatik" import "$from" -o back.yag "$@" > import.out 2> import.err; then
    fail "$design, $how: import failed: $(cat import.err)"
  elif ! cmp -s back.yag "$design"; then
    fail "$design, $how: the imported design differs:"
    diff "$design" back.yag | head -10
  fi
}

# The formats as the help lists them: "file FILE.nec|FILE.csv|FILE.maa" for
# import, "--format FORMAT  csv or maa (default ...)" for export.
read -r -a imported <<< "$("$sorvatik" import --help |
  awk '$1 == "file" { gsub(/FILE\./, "", $2); gsub(/\|/, " ", $2); print $2 }')"
read -r -a exported <<< "$("$sorvatik" export --help |
  awk '$1 == "--format" { sub(/ *\(.*/, ""); sub(/^ *--format FORMAT */, ""); gsub(/,|or/, " "); print }')"
if [ "${#imported[@]}" -lt 3 ] || [ "${#exported[@]}" -lt 2 ]; then
  fail "the help lists ${#imported[@]} formats to import (${imported[*]}) and ${#exported[@]} to export (${exported[*]})"
fi
exports() { [[ " ${exported[*]} " == *" $1 "* ]]; }

designs=0
trips=0
for design in *.yag; do
  [ "$design" = back.yag ] && continue
  designs=$((designs + 1))
  for format in "${imported[@]}"; do
    rm -f "design.$format"
    if exports "$format"; then
      # A format of its own unit refuses --units (status 2): written once.
      if "$sorvatik" export "$design" --format "$format" --units in >/dev/null 2>units.err; then
        units=(in mm cm m)
      elif grep -q -- '--units:' units.err; then
        units=("")
      else
        fail "$design: export --format $format failed: $(cat units.err)"
        continue
      fi
      for unit in "${units[@]}"; do
        rm -f "design.$format"
        if "$sorvatik" export "$design" --format "$format" ${unit:+--units "$unit"} \
          -o "design.$format"; then
          back "$design" "$format${unit:+ in $unit}" "design.$format"
          trips=$((trips + 1))
        else
          fail "$design: export --format $format ${unit:+--units $unit} failed"
        fi
      done
    elif [ "$format" = nec ]; then
      low=$(record "$design" FreqLow)
      high=$(record "$design" FreqHigh)
      step=$(awk -v a="$low" -v b="$high" 'BEGIN { printf "%.3f", b - a }')
      if "$sorvatik" nec "$design" --from "$low" --to "$high" --step "$step" -o design.nec; then
        back "$design" "NEC-2 deck from $low to $high MHz" design.nec
        trips=$((trips + 1))
      else
        fail "$design: nec --from $low --to $high --step $step failed"
      fi
    else
      fail "$format: imported but neither exported nor written by another command; give this test its writer"
    fi
  done
done

# Five sample designs and the imported table: a glob that found nothing
# would pass every check above.
if [ "$designs" -ne 6 ]; then fail "$designs designs made the trip, not 6"; fi
# Each: four CSV tables, an MMANA-GAL file and a deck.
if [ "$trips" -lt 36 ]; then fail "$trips trips made, not 36 or more"; fi
exit $failed
