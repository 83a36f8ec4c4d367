#!/usr/bin/env bash
# Runs one fuzz target's seed driver (fuzz/seed_driver.cpp) on every seed of
# the target, once each, as a test: the seeds fuzz/run.sh starts from, the
# same sandbox.
#
#   fuzz/run_seeds.sh DRIVER TARGET WORK_DIR
#
# WORK_DIR is emptied first and then holds the staged seeds and the dialog
# targets' scratch folder. The driver's exit status is returned.
set -u
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/.." && pwd)
driver=$1
target=$2
work=$3
rm -rf "$work"
mkdir -p "$work/scratch"
work=$(cd "$work" && pwd)

. "$here/seeds.sh"
stage_seeds "$target" "$work/seeds" || { echo "fuzz/run_seeds.sh: cannot lay out the seeds of $target" >&2; exit 1; }
seed_folders "$target" "$work/seeds"
cd "$work" && RUNS=$work YAGI_FUZZ_SCRATCH=$work/scratch "${sandbox[@]}" bash -c "$inner" fuzz "$driver" "${seeds[@]}"
