#!/usr/bin/env bash
# The Windows programs (build-windows/, cmake --workflow --preset windows)
# under wine, against this machine's own build:
#   same    the same seed and keys give byte-identical pictures, screen text,
#           state, saved games and records under wine (in a folder whose name
#           has a space) and on Linux;
#   saves   a game saved under wine restores on Linux and plays on to the same
#           end as there, and the other way round;
#   net     a network game between a wine player and a Linux player, either
#           one hosting, ends with the same files on both sides as one
#           program typing every key;
#   window  the window under wine and Xvfb, started through vastaron.exe with
#           a game folder whose name has a space and ends in a backslash (the
#           hand-over must quote both as Windows reads them back): it shows
#           the title, takes keys, saves a screenshot with F12 and closes
#           with Alt+F4, status 0, without Alt+F4 being a volume key;
#   zip     the zip: one flat folder with both programs (each with its icon
#           and manifest), the picture file, the texts and every DLL the programs import beyond Windows' own (read
#           from the import tables; wine's own DLLs would hide one missing),
#           and the unpacked game plays a whole headless game.
# Usage: tools/windows-test.sh MODE LINUX-BUILD-DIR
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
MODE=$1
LINUX=$(cd "$2" && pwd)/vastaron
WIN=$ROOT/build-windows
WINE=$ROOT/tools/wine-run.sh
for f in "$LINUX" "$WIN/vastaron.exe" "$WIN/vastaron-window.exe"; do
  [ -x "$f" ] || { echo "FAIL: $f is missing" >&2; exit 1; }
