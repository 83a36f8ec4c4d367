#!/usr/bin/env bash
# sweep --format s1p read back as a circuit tool reads Touchstone 1.1 (the
# option line, comments, three numbers a row) and checked against the same
# sweep's CSV: bare, S11 = (Z - Z0) / (Z + Z0) from its R and X; through a
# network, the SWR (1 + |S11|) / (1 - |S11|) against its matched column.
#
#   touchstone_csv.sh SORVATIK EXAMPLES PYTHON
set -u
sorvatik=$1
examples=$2
python=$3

scratch=$(mktemp -d "${TMPDIR:-/tmp}/touchstone.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cp "$examples"/*.yag "$scratch"/
cd "$scratch" || exit 1

failed=0
check() {
  local what=$1 z0=$2
  shift 2
  if ! "$@" --z0 "$z0" --format s1p > s.s1p || ! "$@" --z0 "$z0" --format csv > s.csv; then
    echo "$what: the sweep failed"
    failed=1
    return
  fi
  if ! "$python" - "$z0" s.s1p s.csv <<'PY'; then
import csv, sys
z0 = float(sys.argv[1])
rows, option = [], None
for line in open(sys.argv[2]):
    line = line.split('!')[0].strip()
    if not line:
        continue
    if line.startswith('#'):
        assert option is None, "two option lines"
        option = line[1:].split()
        continue
    f, re, im = (float(v) for v in line.split())
    rows.append((f, complex(re, im)))
assert option is not None and [o.upper() for o in option] == ["MHZ", "S", "RI", "R", "%g" % z0], option
table = list(csv.DictReader(open(sys.argv[3])))
assert len(table) == len(rows) > 2, (len(table), len(rows))
matched = [k for k in table[0] if k.startswith("swr_")]
for (f, s), row in zip(rows, table):
    assert abs(f - float(row["freq_mhz"])) < 1e-9, (f, row["freq_mhz"])
    if matched:
        # The CSV's SWR has 4 decimals and is worked in 32 bits: 1e-4.
        swr = (1 + abs(s)) / (1 - abs(s))
        assert abs(swr - float(row[matched[0]])) < 1e-4, (f, swr, row[matched[0]])
    else:
        # R and X to 4 decimals move S11 by at most 2 / Z0 x 7e-5: 5e-6.
        z = complex(float(row["r_ohm"]), float(row["x_ohm"]))
        want = (z - z0) / (z + z0)
        assert abs(s - want) < 5e-6, (f, s, want)
print("ok", len(rows), "points", matched)
PY
    echo "$what: the Touchstone file does not agree with the CSV"
    failed=1
  fi
}

check "bare" 50 "$sorvatik" sweep 3el-20m.yag --step 0.05 --model classic
check "bare, 75 ohm" 75 "$sorvatik" sweep 8el-2m.yag --points 9 --model classic
check "hairpin" 50 "$sorvatik" sweep 3el-20m.yag --step 0.05 --model classic --match hairpin
check "L network" 50 "$sorvatik" sweep 3el-20m.yag --points 7 --match lnet:2
check "gamma" 50 "$sorvatik" sweep 3el-20m.yag --points 7 --model classic --gamma 0.5,3
exit $failed
