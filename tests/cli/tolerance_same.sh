#!/usr/bin/env bash
# sorvatik tolerance draws each built antenna from its own generator, so a
# seed gives the same report byte for byte on 1, 2 or 7 jobs; and its CSV
# and JSON carry the same figures (read back by Python: every nominal,
# per-mm and percentile figure of the one equal to the other's).
#
#   tolerance_same.sh SORVATIK EXAMPLES PYTHON
set -u
sorvatik=$1
examples=$2
python=$3

scratch=$(mktemp -d "${TMPDIR:-/tmp}/tolerance.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cp "$examples"/8el-2m.yag "$scratch"/
cd "$scratch" || exit 1

failed=0
args=(tolerance 8el-2m.yag --samples 300 --seed 42 --length 1.5mm --spacing 2mm
      --diameter 0.1mm --min-fb 18 --max-swr 1.3)
"$sorvatik" "${args[@]}" --format json --jobs 1 > one.json || { echo "jobs 1 failed"; failed=1; }
for jobs in 2 7; do
  "$sorvatik" "${args[@]}" --format json --jobs "$jobs" > many.json
  if ! cmp -s one.json many.json; then
    echo "--jobs $jobs gives other bytes than --jobs 1:"
    diff one.json many.json | head -10
    failed=1
  fi
done
"$sorvatik" "${args[@]}" --format csv > all.csv || { echo "csv failed"; failed=1; }

"$python" - one.json all.csv <<'PY' || failed=1
import csv, json, sys
j = json.load(open(sys.argv[1]))
rows = list(csv.DictReader(open(sys.argv[2], newline="")))
keys = ["gain_dbi", "fb_db", "fr_db", "r_ohm", "x_ohm", "swr"]
bad = 0
def same(where, want, row, suffix=""):
    global bad
    for k in keys:
        a, b = want[k + suffix], float(row[k])
        if a != b:
            print(f"{where} {k}: json {a}, csv {b}")
            bad += 1
nominal = [r for r in rows if r["section"] == "nominal"]
assert len(nominal) == len(j["nominal"]) == 3, "three band points"
for p, r in zip(j["nominal"], nominal):
    same("nominal", p, r)
per = [r for r in rows if r["section"] == "per_mm"]
assert len(per) == 3 * len(j["sensitivities"]) == 3 * 15, "15 cuts at 3 points"
for i, s in enumerate(j["sensitivities"]):
    for k, p in enumerate(s["points"]):
        r = per[3 * i + k]
        assert (r["critical"] == "yes") == s["critical"]
        same(f"cut {i} point {k}", p, r, "_per_mm")
for name in ["p5", "p50", "p95"]:
    got = [r for r in rows if r["section"] == name]
    for p, r in zip(j["percentiles"], got):
        same(name, p[name], r)
share = [r for r in rows if r["section"] == "share" and r["freq_mhz"] == ""]
if float(share[0]["share_meeting"]) != j["share_meeting"]:
    print("share differs"); bad += 1
if j["samples"] != 300 or j["samples_refused"] != 0:
    print("samples", j["samples"], j["samples_refused"]); bad += 1
sys.exit(1 if bad else 0)
PY
exit $failed
