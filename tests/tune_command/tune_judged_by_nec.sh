#!/usr/bin/env bash
# zandril tune on the full-wave model, judged by NEC-2 on designs no other
# test tunes, both of uniform tubes: the 5-element 10 m sample with every
# element one 7/8 in tube, and the 12-element beam of NBS Technical Note 688
# at 432 MHz (0.0085-wavelength rods). Only uniform tubes: NEC-2's
# thin-wire model does not converge at a step of diameter (its figures on
# the telescoping sample move with every doubling of its segments), so it
# judges no stepped design. nec2c (81 segments per wavelength, where NEC-2
# has converged on these beams) at the band's edges and middle must find
# the tuned design better than its start: a higher lowest gain, and a
# lowest F/B of 20 dB or more, or else no lower than the start's.
#
#   tune_judged_by_nec.sh ZANDRIL SORVATIK EXAMPLES FIXTURES
set -u
zandril=$1
sorvatik=$2
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tune-nec.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cp "$4/5el-10m-uniform.yag" "$4/nbs12-70cm.yag" "$scratch"/
cd "$scratch" || exit 1
failed=0

# The lowest NEC-2 gain and F/B of a design over its band edges and middle.
judge() {
  local lo hi
  lo=$(sed -n 's/^ FreqLow = *//p' "$1" | tr -d '\r')
  hi=$(sed -n 's/^ FreqHigh = *//p' "$1" | tr -d '\r')
  "$sorvatik" nec "$1" --compare --from "$lo" --to "$hi" \
    --step "$(python3 -c "print(($hi - $lo) / 2)")" --segments-per-wavelength 81 --format csv |
    python3 -c '
import csv, sys
rows = list(csv.DictReader(sys.stdin))
assert len(rows) == 3, rows
print(min(float(r["nec_gain_dbi"]) for r in rows), min(float(r["nec_fb_db"]) for r in rows))'
}

for design in 5el-10m-uniform nbs12-70cm; do
  # 400 evaluations a start keep the sanitizer build quick; with 150 the NBS
  # beam's starts stop short and its NEC-2 gain ends 0.01 dB below the start.
  if ! "$zandril" tune "$design.yag" -o "$design-tuned.yag" --max-evals 400 > report.txt 2> err.txt; then
    echo "FAIL: $design: zandril tune ended with $?: $(cat err.txt)"
    failed=1
    continue
  fi
  read -r gain0 fb0 < <(judge "$design.yag")
  read -r gain1 fb1 < <(judge "$design-tuned.yag")
  echo "$design: NEC-2 lowest gain $gain0 -> $gain1 dBi, lowest F/B $fb0 -> $fb1 dB"
  if ! python3 -c "import sys; g0,f0,g1,f1 = map(float, sys.argv[1:]); sys.exit(0 if g1 > g0 and (f1 >= 20 or f1 >= f0) else 1)" \
    "$gain0" "$fb0" "$gain1" "$fb1"; then
    echo "FAIL: $design: NEC-2 does not find the tuned design better than its start"
    failed=1
  fi
done
[ "$failed" = 0 ] && echo "tuning judged by NEC-2: 2 passed, 0 failed"
exit "$failed"
