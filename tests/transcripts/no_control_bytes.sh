#!/usr/bin/env bash
# Runs one end-to-end dialog as run_transcript.sh does and passes when no
# control byte that a terminal or printer acts on reached standard output or
# any file the run wrote: of the bytes below 32 and DEL only the line ends,
# the form feed and (on standard output, the program's own beeps) BEL may
# appear. For dialogs that load a design whose label is made of such bytes.
set -u
program=$1
case_base=$2   # path without extension
examples=$3

name=$(basename "$case_base")
scratch=$(mktemp -d "${TMPDIR:-/tmp}/controls.$name.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

cp "$examples"/*.yag "$scratch"/ 2>/dev/null
if [ -f "$case_base.files" ] && ! bash "$(dirname "$0")/../fixtures/lay_out.sh" "$case_base.files" "$scratch"; then
  echo "the files of $case_base.files could not all be laid out"
  exit 1
fi
touch "$scratch/.laid-out"
sleep 0.01

( cd "$scratch" && timeout 120 "$program" < "$case_base.in" > "$scratch/.stdout" 2> "$scratch/.stderr" )
rc=$?
failed=0
if [ $rc -ne 0 ]; then echo "exit status $rc (expected 0)"; failed=1; fi

# Prints the offsets and bytes of the control bytes outside the allowed set.
forbidden() {
  LC_ALL=C od -An -tx1 -v "$1" | tr -s ' ' '\n' | grep -nE "^(0[0-9a-f]|1[0-9a-f]|7f)$" |
    grep -vE ":($2)$" | head -5
}

found=$(forbidden "$scratch/.stdout" "07|0a|0c|0d")
if [ -n "$found" ]; then echo "standard output holds control bytes (byte number:hex):"; echo "$found"; failed=1; fi
written=0
while IFS= read -r -d '' f; do
  written=$((written + 1))
  found=$(forbidden "$f" "0a|0c|0d")
  if [ -n "$found" ]; then echo "$(basename "$f") holds control bytes (byte number:hex):"; echo "$found"; failed=1; fi
done < <(find "$scratch" -maxdepth 1 -type f -newer "$scratch/.laid-out" ! -name '.std*' -print0)
if [ -f "$case_base.expect/PRN.TXT" ] && [ $written -eq 0 ]; then
  echo "the run wrote no file to look at"; failed=1
fi
exit $failed
