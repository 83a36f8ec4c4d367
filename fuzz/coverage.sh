#!/usr/bin/env bash
# Line and region coverage of the sources reached by each fuzz target's
# corpus, from a separate build with clang's source-based coverage.
#
#   fuzz/coverage.sh FUZZ_BUILD_DIR [TARGET...]
#
# Replays BUILD/fuzz-run/TARGET/corpus (what `make fuzz` grew) once through a
# coverage build in BUILD-cov and prints llvm-cov's summary for the source
# folders the target exercises. The dialog targets replay in the same
# read-only sandbox as fuzz/run.sh when the machine allows it.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/.." && pwd)
build=$(cd "$1" && pwd)
shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(read_design list_read console_read import analyzer optimizer)
cov=$build-cov
CC=clang CXX=clang++ cmake -S "$repo" -B "$cov" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DYAGI_FUZZ=ON \
  -DYAGI_BENCH=OFF -DCMAKE_CXX_FLAGS="-fprofile-instr-generate -fcoverage-mapping" \
  -DCMAKE_EXE_LINKER_FLAGS="-fprofile-instr-generate" >/dev/null
cmake --build "$cov" --target fuzzers -j "$(nproc)" >/dev/null

sandbox=()
if unshare --mount --propagation private true 2>/dev/null; then sandbox=(unshare --mount --propagation private); fi
for t in "${targets[@]}"; do
  dir=$cov/replay/$t
  rm -rf "$dir" && mkdir -p "$dir/scratch"
  corpus=$build/fuzz-run/$t/corpus
  if [ ${#sandbox[@]} -gt 0 ]; then
    RUNS=$dir LLVM_PROFILE_FILE=$dir/%p.profraw YAGI_FUZZ_SCRATCH=$dir/scratch "${sandbox[@]}" bash -c \
      'mount --bind "$RUNS" "$RUNS" && mount -o remount,bind,ro / && exec "$@"' cov \
      "$cov/fuzz/fuzz_$t" -runs=0 "$corpus" >"$dir/log" 2>&1
  else
    LLVM_PROFILE_FILE=$dir/%p.profraw YAGI_FUZZ_SCRATCH=$dir/scratch \
      "$cov/fuzz/fuzz_$t" -runs=0 "$corpus" >"$dir/log" 2>&1
  fi
  llvm-profdata merge -sparse "$dir"/*.profraw -o "$dir/merged.profdata"
  case $t in
    read_design) dirs=(src/design) ;;
    list_read | console_read) dirs=(src/console) ;;
    import) dirs=(src/exchange src/design) ;;
    analyzer) dirs=(src/analyzer src/console src/design src/hallen src/results src/plots src/gamma) ;;
    optimizer) dirs=(src/optimizer src/console src/design src/hallen) ;;
  esac
  echo "== fuzz_$t: $(find "$corpus" -type f | wc -l) corpus files replayed"
  llvm-cov report "$cov/fuzz/fuzz_$t" -instr-profile="$dir/merged.profdata" \
    $(for d in "${dirs[@]}"; do echo "$repo/$d"; done) | awk '{ print }' |
    sed "s|$repo/||" | cut -c1-140
done
