#!/usr/bin/env bash
# Two analyzers plotting the same pattern in one folder at the same time, each
# many times over: every plot must be announced as saved (no false failure),
# the pictures left must be whole (byte for byte those of an analyzer that
# plotted alone), and nothing but the pictures may be left beside the design.
#
#   two_plotters.sh PROGRAM EXAMPLES [ROUNDS]
set -u
program=$1
examples=$2
rounds=${3:-12}

scratch=$(mktemp -d "${TMPDIR:-/tmp}/two_plotters.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/alone" "$scratch/shared"
cp "$examples/3el-20m.yag" "$scratch/alone/"
cp "$examples/3el-20m.yag" "$scratch/shared/"

# Load the design, open the results, then plot the polar pattern ROUNDS times.
{
  printf '1\nd\n3el-20m.yag\n2\n'
  for _ in $(seq "$rounds"); do printf '4\n2\n\n'; done
  printf '1\n6\n'
} >"$scratch/input"

( cd "$scratch/alone" && timeout 120 "$program" <"$scratch/input" >"$scratch/alone.out" 2>&1 )
( cd "$scratch/shared" && exec timeout 300 "$program" <"$scratch/input" >"$scratch/first.out" 2>&1 ) &
first=$!
( cd "$scratch/shared" && exec timeout 300 "$program" <"$scratch/input" >"$scratch/second.out" 2>&1 ) &
second=$!
wait $first; rc1=$?
wait $second; rc2=$?

failed=0
if [ $rc1 -ne 0 ] || [ $rc2 -ne 0 ]; then echo "exit statuses $rc1 and $rc2 (expected 0)"; failed=1; fi
for run in alone first second; do
  saved=$(grep -ao 'Plot saved in ' "$scratch/$run.out" | wc -l)
  if [ "$saved" -ne $((2 * rounds)) ]; then
    echo "$run: $saved pictures announced as saved, expected $((2 * rounds)):"
    grep -a 'Could not' "$scratch/$run.out" | head -5
    failed=1
  fi
done
for picture in 3el-20m-polar-14.174MHz.png 3el-20m-polar-14.174MHz.svg; do
  if ! cmp -s "$scratch/alone/$picture" "$scratch/shared/$picture"; then
    echo "$picture in the shared folder is not the whole picture"
    failed=1
  fi
done
left=$(cd "$scratch/shared" && ls -A | sort | tr '\n' ' ')
if [ "$left" != "3el-20m-polar-14.174MHz.png 3el-20m-polar-14.174MHz.svg 3el-20m.yag " ]; then
  echo "the shared folder holds: $left"
  failed=1
fi
exit $failed
