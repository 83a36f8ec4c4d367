#!/usr/bin/env bash
# Both programs end to end on what every command shares: one table of exit
# statuses, a standard output that cannot be written (status 1 and one line
# saying so, for every command), --version with every command, and a label
# of terminal controls that reaches no output as control bytes.
#
#   programs_test.sh SORVATIK ZANDRIL EXAMPLES FIXTURES
set -u
sorvatik=$1
zandril=$2
examples=$3
fixtures=$4

scratch=$(mktemp -d "${TMPDIR:-/tmp}/programs.XXXXXX")
trap 'chmod -R u+w "$scratch"; rm -rf "$scratch"' EXIT
cp "$examples"/*.yag "$scratch"/
for f in crafted-label.yag c1-label.yag big.yag notnum.yag dipole.yag; do
  cp "$fixtures/$f" "$scratch"/
done
cd "$scratch" || exit 1
mkdir nowhere-to-run  # a PATH without nec2c
echo 'not a deck' > taken.nec
passed=0
failed=0
# The program a case names in its first column.
binary_of() { if [ "$1" = zandril ]; then echo "$zandril"; else echo "$sorvatik"; fi; }
ok() { passed=$((passed + 1)); }
fail() { echo "FAIL: $*"; failed=$((failed + 1)); }

# ---- the table of exit statuses ---------------------------------------------
# status | program | arguments... (run with no standard input)
while IFS='|' read -r want program args; do
  [ -z "$want" ] && continue
  want=$(echo "$want" | tr -d ' ')
  program=$(echo "$program" | tr -d ' ')
  read -r -a argv <<< "$args"
  bin=$(binary_of "$program")
  if [ "${argv[0]:-}" = "PATH=nowhere-to-run" ]; then
    PATH=$scratch/nowhere-to-run "$bin" "${argv[@]:1}" < /dev/null > out.txt 2> err.txt
  else
    "$bin" "${argv[@]}" < /dev/null > out.txt 2> err.txt
  fi
  rc=$?
  lines=$(wc -l < err.txt)
  if [ "$rc" != "$want" ]; then
    fail "$program $args: status $rc, not $want: $(head -c 300 err.txt)"
  elif [ "$want" != 0 ] && [ "$lines" -lt 1 ]; then
    fail "$program $args: status $rc without a line on standard error"
  else
    ok
  fi
done <<'CASES'
0 | sorvatik | analyze 3el-20m.yag
0 | sorvatik | nec 3el-20m.yag
1 | sorvatik | sweep 3el-20m.yag --plot no-such-folder/sweep.png
1 | sorvatik | pattern 3el-20m.yag --plot no-such-folder/pattern.svg
2 | sorvatik | analyze 3el-20m.yag --bogus
2 | sorvatik | sweep 3el-20m.yag --points 1
2 | sorvatik | nec 3el-20m.yag -o taken.nec
2 | sorvatik | serve
3 | sorvatik | analyze nosuch.yag
3 | sorvatik | analyze notnum.yag
3 | sorvatik | nec nosuch.yag --compare
3 | sorvatik | serve nosuch.yag --no-browser
3 | sorvatik | nosuch.yag
4 | sorvatik | analyze 3el-20m.yag -f -1
4 | sorvatik | pattern 3el-20m.yag -f 0
4 | sorvatik | analyze 3el-20m.yag --gamma 0.5,0.3
5 | sorvatik | PATH=nowhere-to-run nec 3el-20m.yag --compare
0 | zandril | tune 3el-20m.yag -o tuned.yag --max-evals 30
2 | zandril | tune 3el-20m.yag -o tuned.yag
2 | zandril | tune 3el-20m.yag
2 | zandril | tune 3el-20m.yag -o x.yag --elements 1,9
3 | zandril | tune nosuch.yag -o x.yag
3 | zandril | nosuch.yag
4 | zandril | tune big.yag -o big-tuned.yag
4 | zandril | big.yag
4 | zandril | tune dipole.yag -o x.yag
6 | zandril | tune 3el-20m.yag -o missed.yag --min-fb 60 --max-evals 20
CASES
[ -f big-tuned.yag ] && fail "a refused design was written"
grep -q "2 to 35 elements" < <("$zandril" tune big.yag -o big2.yag 2>&1) ||
  fail "the optimizer's limit is not named"

# ---- --version with every command ---------------------------------------------
for cmd in "" analyze sweep pattern nec serve; do
  out=$("$sorvatik" $cmd --version 2>&1)
  [ "$out" = "sorvatik 2.02" ] && ok || fail "sorvatik $cmd --version said: $out"
done
for cmd in "" tune; do
  out=$("$zandril" $cmd --version 2>&1)
  [ "$out" = "zandril 2.02" ] && ok || fail "zandril $cmd --version said: $out"
done

# ---- standard output that cannot be written ----------------------------------------
while IFS='|' read -r program args; do
  [ -z "$program" ] && continue
  program=$(echo "$program" | tr -d ' ')
  read -r -a argv <<< "$args"
  bin=$(binary_of "$program")
  rm -f full.yag
  "$bin" "${argv[@]}" < /dev/null > /dev/full 2> err.txt
  rc=$?
  if [ "$rc" != 1 ]; then
    fail "$program $args > /dev/full: status $rc, not 1"
  elif [ "$(wc -l < err.txt)" != 1 ] ||
    ! grep -q "cannot write standard output: No space left on device" err.txt; then
    fail "$program $args > /dev/full: $(cat err.txt)"
  else
    ok
  fi
done <<'CASES'
sorvatik | analyze 3el-20m.yag
sorvatik | sweep 3el-20m.yag
sorvatik | pattern 3el-20m.yag
sorvatik | nec 3el-20m.yag
sorvatik | nec 3el-20m.yag --compare
sorvatik | --help
zandril | tune 3el-20m.yag -o full.yag --max-evals 30
CASES

# ---- a label of terminal controls, through every command ------------------------------
# No output may carry a control byte but the line feed: not the escapes,
# the bell, the NUL, DEL, the tab or the carriage return of the label. JSON
# keeps the label as the file holds it, C0 escaped as JSON escapes it and
# DEL as it is (a character JSON takes as it stands), for a page or a script
# that writes the label back.
controls() {
  if [ "${json:-0}" = 1 ]; then
    LC_ALL=C grep -c $'[\x01-\x09\x0b-\x1f]' "$1"
  else
    LC_ALL=C grep -c $'[\x01-\x09\x0b-\x1f\x7f]' "$1"
  fi
}
while IFS='|' read -r program args; do
  [ -z "$program" ] && continue
  program=$(echo "$program" | tr -d ' ')
  read -r -a argv <<< "$args"
  bin=$(binary_of "$program")
  rm -f tuned-label.yag
  json=0
  [[ "$args" == *"--format json"* ]] && json=1
  "$bin" "${argv[@]}" < /dev/null > out.txt 2> err.txt
  rc=$?
  if [ "$rc" != 0 ] && [ "$rc" != 6 ]; then
    fail "$program $args: status $rc: $(head -c 300 err.txt)"
  elif [ "$(controls out.txt)" != 0 ] || [ "$(controls err.txt)" != 0 ] ||
    ! tr -d '\000' < out.txt | cmp -s - out.txt; then
    fail "$program $args: a control byte reached the output: $(cat -v out.txt | head -3)"
  else
    ok
  fi
done <<'CASES'
sorvatik | analyze crafted-label.yag
sorvatik | analyze crafted-label.yag --format json
sorvatik | sweep crafted-label.yag --points 3
sorvatik | pattern crafted-label.yag
sorvatik | pattern crafted-label.yag --format json
sorvatik | nec crafted-label.yag
sorvatik | nec crafted-label.yag --compare
sorvatik | nec crafted-label.yag --compare --format json
zandril | tune crafted-label.yag -o tuned-label.yag --max-evals 30
zandril | tune crafted-label.yag -o tuned-label2.yag --max-evals 30 --format json
CASES
json=0
"$sorvatik" sweep crafted-label.yag --points 3 --plot label.svg > /dev/null 2>&1 ||
  fail "the sweep chart of the crafted label was not drawn"
[ "$(controls label.svg)" = 0 ] && ok || fail "a control byte reached the sweep chart"

# ---- usage errors before any work, in words that say what is wrong ----------
# status | program | text the error holds | arguments (nothing on standard output)
mkfifo a.fifo
echo kept > ro-out.yag
chmod 444 ro-out.yag
while IFS='|' read -r want program text args; do
  [ -z "$want" ] && continue
  want=$(echo "$want" | tr -d ' ')
  program=$(echo "$program" | tr -d ' ')
  text=$(echo "$text" | sed 's/^ *//; s/ *$//')
  read -r -a argv <<< "$args"
  bin=$(binary_of "$program")
  rm -f .png .svg usage-out.yag
  "$bin" "${argv[@]}" < /dev/null > out.txt 2> err.txt
  rc=$?
  if [ "$rc" != "$want" ] || ! grep -qF -- "$text" err.txt || [ -s out.txt ] ||
    [ -e .png ] || [ -e usage-out.yag ]; then
    fail "$program $args: status $rc, error $(head -c 300 err.txt), $(wc -c < out.txt) bytes out"
  else
    ok
  fi
