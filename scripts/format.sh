#!/usr/bin/env bash
# Every tracked C++ file through the committed .clang-format.
#   scripts/format.sh          rewrites the files in place
#   scripts/format.sh --check  changes nothing; lists the files that differ
#                              and exits 1 when there are any
# The files are shared out over all cores (a file at a time, they took
# 18 s of CI).
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc 2>/dev/null || echo 2)
if [ "${1:-}" = "--check" ]; then
  count=$(git ls-files -z '*.cpp' '*.h' | tr -cd '\0' | wc -c)
  # Each file's name is printed when clang-format would change it.
  mapfile -t differ < <(git ls-files -z '*.cpp' '*.h' |
    xargs -0 -n 8 -P "$jobs" sh -c \
      'for f; do clang-format --style=file "$f" | cmp -s - "$f" || echo "$f"; done' check |
    sort)
  if [ ${#differ[@]} -gt 0 ]; then
    echo "Not formatted with .clang-format (run scripts/format.sh):"
    printf '  %s\n' "${differ[@]}"
    exit 1
  fi
  echo "Formatting: all $count C++ files follow .clang-format."
else
  git ls-files -z '*.cpp' '*.h' | xargs -0 -n 8 -P "$jobs" clang-format --style=file -i
fi
