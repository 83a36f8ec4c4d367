#!/usr/bin/env bash
# Runs one end-to-end dialog: the real program, in a scratch folder holding the
# sample designs and, when there is a NAME.files, the files it lists (laid out
# by tests/fixtures/lay_out.sh from the fixtures stored once), with NAME.in on
# standard input; when there is a NAME.args, the program is given its lines,
# one argument a line, in front of nothing else (`--model` and `full`).
# Passes when the program exits 0, writes nothing to standard error, its whole
# standard output equals NAME.out byte for byte, and every file in NAME.expect/
# equals the file of that name the run left in the scratch folder.
#
# No temporary file may be left behind: the scratch folder holds no hidden
# name afterwards but the two the runner makes.
# YAGI_PRELOAD, when set, is preloaded into the program alone (a fault
# injection library).
#
# UPDATE=1 rewrites NAME.out and the files of NAME.expect/ from the run: use it
# only when a text is meant to change, and read the diff before committing.
set -u
program=$1
case_base=$2   # path without extension
examples=$3

name=$(basename "$case_base")
scratch=$(mktemp -d "${TMPDIR:-/tmp}/transcript.$name.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

cp "$examples"/*.yag "$scratch"/ 2>/dev/null
if [ -f "$case_base.files" ] && ! bash "$(dirname "$0")/../fixtures/lay_out.sh" "$case_base.files" "$scratch"; then
  echo "the files of $case_base.files could not all be laid out"
  exit 1
fi

preload=()
if [ -n "${YAGI_PRELOAD:-}" ]; then preload=(env "LD_PRELOAD=$YAGI_PRELOAD"); fi
args=()
if [ -f "$case_base.args" ]; then mapfile -t args < "$case_base.args"; fi
( cd "$scratch" && timeout 120 "${preload[@]}" "$program" "${args[@]}" < "$case_base.in" > "$scratch/.stdout" 2> "$scratch/.stderr" )
rc=$?
failed=0
left=$(cd "$scratch" && find . -name '.?*' ! -name .stdout ! -name .stderr)
if [ -n "$left" ]; then echo "temporary files were left behind: $left"; failed=1; fi

if [ "${UPDATE:-0}" = 1 ]; then
  cp "$scratch/.stdout" "$case_base.out"
  if [ -d "$case_base.expect" ]; then
    for f in "$case_base.expect"/*; do cp "$scratch/$(basename "$f")" "$f"; done
  fi
fi

if [ $rc -ne 0 ]; then echo "exit status $rc (expected 0)"; failed=1; fi
if [ -s "$scratch/.stderr" ]; then echo "standard error was not empty:"; head -c 4000 "$scratch/.stderr"; failed=1; fi
if ! cmp -s "$scratch/.stdout" "$case_base.out"; then
  echo "standard output differs from $case_base.out (- expected, + actual; ^L form feed, ^G beep):"
  diff -u <(cat -v "$case_base.out") <(cat -v "$scratch/.stdout") | head -80
  failed=1
fi
if [ -d "$case_base.expect" ]; then
  for f in "$case_base.expect"/*; do
    got="$scratch/$(basename "$f")"
    if [ ! -f "$got" ]; then echo "the run left no file $(basename "$f")"; failed=1; continue; fi
    if ! cmp -s "$f" "$got"; then
      echo "file $(basename "$f") differs from the expected one:"
      diff -u <(cat -v "$f") <(cat -v "$got") | head -40
      failed=1
    fi
  done
fi
exit $failed