done <<'CASES'
2 | sorvatik | --plot: ".png" is only an extension | sweep 3el-20m.yag --plot .png
2 | sorvatik | is only an extension                | pattern 3el-20m.yag --plot .svg
2 | sorvatik | is only an extension                | sweep 3el-20m.yag --plot nowhere/.png
2 | zandril  | --elements: 0 is not an element: the design has 1 to 3 | tune 3el-20m.yag -o usage-out.yag --elements 0,4
2 | zandril  | --elements: 4 is beyond the 3 elements of the design | tune 3el-20m.yag -o usage-out.yag --elements 2-4
1 | zandril  | cannot write /dev/null: it is not a regular file | tune 3el-20m.yag -o /dev/null --force
1 | zandril  | cannot write a.fifo: it is not a regular file | tune 3el-20m.yag -o a.fifo --force
1 | zandril  | cannot write ro-out.yag: it is write-protected; it is unchanged | tune 3el-20m.yag -o ro-out.yag --force
CASES

# ---- C1 controls, in UTF-8 and as lone bytes, through every text face ---------
# c1-label.yag's label: "C1 " CSI(UTF-8) "2J " CSI(byte) "2J " NEL(byte)
# NEL(UTF-8) " caf" e-acute(Latin-1) " caf" e-acute(UTF-8) " " NBSP(UTF-8) "!".
# Each C1 control is one '?'; the letters, in either form, stay.
c1() { LC_ALL=C grep -c $'\xc2[\x80-\x9f]' "$1"; }
lone_c1() { LC_ALL=C grep -c $'[\x80-\x9f]' "$1"; }
want_c1=$(printf 'C1 ?2J ?2J ?? caf\xe9 caf\xc3\xa9 \xc2\xa0!')
while IFS='|' read -r program args; do
  [ -z "$program" ] && continue
  program=$(echo "$program" | tr -d ' ')
  read -r -a argv <<< "$args"
  bin=$(binary_of "$program")
  "$bin" "${argv[@]}" < /dev/null > out.txt 2> err.txt
  rc=$?
  # What is left once the one valid use of 0x80-0x9F, the continuations of
  # e-acute and NBSP, is taken out.
  LC_ALL=C sed -e $'s/\xc3\xa9//g; s/\xc2\xa0//g' out.txt > rest.txt
  if [ "$rc" != 0 ] && [ "$rc" != 6 ]; then
    fail "$program $args: status $rc: $(head -c 300 err.txt)"
  elif [ "$(c1 out.txt)" != 0 ] || [ "$(lone_c1 rest.txt)" != 0 ]; then
    fail "$program $args: a C1 control reached the output: $(LC_ALL=C grep -a C1 out.txt | head -1 | od -c | head -3)"
  elif ! LC_ALL=C grep -qF "$want_c1" out.txt; then
    fail "$program $args: the label is not shown as '$want_c1': $(LC_ALL=C grep -a C1 out.txt | head -1 | od -c | head -3)"
  else
    ok
  fi
