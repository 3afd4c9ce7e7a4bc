#!/usr/bin/env bash
# check-format.sh [--fix] [ROOT]: fails, naming each file, when a C or C++ file
# of the tree is not in the layout of .clang-format; with --fix, puts them in it.
set -euo pipefail
fix=0
if [ "${1:-}" = --fix ]; then
  fix=1
  shift
fi
cd "${1:-$(dirname "$0")/..}"
FORMAT=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$FORMAT" ]; then
  echo "check-format: clang-format is not installed (Debian package clang-format)" >&2
  exit 1
fi
mapfile -t files < <(git ls-files -- '*.c' '*.cc' '*.cpp' '*.h' '*.hpp')
if [ "$fix" = 1 ]; then
  "$FORMAT" -i "${files[@]}"
  exit 0
fi
bad=0
for f in "${files[@]}"; do
  if ! "$FORMAT" --dry-run --Werror "$f" >/dev/null 2>&1; then
    echo "not in the layout of .clang-format: $f (tools/check-format.sh --fix)"
    bad=1
  fi
done
exit $bad
