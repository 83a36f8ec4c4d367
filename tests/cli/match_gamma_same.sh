#!/usr/bin/env bash
# --match gamma:ROD,SPACING is --gamma ROD,SPACING under another name: every
# report, a refusal with its words and status, and zandril tune's report
# and tuned file, byte for byte, so that scripts written for --gamma read
# the same output from either.
#
#   match_gamma_same.sh SORVATIK EXAMPLES ZANDRIL
set -u
sorvatik=$1
examples=$2
zandril=$3

scratch=$(mktemp -d "${TMPDIR:-/tmp}/match_gamma.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cp "$examples"/*.yag "$scratch"/
cd "$scratch" || exit 1

failed=0
same() {
  local what=$1 rod=$2
  shift 2
  "$@" --gamma "$rod" > gamma.out 2>&1
  local a=$?
  "$@" --match "gamma:$rod" > match.out 2>&1
  local b=$?
  # The gamma's error lines name the option; the rest must be the same.
  sed -i 's/--match: gamma:/--gamma: /' match.out
  if [ "$a" != "$b" ] || ! cmp -s gamma.out match.out; then
    echo "$what: --match gamma: differs from --gamma (status $a, then $b):"
    diff gamma.out match.out | head -10
    failed=1
  fi
  if ! grep -q 'gamma' gamma.out; then
    echo "$what: no gamma match in the output"
    failed=1
  fi
}

same "analyze text" 0.5,3 "$sorvatik" analyze 3el-20m.yag -f 14.0 --model classic
same "analyze mm" 12.7mm,76.2mm "$sorvatik" analyze 3el-20m.yag --model classic --units mm
same "sweep csv" 0.5,3 "$sorvatik" sweep 3el-20m.yag --step 0.05 --format csv --model classic
same "sweep json" 0.5,3 "$sorvatik" sweep 3el-20m.yag --points 3 --format json --model classic
same "refused: the rod touches" 0.5,0.3 "$sorvatik" analyze 3el-20m.yag --model classic

# The tuner through the same match: its report and the file it writes.
for how in gamma match; do
  if [ "$how" = gamma ]; then opt=(--gamma 0.5,3); else opt=(--match gamma:0.5,3); fi
  "$zandril" tune 3el-20m.yag -o "tuned-$how.yag" --model classic --max-swr 1.5 --units mm \
    "${opt[@]}" > "tune-$how.out" 2>&1
  echo "status $?" >> "tune-$how.out"
done
sed -i 's/tuned-match/tuned-gamma/' tune-match.out
if ! cmp -s tune-gamma.out tune-match.out || ! cmp -s tuned-gamma.yag tuned-match.yag; then
  echo "zandril tune: --match gamma: differs from --gamma:"
  diff tune-gamma.out tune-match.out | head -10
  failed=1
fi
if ! grep -q 'through a gamma match' tune-gamma.out; then
  echo "zandril tune: no gamma match in the report"
  failed=1
fi
exit $failed