done <<'CASES'
sorvatik | analyze c1-label.yag
sorvatik | sweep c1-label.yag --points 3
sorvatik | pattern c1-label.yag
sorvatik | nec c1-label.yag
zandril | tune c1-label.yag -o tuned-c1.yag --max-evals 30
CASES
# The data file keeps the label's bytes as they were.
if [ -f tuned-c1.yag ] && [ "$(head -c 50 tuned-c1.yag | od -An -tx1)" = "$(head -c 50 c1-label.yag | od -An -tx1)" ]; then
  ok
else
  fail "the tuned file does not keep the label's bytes"
fi

# Cairo takes UTF-8 only: a label of Latin-1 letters is still drawn (the
# letters as Latin-1 reads them), on every chart.
for chart in "sweep c1-label.yag --points 3 --plot c1-sweep.svg" \
  "sweep c1-label.yag --points 3 --plot c1-sweep.png" \
  "pattern c1-label.yag --plot c1-pattern.svg"; do
  read -r -a argv <<< "$chart"
  if "$sorvatik" "${argv[@]}" < /dev/null > /dev/null 2> err.txt; then
    ok
  else
    fail "sorvatik $chart: $(head -c 300 err.txt)"
  fi
done

# A refusal at a frequency far beyond any field names it in digits, never
# in asterisks, on every face that words it (3e38 is read as the float
# nearest it, 300000000549775575777803994281145270272).
while IFS='|' read -r program args; do
  [ -z "$program" ] && continue
  program=$(echo "$program" | tr -d ' ')
  read -r -a argv <<< "$args"
  bin=$(binary_of "$program")
  "$bin" "${argv[@]}" < /dev/null > out.txt 2> err.txt
  if ! grep -q "300000000549775575777803994281145270272" out.txt err.txt; then
    fail "$program $args: the frequency is not named: $(head -c 300 err.txt)"
  elif grep -q '\*\*' out.txt err.txt; then
    fail "$program $args: asterisks: $(grep '\*\*' out.txt err.txt | head -1)"
  else
    ok
  fi
