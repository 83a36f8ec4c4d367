#!/usr/bin/env bash
# A design given in its own file, whatever the format, is the design: for
# beams whose every length is a whole thousandth of an inch (nothing for the
# data file to round), each command on the CSV table, the NEC-2 deck and the
# MMANA-GAL file prints byte for byte what it prints on `import`'s data file
# (the file's name aside), and zandril tune writes the same tuned file. A
# table in millimetres keeps its own values (export in mm gives the table's
# numbers back to the thousandth, where the data file shows 8 mm as 8.001);
# tuning it into a data file says the rounding once; tuned back into its
# table, only the changed cells change. --lengths tip-to-tip reports each
# changed tip as the whole element: the inner tubes of both halves plus
# twice the tip. The dialogs, which take the data file only, say so.
#
#   own_file_same.sh SORVATIK ZANDRIL EXAMPLES
set -u
sorvatik=$1
zandril=$2
examples=$3

scratch=$(mktemp -d "${TMPDIR:-/tmp}/own_file.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
cp "$examples/7el-2m-dk7zb.csv" metric.csv

failed=0
say() {
  echo "$*"
  failed=1
}

# The output of a command on `file`, its name written DESIGN.
run_on() {
  local file=$1
  shift
  "$@" > out.txt 2> err.txt
  echo "status $?" >> out.txt
  sed "s/$file/DESIGN/g" out.txt err.txt
}

same() {
  local file=$1 imported=$2 what=$3
  shift 3
  run_on "$file" "$sorvatik" "$what" "$file" "$@" > direct.out
  run_on "$imported" "$sorvatik" "$what" "$imported" "$@" > via_import.out
  if ! cmp -s direct.out via_import.out; then
    say "$what $file $*: not what $what of its import prints:"
    diff via_import.out direct.out | head -8
  fi
}

# Every length of these beams is a multiple of 0.005 in: exact in the CSV
# table's inches and in the metres of the deck and the MMANA-GAL file (six
# decimals, seven for a radius).
for beam in 3el-20m 5el-10m; do
cp "$examples/$beam.yag" "$beam.yag"
"$sorvatik" export "$beam.yag" --format csv -o "$beam.csv" || exit 1
"$sorvatik" export "$beam.yag" --format maa -o "$beam.maa" || exit 1
"$sorvatik" nec "$beam.yag" > "$beam.nec" || exit 1
for file in "$beam.yag" "$beam.csv" "$beam.nec" "$beam.maa"; do
  imported=$file
  if [ "$file" != "$beam.yag" ]; then
    imported=imported-${file/./-}.yag
    "$sorvatik" import "$file" -o "$imported" > /dev/null || say "import $file failed"
  fi
  same "$file" "$imported" analyze
  same "$file" "$imported" analyze --model classic --gamma 0.5,3
  same "$file" "$imported" sweep --points 5 --format csv
  same "$file" "$imported" pattern --format csv
  same "$file" "$imported" heights --ground perfect
  same "$file" "$imported" build
  same "$file" "$imported" build --units mm --format csv
  same "$file" "$imported" export --format csv --units mm
  same "$file" "$imported" nec
  for f in "$file" "$imported"; do
    run_on "$f" "$zandril" tune "$f" -o "tuned-$f.yag" --max-evals 10 --jobs 2 --force > "tune-$f.out"
  done
  if ! cmp -s "tune-$file.out" "tune-$imported.out"; then
    say "tune $file: not what tune of its import prints:"
    diff "tune-$imported.out" "tune-$file.out" | head -8
  fi
  if [ "$file" != "$beam.yag" ] && ! cmp -s "tuned-$file.yag" "tuned-$imported.yag"; then
    say "tune $file: another tuned file than from its import"
  fi
  # Nothing of this beam is rounded: no line says so.
  if grep -q "rounded to the data file" "tune-$file.out"; then
    say "tune $file: a rounding said where nothing is rounded"
  fi
done
done

# The metric table's own values: export in millimetres gives its positions,
# diameters and half lengths (tip to tip / 2) to the thousandth.
"$sorvatik" export metric.csv --format csv --units mm > metric-mm.csv || say "export metric.csv failed"
want=$(grep -v '^#' metric.csv | tail -n +2 |
  awk -F, '{ printf "%d,%.3f,%.3f,%.3f\n", $1, $2, $4, $3 / 2 }')
got=$(grep -v '^#' metric-mm.csv | tail -n +2)
if [ "$want" != "$got" ]; then
  say "metric.csv exported in mm is not the table's values:"
  diff <(echo "$want") <(echo "$got") | head -8
fi
# Through the data file the same table is rounded (8 mm is 0.315 in, 8.001 mm):
# the comparison above can tell the two apart.
"$sorvatik" import metric.csv -o metric.yag > /dev/null || say "import metric.csv failed"
if [ "$("$sorvatik" export metric.yag --format csv --units mm | grep -v '^#' | tail -n +2)" = "$want" ]; then
  say "the data file holds the metric table unrounded: the check above tells nothing"
fi

# Into a data file, the rounding is said once, naming its size in the
# table's unit; the table written back changes only the rows tuned.
"$zandril" tune metric.csv -o metric-tuned.yag --max-evals 40 --jobs 2 > /dev/null 2> notice.txt
if [ "$(grep -c "^zandril tune: metric-tuned.yag: rounded to the data file's thousandths of an inch: the largest change [0-9.]* mm (element [0-9], " notice.txt)" != 1 ] ||
  [ "$(wc -l < notice.txt)" != 1 ]; then
  say "tuning a metric table into a data file says:"
  cat notice.txt
fi
"$zandril" tune metric.csv -o metric-tuned.csv --max-evals 40 --jobs 2 > tuned.out 2> tuned.err
if [ -s tuned.err ]; then
  say "tuning a metric table into its table says:"
  cat tuned.err
fi
# Every line kept or only its length cell changed, with the table's
# thousandth of a millimetre.
paste -d'|' metric.csv metric-tuned.csv | awk -F'|' '
  $1 == $2 { next }
  $1 ~ /^#/ || $1 ~ /^element/ { print "line changed: " $1 " -> " $2; next }
  {
    split($1, a, ","); split($2, b, ",")
    if (a[1] != b[1] || a[2] != b[2] || a[4] != b[4] || b[3] !~ /^[0-9]+\.[0-9][0-9][0-9]$/)
      print "row changed beyond its length: " $1 " -> " $2
  }' > rows.txt
if [ -s rows.txt ] || [ "$(wc -l < metric.csv)" != "$(wc -l < metric-tuned.csv)" ]; then
  say "the tuned table:"
  cat rows.txt
fi
if cmp -s metric.csv metric-tuned.csv; then
  say "the tuned table is the table: the checks above tell nothing"
fi

# Tip to tip: the same run reported both ways. Every element of the 20 m beam has
# three inner tubes of 48 in a half, so tip to tip is 288 in plus twice the
# tip, and the change twice the tip's.
"$zandril" tune 3el-20m.yag -o t-tips.yag --max-evals 10 --jobs 2 > tips.out
"$zandril" tune 3el-20m.yag -o t-whole.yag --max-evals 10 --jobs 2 --lengths tip-to-tip > whole.out
cmp -s t-tips.yag t-whole.yag || say "--lengths changed the tuned file"
tips=$(awk '/^   [0-9]+ tip /{ printf "%s %.3f %.3f %.3f\n", $1, 288 + 2 * $3, 288 + 2 * $4, 2 * $5 }' tips.out)
whole=$(awk '/^   [0-9]+ tip to tip /{ printf "%s %.3f %.3f %.3f\n", $1, $5, $6, $7 }' whole.out)
if [ -z "$tips" ] || [ "$tips" != "$whole" ]; then
  say "--lengths tip-to-tip: $whole; from the tips: $tips"
fi
spacings_tips=$(grep ' spacing ' tips.out)
spacings_whole=$(grep ' spacing ' whole.out)
[ "$spacings_tips" = "$spacings_whole" ] || say "--lengths tip-to-tip changed the spacings"
# The dialogs take the data file only, and say so for a table, naming the
# import that makes one (status 3, as for any design file not taken).
for program in "$sorvatik" "$zandril"; do
  "$program" metric.csv < /dev/null > /dev/null 2> dialog.err
  status=$?
  want="$(basename "$program"): metric.csv is a CSV table; the dialog takes a yagi data file: \`sorvatik import metric.csv -o metric.yag\` makes one (the commands take it as it is: \`sorvatik analyze metric.csv\`)"
  if [ "$status" != 3 ] || [ "$(cat dialog.err)" != "$want" ]; then
    say "$(basename "$program") metric.csv: status $status, $(cat dialog.err)"
  fi
done
exit $failed
