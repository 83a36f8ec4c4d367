#!/usr/bin/env bash
# Every CSV the program writes, read back by Python's csv module (an RFC 4180
# reader the program does not share): each record has the header's number of
# fields, and a custom ground ("15,0.004", a comma inside) is one cell that
# reads as it was typed (the NEC-2 comparison over it shows no ground
# column, but its records are counted all the same). The element table's '#' lines are its header notes,
# not records, and are left out.
#
#   csv_fields.sh SORVATIK EXAMPLES PYTHON
set -u
sorvatik=$1
examples=$2
python=$3

scratch=$(mktemp -d "${TMPDIR:-/tmp}/csv_fields.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
design="$examples/3el-20m.yag"
ground=(--ground 15,0.004)
over=(--height 10m "${ground[@]}")

failed=0
checked=0
while IFS='|' read -r name args; do
  [ -z "$name" ] && continue
  name=$(echo "$name" | tr -d ' ')
  read -r -a argv <<< "$args"
  argv=("${argv[@]/DESIGN/$design}")
  case "$name" in
    *_ground | *_over) extra=("${over[@]}") ;;
    heights) extra=("${ground[@]}") ;;
    *) extra=() ;;
  esac
  if ! "$sorvatik" "${argv[@]}" "${extra[@]}" > "$scratch/$name.csv" 2> "$scratch/err"; then
    echo "$name: sorvatik ${argv[*]} ${extra[*]} failed: $(cat "$scratch/err")"
    failed=1
    continue
  fi
  if ! "$python" - "$scratch/$name.csv" "$name" <<'PY'; then
import csv
import sys

path, name = sys.argv[1], sys.argv[2]
with open(path, newline="") as f:
    lines = [line for line in f if not line.startswith("#")]
rows = list(csv.reader(lines, strict=True))
if len(rows) < 2:
    sys.exit(f"{name}: {len(rows)} records, a header and rows expected")
header = rows[0]
bad = [i + 2 for i, r in enumerate(rows[1:]) if len(r) != len(header)]
if bad:
    sys.exit(f"{name}: records {bad[:5]} do not have the header's {len(header)} fields")
if "ground" in header:
    at = header.index("ground")
    grounds = {r[at] for r in rows[1:]}
    if grounds != {"15,0.004"}:
        sys.exit(f"{name}: the ground cells read {sorted(grounds)}, not 15,0.004")
elif name.endswith("_ground"):
    sys.exit(f"{name}: no ground column in {header}")
PY
    failed=1
  fi
  checked=$((checked + 1))
done <<'CASES'
analyze_ground | analyze DESIGN --format csv
sweep_ground   | sweep DESIGN --points 3 --format csv
pattern_ground | pattern DESIGN --format csv
heights        | heights DESIGN --from 5m --to 15m --step 5m --format csv
nec_over       | nec DESIGN --compare --format csv
export         | export DESIGN --format csv --units mm
build          | build DESIGN --format csv
cuts           | build DESIGN --format cuts
CASES

if [ "$checked" -ne 8 ]; then echo "$checked tables checked, not 8"; failed=1; fi
exit $failed