done <<'CASES'
sorvatik | analyze 3el-20m.yag -f 3e38
sorvatik | analyze 3el-20m.yag -f 3e38 --model classic
sorvatik | analyze 3el-20m.yag -f 3e38 --format json
sorvatik | sweep 3el-20m.yag --from 3e38 --to 3.1e38
sorvatik | sweep 3el-20m.yag --from 3e38 --to 3.1e38 --model classic
zandril | tune 3el-20m.yag -o never.yag --band 3e38 3.1e38
zandril | tune 3el-20m.yag -o never.yag --band 3e38 3.1e38 --model classic
CASES

# ---- design files beyond the size bound --------------------------------------
# A file of 1 GiB (sparse: it takes no disk) is refused before it is read,
# status 3 and one line with its size and the bound, on every face that
# reads a design or an import.
truncate -s 1G huge.yag
cp huge.yag huge.maa
cp huge.yag huge.csv
while IFS='|' read -r program args; do
  [ -z "$program" ] && continue
  program=$(echo "$program" | tr -d ' ')
  read -r -a argv <<< "$args"
  bin=$(binary_of "$program")
  rm -f huge-out.yag
  "$bin" "${argv[@]}" < /dev/null > out.txt 2> err.txt
  rc=$?
  if [ "$rc" != 3 ] || [ "$(wc -l < err.txt)" != 1 ] ||
    ! grep -qF "1073741824 bytes, more than the 4194304 bytes a design file may have" err.txt ||
    [ -e huge-out.yag ]; then
    fail "$program $args: status $rc: $(head -c 300 err.txt)"
  else
    ok
  fi
