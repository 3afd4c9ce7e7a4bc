#!/usr/bin/env bash
# Rewrites the #include lines of the given files by the table in MOVES.txt
# (old path -> new path ...), so a branch started before the folders moved
# can follow them. An include of a header that was split becomes includes of
# every part; includes are written without the leading src/.
# Usage: tools/apply-moves.sh FILE...
set -eu
table="$(dirname "$0")/../MOVES.txt"
[ -f "$table" ] || { echo "apply-moves: no MOVES.txt beside tools/" >&2; exit 2; }
[ $# -gt 0 ] || { echo "usage: tools/apply-moves.sh FILE..." >&2; exit 2; }
python3 - "$table" "$@" <<'PY'
import re, sys
table, files = sys.argv[1], sys.argv[2:]
moves = {}
for line in open(table, encoding="utf-8"):
    line = line.strip()
    if not line or line.startswith("#") or " -> " not in line:
        continue
    old, new = line.split(" -> ", 1)
    if not old.endswith(".h"):
        continue
    strip = lambda p: p[4:] if p.startswith("src/") else p
    moves[strip(old)] = [strip(p) for p in new.split()]
include = re.compile(r'^(\s*#\s*include\s*)"([^"]+)"(.*)$')
for name in files:
    with open(name, encoding="utf-8") as f:
        lines = f.read().split("\n")
    out, changed = [], False
    for line in lines:
        m = include.match(line)
        if m and m.group(2) in moves:
            for new in moves[m.group(2)]:
                text = f'{m.group(1)}"{new}"{m.group(3)}'
                if text not in out:
                    out.append(text)
            changed = True
        else:
            out.append(line)
    if changed:
        with open(name, "w", encoding="utf-8") as f:
            f.write("\n".join(out))
        print(f"apply-moves: {name}")
PY
