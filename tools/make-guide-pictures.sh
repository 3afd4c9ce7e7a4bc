#!/usr/bin/env bash
# Regenerates the pictures of docs/GUIDE.md from the seeded scenes in
# docs/pictures/scenes.txt: each scene is one headless run of the game, and its
# screen.png becomes docs/pictures/<name>.png. The same seed and keys always
# give the same picture.
#
#   tools/make-guide-pictures.sh [--binary PATH] [--out DIR] [--no-phone]
#
# Without --binary the game is built as tools/play.sh builds it (build-play/).
# --out writes the pictures elsewhere (default: docs/pictures). A scene whose
# screen lacks one of its expected texts stops the script with an error.
# Then the browser page is built and pictured on a phone, upright and
# sideways, in Debian's chromium (phone-portrait.png, phone-landscape.png):
# the title scene's game replayed to its first ship; --no-phone skips them.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
scenes="$root/docs/pictures/scenes.txt"
out="$root/docs/pictures"
binary=""
phone=1

while [ $# -gt 0 ]; do
  case "$1" in
    --binary) binary="${2:?--binary needs a path}"; shift 2 ;;
    --out) out="${2:?--out needs a directory}"; shift 2 ;;
    --no-phone) phone=0; shift ;;
    -h|--help) sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "make-guide-pictures: unknown option $1" >&2; exit 2 ;;
  esac
done

if [ -z "$binary" ]; then
  # shellcheck source=tools/packages-lib.sh
  source "$root/tools/packages-lib.sh"
  build_preset play --target vastaron >/dev/null
  binary="$root/build-play/vastaron"
fi
[ -x "$binary" ] || { echo "make-guide-pictures: no game at $binary" >&2; exit 1; }
mkdir -p "$out"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

trim() { local s="$1"; s="${s#"${s%%[![:space:]]*}"}"; printf '%s' "${s%"${s##*[![:space:]]}"}"; }

count=0
while IFS= read -r line || [ -n "$line" ]; do
  case "$(trim "$line")" in ''|'#'*) continue ;; esac
  IFS='|' read -r name seed expected keys <<<"$line"
  name="$(trim "$name")"; seed="$(trim "$seed")"; keys="$(trim "$keys")"

  # A fresh, empty game directory: no save slots, and the picture file comes
  # from beside the program.
  dir="$work/$name"
  mkdir -p "$dir"
  # The seed column may carry more options after the seed: split on blanks.
  # shellcheck disable=SC2086
  ended="$("$binary" --headless --seed $seed --keys "$keys" --dir "$dir" --out "$dir" | tail -n 1)"
  if [ "$ended" != "ended: script" ]; then
    echo "make-guide-pictures: $name: the run ended with '$ended'" >&2
    exit 1
  fi

  # Every expected text must be on the screen the picture shows.
  rest="$expected"
  while [ -n "$(trim "$rest")" ]; do
    text="$(trim "${rest%%;*}")"
    case "$rest" in *';'*) rest="${rest#*;}" ;; *) rest="" ;; esac
    if ! grep -qF -- "$text" "$dir/screen.txt"; then
      echo "make-guide-pictures: $name: the screen does not show \"$text\":" >&2
      cat "$dir/screen.txt" >&2
      exit 1
    fi
  done

  cp "$dir/screen.png" "$out/$name.png"
  echo "$name.png  (seed $seed)"
  count=$((count + 1))
done <"$scenes"

if [ "$phone" = 1 ]; then
  # The page, on the ship-turn scene's game: its keys recorded by the program.
  keys="$(grep -E '^ship-turn *\|' "$scenes" | cut -d'|' -f4-)"
  seed="$(grep -E '^ship-turn *\|' "$scenes" | cut -d'|' -f2)"
  mkdir -p "$work/phone"
  # shellcheck disable=SC2086
  "$binary" --headless --seed $seed --keys "$(trim "$keys")" --dir "$work/phone" --out "$work/phone" \
    --record "$work/phone/guide.rec" >/dev/null
  (cd "$root" && tools/build-web.sh >/dev/null)
  (cd "$root/tests/web" && npm ci --no-audit --no-fund --silent)
  node "$root/tests/web/phone_pictures.mjs" "$root/build-web" "$work/phone/guide.rec" "$out"
  count=$((count + 2))
fi

echo "made $count pictures in $out"
