#!/usr/bin/env bash
# The tuned file end to end: the same inputs give the same bytes run after
# run and whatever --jobs is; -o never replaces a file without --force (the
# file is left byte for byte), and does with it; the tuned file loads in the
# analyzer (a command and the interactive load) and in the optimizer's dialog.
#
#   tune_files_test.sh ZANDRIL SORVATIK EXAMPLES FIXTURES
set -u
zandril=$1
sorvatik=$2
examples=$3
fixtures=$4

scratch=$(mktemp -d "${TMPDIR:-/tmp}/tune-files.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cp "$examples"/*.yag "$fixtures"/long-tips.yag "$fixtures"/wide.yag "$scratch"/
cd "$scratch" || exit 1

failed=0
fail() { echo "FAIL: $*"; failed=1; }

tune() { "$zandril" tune 8el-2m.yag --vary both --max-evals 120 "$@" > /dev/null 2> tune.err; }

# Determinism.
tune -o one.yag --jobs 1 || fail "--jobs 1 exit $?: $(cat tune.err)"
tune -o eight.yag --jobs 8 || fail "--jobs 8 exit $?: $(cat tune.err)"
tune -o again.yag --jobs 8 || fail "second --jobs 8 exit $?: $(cat tune.err)"
cmp -s one.yag eight.yag || fail "--jobs 1 and --jobs 8 wrote different files"
cmp -s eight.yag again.yag || fail "two runs wrote different files"
cmp -s one.yag 8el-2m.yag && fail "the tuned file is the design unchanged"
# A different seed starts elsewhere: the run is seeded, not fixed.
tune -o seeded.yag --jobs 8 --seed 5 || fail "--seed 5 exit $?"
[ -s seeded.yag ] || fail "--seed 5 wrote nothing"

# The band tuned for goes into the file, as the optimizer's save writes it.
tune -o band.yag --band 144.5 145.5 || fail "--band: exit $?: $(cat tune.err)"
grep -q "^ FreqLow = 144.500"$'\r'"\$" band.yag || fail "the low band edge is not --band's"
grep -q "^ FreqHigh = 145.500"$'\r'"\$" band.yag || fail "the high band edge is not --band's"

# No file replaced without --force; none left behind beside it.
cp 5el-10m.yag kept.yag
"$zandril" tune 3el-20m.yag -o kept.yag --max-evals 50 > out.txt 2> err.txt
status=$?
[ "$status" = 2 ] || fail "-o onto an existing file: exit $status, expected 2"
cmp -s kept.yag 5el-10m.yag || fail "-o without --force changed the existing file"
[ -s out.txt ] && fail "a refused -o still wrote a report"
grep -q -- "--force" err.txt || fail "the refusal does not name --force: $(cat err.txt)"
"$zandril" tune 3el-20m.yag -o kept.yag --max-evals 50 --force > /dev/null 2> err.txt ||
  fail "--force: exit $?: $(cat err.txt)"
cmp -s kept.yag 5el-10m.yag && fail "--force left the old file"
head -1 kept.yag | grep -q "3 EL 20 M" || fail "--force did not write the tuned design"
leftovers=$(ls -A | grep -c '^\.zandril-')
[ "$leftovers" = 0 ] || fail "temporary files left behind: $(ls -A)"

# Tips of 900 inches may grow by half, but the file holds lengths up to
# 999.999 inches: the run stays inside, and its file loads again.
for vary in tips both; do
  "$zandril" tune long-tips.yag -o "tuned-long-$vary.yag" --vary "$vary" --elements 1,3 \
    --max-evals 300 > long.txt 2> long.err
  status=$?
  { [ "$status" = 0 ] || [ "$status" = 6 ]; } || fail "long tips, --vary $vary: exit $status: $(cat long.err)"
  grep -q '\*' "tuned-long-$vary.yag" && fail "long tips, --vary $vary: a field of asterisks in the file"
  "$sorvatik" analyze "tuned-long-$vary.yag" > /dev/null 2> analyze.err ||
    fail "long tips, --vary $vary: the tuned file does not load: $(cat analyze.err)"
done
# A tip already at the most the field holds may only shrink, and says why.
sed 's/^ 900\.000\r$/ 999.999\r/' long-tips.yag > at-limit.yag
grep -q '^ 999.999'$'\r''$' at-limit.yag || fail "at-limit.yag has no tip of 999.999 inches"
"$zandril" tune at-limit.yag -o at-limit-tuned.yag --elements 1 --max-evals 100 > limit.txt 2> limit.err
grep -q "At a bound from the start: element 1 tip at 999.999 in: the data file holds lengths up to 999.999 inches; it may only shrink" limit.txt ||
  fail "the tip at the field's limit is not named: $(grep -i bound limit.txt) $(cat limit.err)"
"$sorvatik" analyze at-limit-tuned.yag > /dev/null 2>&1 || fail "at-limit-tuned.yag does not load"

# Four runs racing for one -o without --force: all pass the check before
# the work (each writes its report), one writes the file, the others end
# with the status of a file that exists (2), not of a failed write (1).
statuses=""
for i in 1 2 3 4; do
  "$zandril" tune 8el-2m.yag -o raced.yag --vary both --max-evals 200 --jobs 2 \
    > "race$i.out" 2> "race$i.err" &
done
for job in $(jobs -p); do
  wait "$job"
  statuses="$statuses $?"
done
won=0
lost=0
for i in 1 2 3 4; do
  if [ ! -s "race$i.err" ]; then
    won=$((won + 1))
  elif grep -q "raced.yag: the file exists; --force replaces it" "race$i.err"; then
    lost=$((lost + 1))
  fi
  [ -s "race$i.out" ] || fail "race $i printed no report: the race was not run to the write"
done
[ "$(echo $statuses | tr ' ' '\n' | sort | tr '\n' ' ')" = "0 2 2 2 " ] ||
  fail "four runs at one -o: statuses$statuses, expected one 0 and three 2"
[ "$won" = 1 ] && [ "$lost" = 3 ] || fail "four runs at one -o: $won won, $lost told the file exists"
"$sorvatik" analyze raced.yag > /dev/null 2>&1 || fail "the winner's raced.yag does not load"
leftovers=$(ls -A | grep -c '^\.zandril-')
[ "$leftovers" = 0 ] || fail "temporary files left behind by the race: $(ls -A)"

# Without --max-swr the bare SWR ends no worse than the start's worst (the
# wide-spaced 20 m beam of uniform tubes rises to 4.4 at its high edge,
# above the floor of 2), and the report shows the ceiling's origin;
# --max-swr none lifts it. (Its F/B, 11 dB at the low edge, asks for no
# more than 10 dB here, which the run keeps.)
"$zandril" tune wide.yag -o swr.yag --min-fb 10 --format json > swr.json 2> tune.err ||
  fail "tune of wide.yag: exit $?: $(cat tune.err)"
python3 - swr.json <<'PY' || fail "the SWR rose above the start's worst"
import json, sys
r = json.load(open(sys.argv[1]))
worst = max(p["swr"] for p in r["before"]["points"])
after = max(p["swr"] for p in r["after"]["points"])
assert r["goal"]["max_swr_from"] == "start", r["goal"]
assert worst > 2.0 and after <= worst, (worst, after)
PY
"$zandril" tune wide.yag -o swr-none.yag --min-fb 10 --max-swr none --format json > none.json 2> tune.err ||
  fail "tune --max-swr none: exit $?: $(cat tune.err)"
python3 -c 'import json,sys; g=json.load(open(sys.argv[1]))["goal"]; sys.exit(0 if g["max_swr"] is None else 1)' none.json ||
  fail "--max-swr none kept a ceiling"

# The tuned file loads in the analyzer, as a command and interactively.
"$sorvatik" analyze one.yag > analyze.txt 2>&1 || fail "sorvatik analyze: exit $?: $(cat analyze.txt)"
grep -q "8 EL 2 M BEAM" analyze.txt || fail "sorvatik analyze shows no design"
printf '2\n\n1\n6\n' | "$sorvatik" one.yag > analyzer.txt 2>&1 ||
  fail "interactive sorvatik: exit $?"
grep -q "For.Gain" analyzer.txt || fail "the interactive analyzer shows no results of one.yag"

# And in the optimizer's dialog: its band questions and a table of steps.
printf 'one.yag\n144\n146\nL\n3\n5\nQ\n' | "$zandril" > optimizer.txt 2>&1 || fail "zandril: exit $?"
grep -q "Overall boom length" optimizer.txt || fail "the optimizer made no table of one.yag"
grep -qi "cannot" optimizer.txt && fail "the optimizer refused one.yag: $(grep -i cannot optimizer.txt)"

exit $failed