done <<'CASES'
sorvatik | analyze huge.yag
sorvatik | sweep huge.yag
sorvatik | export huge.yag --format csv
sorvatik | import huge.maa -o huge-out.yag
sorvatik | import huge.csv -o huge-out.yag
sorvatik | serve huge.yag --no-browser
sorvatik | huge.yag
zandril | tune huge.yag -o huge-out.yag
zandril | huge.yag
CASES

# ---- file names of terminal controls ---------------------------------------------
# A name is a file's bytes too: an OSC title, a screen clear and a C1 CSI in
# it reach the error line as '?', whichever way the file fails.
esc_name=$'\e]0;owned\a\e[2J\xc2\x9b2J'
cp notnum.yag "$esc_name-bad.yag"
printf 'not a table\n' > "$esc_name.csv"
printf 'x' > "$esc_name-taken.yag"
while IFS='|' read -r program args; do
  [ -z "$program" ] && continue
  program=$(echo "$program" | tr -d ' ')
  args=${args//NAME/$esc_name}
  read -r -a argv <<< "$args"
  bin=$(binary_of "$program")
  "$bin" "${argv[@]}" < /dev/null > out.txt 2> err.txt
  rc=$?
  if [ "$rc" = 0 ] || [ "$(LC_ALL=C grep -c $'[\x01-\x09\x0b-\x1f\x7f]' err.txt)" != 0 ] ||
    [ "$(c1 err.txt)" != 0 ] || ! grep -qF '?]0;owned??[2J?2J' err.txt; then
    fail "$program $args: status $rc: $(cat -v err.txt | head -c 300)"
  else
    ok
  fi
done <<'CASES'
sorvatik | analyze NAME.yag
sorvatik | analyze NAME-bad.yag
sorvatik | import NAME.csv -o NAME-out.yag
sorvatik | import NAME-missing.maa -o NAME-out.yag
sorvatik | nec 3el-20m.yag -o NAME-taken.yag
sorvatik | serve NAME.yag --no-browser
sorvatik | NAME-bad.yag
zandril | tune NAME.yag -o x.yag
zandril | tune 3el-20m.yag -o NAME-taken.yag
zandril | NAME-bad.yag
CASES

# The text table keeps a blank between every two cells whatever a value's
# size: a fed element near a full wave (R about 2500 ohms) on a line of
# 1e-9 ohm gives an SWR of 13 digits before the point.
sed $'s/^  60.000\r$/ 260.000\r/' 3el-20m.yag > full-wave-fed.yag
for args in "analyze full-wave-fed.yag --z0 1e-9" "analyze full-wave-fed.yag --z0 1e-9 --model classic" \
  "sweep full-wave-fed.yag --z0 1e-9 --points 3"; do
  read -r -a argv <<< "$args"
  "$sorvatik" "${argv[@]}" < /dev/null > out.txt 2> err.txt
  # The rows of figures: 12 cells (a sidelobe that is not there a "-"),
  # the SWR, the eighth, in the millions or more.
  rows=$(grep -cE '^ +[0-9]+\.[0-9]{4} ' out.txt)
  apart=$(grep -E '^ +[0-9]+\.[0-9]{4} ' out.txt |
    awk 'NF == 12 && $8 + 0 > 1e6 { n++ } END { print n + 0 }')
  if [ "$rows" -gt 0 ] && [ "$rows" = "$apart" ]; then
    ok
  else
    fail "sorvatik $args: cells run together: $(grep -E '^ +[0-9]' out.txt | head -2)"
  fi
done

echo "programs: $passed passed, $failed failed"
[ "$failed" = 0 ]
