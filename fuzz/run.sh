#!/usr/bin/env bash
# Runs fuzz targets for a set time, all at once, and reports each one's figures.
#
#   fuzz/run.sh BUILD_DIR SECONDS [--seeds-only] TARGET...
#
# TARGET is one of read_design, list_read, console_read, import, analyzer, optimizer.
# Each target works in BUILD_DIR/fuzz-run/TARGET/: its growing corpus, its
# seeds from elsewhere in the tree (seeds/, see stage_seeds), the findings
# (crash-*, timeout-*, ...) and the scratch folder of the dialog targets.
# --seeds-only starts from the seeds alone in a fresh folder, as `make test`
# does, so that a short run is the same on every machine.
#
# The dialogs open whatever file names they are typed, so where it can the
# script runs the targets with the whole file system read-only except their
# own folder (a private mount namespace); elsewhere they run as they are.
# Exit status 1 when any target found something.
set -u
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/.." && pwd)
build=$(cd "$1" && pwd)
seconds=$2
shift 2
fresh=0
if [ "${1:-}" = --seeds-only ]; then fresh=1; shift; fi

runs=$build/fuzz-run
[ $fresh = 1 ] && runs=$build/fuzz-smoke && rm -rf "$runs"
mkdir -p "$runs"

. "$here/seeds.sh"

for t in "$@"; do
  rm -rf "$runs/$t/seeds"
  stage_seeds "$t" "$runs/$t/seeds" || { echo "fuzz/run.sh: cannot lay out the seeds of $t" >&2; exit 1; }
done

pids=()
for t in "$@"; do
  dir=$runs/$t
  mkdir -p "$dir/corpus" "$dir/findings" "$dir/scratch"
  seed_folders "$t" "$dir/seeds"
  dict=()
  [ -f "$here/$t.dict" ] && dict=(-dict="$here/$t.dict")
  # Long enough for a 10000-point sweep of a small design under the sanitizers;
  # a real hang runs into it all the same.
  ( cd "$dir" && RUNS=$runs YAGI_FUZZ_SCRATCH=$dir/scratch "${sandbox[@]}" bash -c "$inner" fuzz \
      "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=120 -print_final_stats=1 "${dict[@]}" \
      -artifact_prefix="$dir/findings/" "$dir/corpus" "${seeds[@]}" >"$dir/log" 2>&1 ) &
  pids+=($!)
done

failed=0
i=0
for t in "$@"; do
  wait "${pids[$i]}"
  rc=$?
  i=$((i + 1))
  dir=$runs/$t
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$dir/log" | grep -o '[0-9]*$')
  cov=$(grep -E '^#[0-9]+.*(DONE|pulse|NEW|REDUCE)' "$dir/log" | tail -1 | grep -o 'cov: [0-9]* ft: [0-9]*')
  corpus=$(find "$dir/corpus" -type f | wc -l)
  printf 'fuzz_%-13s %6ss  status %d  executions %s  %s  corpus %s files\n' \
    "$t" "$seconds" "$rc" "${execs:-?}" "${cov:-cov: ?}" "$corpus"
  if [ $rc -ne 0 ]; then
    failed=1
    echo "---- fuzz_$t found something; its log ends with:"
    tail -40 "$dir/log"
    ls "$dir/findings"
  fi
done
exit $failed
