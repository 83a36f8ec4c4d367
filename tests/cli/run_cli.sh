#!/usr/bin/env bash
# Runs one command line end to end: the real program with the arguments of
# NAME.args (one per line) in a scratch folder holding the sample designs and
# the files NAME.files lists (tests/fixtures/lay_out.sh), standard input from
# NAME.in or nothing.
# Passes when the exit status is that of NAME.status (0 without one),
# standard output equals NAME.out byte for byte, and standard error equals
# NAME.err (empty without one).
#
# YAGI_PRELOAD, when set, is preloaded into the program alone (a fault
# injection library). No temporary file may be left in the scratch folder.
#
# UPDATE=1 rewrites NAME.out and NAME.err from the run: use it only when an
# output is meant to change, and read the diff before committing.
set -u
program=$1
case_base=$2   # path without extension
examples=$3

name=$(basename "$case_base")
scratch=$(mktemp -d "${TMPDIR:-/tmp}/cli.$name.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

cp "$examples"/*.yag "$scratch"/ 2>/dev/null
if [ -f "$case_base.files" ] && ! bash "$(dirname "$0")/../fixtures/lay_out.sh" "$case_base.files" "$scratch"; then
  echo "the files of $case_base.files could not all be laid out"
  exit 1
fi
mapfile -t args < "$case_base.args"
input=/dev/null
[ -f "$case_base.in" ] && input=$case_base.in

preload=()
if [ -n "${YAGI_PRELOAD:-}" ]; then preload=(env "LD_PRELOAD=$YAGI_PRELOAD"); fi
( cd "$scratch" && timeout 120 "${preload[@]}" "$program" "${args[@]}" < "$input" > "$scratch/.stdout" 2> "$scratch/.stderr" )
rc=$?
want=0
[ -f "$case_base.status" ] && want=$(cat "$case_base.status")

if [ "${UPDATE:-0}" = 1 ]; then
  cp "$scratch/.stdout" "$case_base.out"
  if [ -s "$scratch/.stderr" ]; then cp "$scratch/.stderr" "$case_base.err"; else rm -f "$case_base.err"; fi
fi

failed=0
left=$(cd "$scratch" && find . -name '.?*' ! -name .stdout ! -name .stderr)
if [ -n "$left" ]; then echo "temporary files were left behind: $left"; failed=1; fi
if [ "$rc" != "$want" ]; then echo "exit status $rc (expected $want)"; failed=1; fi
if [ -f "$case_base.err" ]; then
  if ! cmp -s "$scratch/.stderr" "$case_base.err"; then
    echo "standard error differs from $case_base.err:"
    diff -u "$case_base.err" "$scratch/.stderr" | head -20
    failed=1
  fi
elif [ -s "$scratch/.stderr" ]; then
  echo "standard error was not empty:"; head -c 4000 "$scratch/.stderr"; failed=1
fi
if ! cmp -s "$scratch/.stdout" "$case_base.out"; then
  echo "standard output differs from $case_base.out (- expected, + actual):"
  diff -u <(cat -v "$case_base.out") <(cat -v "$scratch/.stdout") | head -80
  failed=1
fi
exit $failed
