#!/usr/bin/env bash
# Peak memory of a headless run: several rounds of play with the overview page,
# a save and a restore, then the largest resident set the program reached
# (getrusage's maximum RSS, as /usr/bin/time -v reports it).
#
#   tools/measure-memory.sh [BINARY]
#
# BINARY defaults to build-play/vastaron (cmake --preset play), built here
# without sanitizers (a sanitizer build's shadow memory would swamp the figure).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
binary=${1:-}
if [[ -z "$binary" ]]; then
  # shellcheck source=tools/packages-lib.sh
  source "$root/tools/packages-lib.sh"
  log=$(mktemp)
  if ! build_preset play --target vastaron >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    exit 1
  fi
  rm -f "$log"
  binary="$root/build-play/vastaron"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/game" "$work/out"

# Title and overview; a round with the F10 page and the cursor out and back;
# four rounds of skips; F1 "5" then save to slot 1; F1 "5" then restore it,
# its key and the overview; one more round.
round="0000Q0000Q"
keys="  {F10} 2{Right*3}Q0000Q${round}"
for _ in 1 2 3 4; do keys+="$round"; done
keys+="{F1}5 0000Q0000Q11 "
keys+="{F1}5 0000Q0000Q21  "
keys+="$round"

report="$work/time.txt"
if [[ -x /usr/bin/time ]]; then
  /usr/bin/time -v -o "$report" "$binary" --headless --seed 1 --dir "$work/game" --out "$work/out" \
    --keys "$keys" >"$work/stdout"
  peak_kb=$(awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}' "$report")
else
  peak_kb=$(python3 - "$binary" "$work" "$keys" <<'PY'
import resource, subprocess, sys
binary, work, keys = sys.argv[1:4]
with open(work + "/stdout", "w") as out:
    subprocess.run([binary, "--headless", "--seed", "1", "--dir", work + "/game", "--out", work + "/out",
                    "--keys", keys], stdout=out, check=True)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)
PY
)
fi
ended=$(tail -n 1 "$work/stdout")
if [[ "$ended" != "ended: script" ]]; then
  echo "measure-memory: the run did not end by its script: $ended" >&2
  exit 1
fi
if [[ ! -s "$work/game/VASTARON.SV1" ]]; then
  echo "measure-memory: the run saved nothing" >&2
  exit 1
fi
awk -v kb="$peak_kb" 'BEGIN { printf "peak memory (max RSS) of a headless run: %d KiB (%.1f MiB)\n", kb, kb / 1024 }'