done
WORK=$(mktemp -d "${TMPDIR:-/tmp}/vastaron-windows.XXXXXX")
# shellcheck source=tools/xvfb-lib.sh
source "$ROOT/tools/xvfb-lib.sh"
# A wine prefix made for one test goes with it, its wine server first.
own_prefix_cleanup() { [[ "${WINEPREFIX:-}" == "$WORK"/* ]] && wineserver -k 2>/dev/null || true; }
trap 'own_prefix_cleanup; xvfb_cleanup; rm -rf "$WORK"' EXIT

# A folder of this machine as the Windows program names it (wine's Z: drive).
windows_path() { local p=${1//\//\\}; echo "Z:$p"; }

# run_linux DIR ARGS... / run_wine DIR ARGS...: a headless game keeping its
# files in DIR (made), its output in DIR/stdout; --dir and --out are DIR.
run_linux() {
  local dir=$1
  shift
  mkdir -p "$dir"
  "$LINUX" --headless --dir "$dir" --out "$dir" "$@" >"$dir/stdout" 2>&1 || fail "Linux run in $dir: $(cat "$dir/stdout")"
}
run_wine() {
  local dir=$1 wdir
  shift
  mkdir -p "$dir"
  wdir=$(windows_path "$dir")
  "$WINE" "$WIN/vastaron.exe" --headless --dir "$wdir" --out "$wdir" "$@" >"$dir/stdout" 2>&1 \
    || fail "wine run in $dir: $(cat "$dir/stdout")"
}

# same_files A B NAMES...: each file byte for byte the same in both folders.
same_files() {
  local a=$1 b=$2 name
  shift 2
  for name in "$@"; do
    [ -f "$a/$name" ] || fail "$a/$name is missing"
    [ -f "$b/$name" ] || fail "$b/$name is missing"
    cmp -s "$a/$name" "$b/$name" || fail "$name differs between $a and $b"
  done
}

# Two records of one network game hold the same keys; their end lines may
# differ, since each side's run ends its own way (its script, the peer gone).
same_keys() {
  local a=$1 b=$2
  cmp -s <(grep -v '^end ' "$a/game.rec") <(grep -v '^end ' "$b/game.rec") ||
    fail "the keys of game.rec differ between $a and $b"
}

# Player 1 types the title, the overview, F1 5 (save at the end of the round)
# and its turns; player 2 its turns and, at the end of the first round, the
# save into slot 1; then both play a round more.
HOST_KEYS='  {F1}5 0000Q0000Q'
JOINER_KEYS='0000Q11 0000Q'
ALL_KEYS='  {F1}5 0000Q0000Q11 0000Q0000Q'
# Restoring slot 1 at player 1's first menu (F1 5, restore, slot 1, its box),
# then a round of play.
RESTORE_KEYS='  {F1}5 0000Q0000Q21  0000Q0000Q'

case "$MODE" in
  same)
    for seed in 1 4242; do
      # The Windows side's folder has a space in its name.
      wine_dir="$WORK/wine $seed"
      run_linux "$WORK/linux-$seed" --seed "$seed" --record "$WORK/linux-$seed/game.rec" --keys "$ALL_KEYS"
      run_wine "$wine_dir" --seed "$seed" --record "$(windows_path "$wine_dir/game.rec")" --keys "$ALL_KEYS"
      same_files "$WORK/linux-$seed" "$wine_dir" screen.png screen.txt state.sav VASTARON.SV1 game.rec
      # What each says at the end (the files it names aside) is the same.
      said() { grep '^ended: ' "$1" | tr -d '\r'; }
      [ -n "$(said "$WORK/linux-$seed/stdout")" ] || fail "no end line: $(cat "$WORK/linux-$seed/stdout")"
      [ "$(said "$WORK/linux-$seed/stdout")" = "$(said "$wine_dir/stdout")" ] \
        || fail "the runs end differently: $(cat "$WORK/linux-$seed/stdout" "$wine_dir/stdout")"
      echo "ok: seed $seed gives the same picture, text, state, saved game and record under wine"
    done
    # The record made under wine replays on Linux to the same end.
    run_linux "$WORK/replayed" --replay "$WORK/wine 1/game.rec"
    same_files "$WORK/linux-1" "$WORK/replayed" screen.png state.sav
    echo "ok: a record made under wine replays on Linux"
    ;;
  saves)
    run_linux "$WORK/saved-linux" --seed 3 --keys "$ALL_KEYS"
    run_wine "$WORK/saved-wine" --seed 3 --keys "$ALL_KEYS"
    same_files "$WORK/saved-linux" "$WORK/saved-wine" VASTARON.SV1
    # Each restores the other's save and plays on; both end as a restore of
    # one's own save does, and not as the game that was never restored.
    for side in linux wine; do
      other=wine
      [ "$side" = wine ] && other=linux
      mkdir -p "$WORK/restore-$side"
      cp "$WORK/saved-$other/VASTARON.SV1" "$WORK/restore-$side/"
      "run_$side" "$WORK/restore-$side" --seed 8 --keys "$RESTORE_KEYS"
    done
    mkdir -p "$WORK/own"
    cp "$WORK/saved-linux/VASTARON.SV1" "$WORK/own/"
    run_linux "$WORK/own" --seed 8 --keys "$RESTORE_KEYS"
    run_linux "$WORK/none" --seed 8 --keys "$RESTORE_KEYS"
    same_files "$WORK/own" "$WORK/restore-linux" state.sav screen.txt
    same_files "$WORK/own" "$WORK/restore-wine" state.sav screen.txt
    cmp -s "$WORK/own/state.sav" "$WORK/none/state.sav" && fail "the restore changed nothing"
    echo "ok: a game saved under wine restores on Linux, and one saved on Linux under wine"
    ;;
  net)
    run_linux "$WORK/solo" --seed 1 --record "$WORK/solo/game.rec" --keys "$ALL_KEYS"
    for host in linux wine; do
      joiner=wine
      [ "$host" = wine ] && joiner=linux
      h=$WORK/host-$host j=$WORK/join-$joiner
      mkdir -p "$h" "$j"
      if [ "$host" = linux ]; then
        "$LINUX" --headless --host 0 --code TESTCODE42 --dir "$h" --out "$h" --record "$h/game.rec" --keys "$HOST_KEYS" \
          >"$h/stdout" 2>&1 &
      else
        "$WINE" "$WIN/vastaron.exe" --headless --host 0 --code TESTCODE42 --dir "$(windows_path "$h")" \
          --out "$(windows_path "$h")" --record "$(windows_path "$h/game.rec")" --keys "$HOST_KEYS" >"$h/stdout" 2>&1 &
      fi
      host_pid=$!
      port=
      for _ in $(seq 1 300); do
        port=$(sed -nE 's/.*hosting a game on port ([0-9]+),.*/\1/p' "$h/stdout" | head -n1)
        [ -n "$port" ] && break
        sleep 0.1
      done
      [ -n "$port" ] || fail "the $host host gave no port: $(cat "$h/stdout")"
      if [ "$joiner" = linux ]; then
        timeout 120 "$LINUX" --headless --join "127.0.0.1:$port" --code testcode42 --dir "$j" --out "$j" \
          --record "$j/game.rec" --keys "$JOINER_KEYS" >"$j/stdout" 2>&1 || fail "the Linux joiner: $(cat "$j/stdout")"
      else
        timeout 120 "$WINE" "$WIN/vastaron.exe" --headless --join "127.0.0.1:$port" --code testcode42 \
          --dir "$(windows_path "$j")" --out "$(windows_path "$j")" --record "$(windows_path "$j/game.rec")" \
          --keys "$JOINER_KEYS" >"$j/stdout" 2>&1 || fail "the wine joiner: $(cat "$j/stdout")"
      fi
      wait "$host_pid" || fail "the $host host: $(cat "$h/stdout")"
      same_files "$h" "$j" state.sav VASTARON.SV1 screen.txt
      same_keys "$h" "$j"
      same_files "$h" "$WORK/solo" state.sav VASTARON.SV1
      same_keys "$h" "$WORK/solo"
      echo "ok: a $host host and a $joiner joiner end the same, as one program would"
    done
    ;;
  window)
    for tool in Xvfb xdpyinfo xdotool; do command -v "$tool" >/dev/null || fail "$tool is missing"; done
    xvfb_start
    # A wine prefix of its own: a prefix's desktop process keeps the display
    # of whichever program started it, and the headless tests start theirs
    # with none.
    export WINEPREFIX=$WORK/wine
    games="$WORK/sp ace"
    mkdir -p "$games"
    RUN=window
    : >"$WORK/window.keys"
    VASTARON_READY=1 VASTARON_KEYLOG="$(windows_path "$WORK/window.keys")" SDL_AUDIODRIVER=dummy \
      "$WINE" "$WIN/vastaron.exe" --seed 5 --dir "$(windows_path "$games")\\" >"$WORK/window.out" 2>"$WORK/window.err" &
    GAME_PID=$!
    for _ in $(seq 1 600); do
      grep -q '^vastaron: ready' "$WORK/window.out" 2>/dev/null && break
      kill -0 "$GAME_PID" 2>/dev/null || fail "the window ended before it was ready: $(cat "$WORK/window.err")"
      sleep 0.1
    done
    grep -q '^vastaron: ready' "$WORK/window.out" || fail "no ready line from the window within 60 s"
    # Wine makes and drops windows of its own on the way: the game's is the
    # visible one named Vastaron that stays.
    WID= title=
    for _ in $(seq 1 300); do
      for id in $(xdotool search --onlyvisible --name '^Vastaron( |$)' 2>/dev/null); do
        title=$(xdotool getwindowname "$id" 2>/dev/null) && WID=$id && break
      done
      [ -n "$WID" ] && xdotool windowfocus "$WID" 2>/dev/null && break
      WID=
      sleep 0.1
    done
    [ -n "$WID" ] || fail "no window named Vastaron"
    echo "ok: the window shows the title: $title"
    xdotool key space
    expect_keys 1
    [ "$(head -n1 "$WORK/window.keys")" = 32 ] || fail "the first key was not the space: $(cat "$WORK/window.keys")"
    echo "ok: the window takes keys"
    xdotool key F12
    for _ in $(seq 1 100); do
      ls "$games"/vastaron-*.png >/dev/null 2>&1 && break
      sleep 0.1
    done
    shot=$(ls "$games"/vastaron-*.png 2>/dev/null | head -n1)
    [ -n "$shot" ] || fail "F12 saved no screenshot: $(cat "$WORK/window.out")"
    [ "$(head -c 8 "$shot" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] || fail "$shot is no PNG"
    echo "ok: F12 saves a screenshot in the game folder ($(basename "$shot"))"
    xdotool key alt+F4
    game_wait_exit 20
    [ "$GAME_STATUS" = 0 ] || fail "Alt+F4 did not close the window with status 0 ($GAME_STATUS)"
    grep -q volume "$WORK/window.out" && fail "Alt+F4 changed the volume: $(cat "$WORK/window.out")"
    [ "$(wc -l <"$WORK/window.keys")" = 1 ] || fail "keys beyond the space reached the game: $(cat "$WORK/window.keys")"
    echo "ok: Alt+F4 closes the window, status 0"
    ;;
  zip)
    zip=$(ls "$WIN"/vastaron-*-windows-x64.zip 2>/dev/null | head -n1)
    [ -n "$zip" ] || fail "no zip in $WIN"
    (cd "$WORK" && unzip -q "$zip")
    folder=$WORK/$(basename "$zip" .zip)
    [ -d "$folder" ] || fail "the zip has no folder $(basename "$folder")"
    [ "$(find "$folder" -mindepth 1 -type d | wc -l)" = 0 ] || fail "the folder is not flat"
    for f in vastaron.exe vastaron-window.exe VASTARON.DAT README.txt GUIDE.txt LICENSE.txt; do
      [ -f "$folder/$f" ] || fail "the zip lacks $f"
    done
    "$ROOT/tools/windows-dlls.sh" check "$folder"
    for exe in vastaron.exe vastaron-window.exe; do
      wrestool -l "$folder/$exe" | grep -q 'type=group_icon' || fail "$exe has no icon"
      wrestool -l "$folder/$exe" | grep -q -- '--type=24 ' || fail "$exe has no manifest"
    done
    cmp -s "$folder/VASTARON.DAT" "$ROOT/data/VASTARON.DAT" || fail "the picture file differs"
    grep -q $'\r$' "$folder/README.txt" || fail "README.txt has no Windows line ends"
    # The unpacked game, alone in its folder, plays a whole game.
    export WINEPREFIX=$WORK/wine
    mkdir -p "$WORK/game"
    "$WINE" "$folder/vastaron.exe" --headless --seed 1 --dir "$(windows_path "$WORK/game")" \
      --out "$(windows_path "$WORK/game")" --keys "$ALL_KEYS" >"$WORK/game/stdout" 2>&1 \
      || fail "the unpacked game: $(cat "$WORK/game/stdout")"
    run_linux "$WORK/linux" --seed 1 --keys "$ALL_KEYS"
    same_files "$WORK/game" "$WORK/linux" state.sav screen.png VASTARON.SV1
    echo "ok: $(basename "$zip") holds one flat folder with every DLL it needs, and its game plays"
    ;;
  *)
    echo "usage: $0 same|saves|net|window|zip LINUX-BUILD-DIR" >&2
    exit 2
    ;;
esac
