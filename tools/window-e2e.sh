#!/usr/bin/env bash
# The game in a real window under Xvfb, driven with real X key events:
#  - the window opens at 1280x960 and shows exactly the page the headless run
#    draws for the same seed (screenshot sampled back to 640x350, compared
#    pixel for pixel);
#  - key presses reach the game as its DOS keys (the window host logs each key
#    it delivers), the keypad works as cursor keys without typing digits, and
#    the game acts on them (the screen then matches the headless run again);
#  - F10 and F1 work in play, and "0" in the F1 box ends the program (status 0);
#  - F12 saves the screen as a PNG in the game directory, equal to the
#    headless picture, and never reaches the game;
#  - a game recorded in the window (--record) replays headless to the same
#    state.sav and screen.txt the window run left (--out), and replays in the
#    window too, delivering the same keys while the keyboard's are left out;
#  - F11 and Alt+Enter (the fullscreen toggles) are not passed to the game, a
#    resized window keeps the 4:3 picture letterboxed, and closing the window
#    ends the program (status 0);
#  - --scale and --integer-scale size the window and the picture, --mute opens
#    no audio device (SDL's disk driver shows whether one was opened), and,
#    under a window manager, --fullscreen, F11 and Alt+Enter switch fullscreen;
#  - without --dir the saved games of before in the current directory are
#    pointed out once, screenshots go to the pictures folder, the window has
#    its icon and the class its desktop entry names, F3/F4/F5 are the
#    window's sound keys and the title shows what they did for a few seconds,
#    the title tells the turn and the options box, and the settings changed in
#    play (size, sound) are kept in the config folder while the command line's
#    are not; a broken settings file is warned about, kept as it was, and the
#    game starts; the title says the settings are not saved, and where games
#    go when their folder cannot be made.
#  - F2 hands the player whose turn it is to the computer (the title says it
#    plays, and what is typed meanwhile is dropped) and takes them back;
#  - on Xvfb, where GL could only run on the CPU, the window loads no GL
#    unless a GL render driver is asked for.
# Usage: tools/window-e2e.sh [BUILD-DIR]   (default: build)
# GAME_RENDER_DRIVER=opengl (or software) runs it all through that SDL render
# driver; by default the game chooses as it does for a player.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build}" && pwd)
GAME="$BUILD/vastaron"
CLOSER="$BUILD/vastaron_close_window"
IM_IMPORT=/usr/bin/import
IM_CONVERT=/usr/bin/convert
IM_COMPARE=/usr/bin/compare
for tool in Xvfb xdpyinfo xdotool "$IM_IMPORT" "$IM_CONVERT" "$IM_COMPARE" "$GAME"; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing" >&2; exit 1; }
done

WORK=$(mktemp -d "${TMPDIR:-/tmp}/vastaron-e2e.XXXXXX")
# shellcheck source=tools/xvfb-lib.sh
source "$ROOT/tools/xvfb-lib.sh"
trap 'xvfb_cleanup; rm -rf "$WORK"' EXIT
mkdir -p "$WORK/game"

SEED=5

# What the headless run shows after a key script, as the reference picture.
reference() {
  local name=$1 keys=$2
  "$GAME" --headless --seed "$SEED" --dir "$WORK/game" --out "$WORK/ref-$name" --keys "$keys" >/dev/null \
    || fail "headless reference run '$name' failed"
}

# A screenshot of the window's picture area (the whole window, or the part
# PICTURE_AREA names, as WxH+X+Y) sampled back to 640x350.
PICTURE_AREA=""
shot() {
  "$IM_IMPORT" -window "$WID" "$WORK/$1-full.png"
  if [ -n "$PICTURE_AREA" ]; then
    "$IM_CONVERT" "$WORK/$1-full.png" -crop "$PICTURE_AREA" +repage -sample '640x350!' "$WORK/$1.png"
  else
    "$IM_CONVERT" "$WORK/$1-full.png" -sample '640x350!' "$WORK/$1.png"
  fi
}

differing_pixels() {
  "$IM_COMPARE" -metric AE "$1" "$2" null: 2>&1 || true
}

# Waits until the window shows the reference picture.
expect_screen() {
  local name=$1 i diff=""
  for i in $(seq 1 50); do
    shot "now"
    diff=$(differing_pixels "$WORK/now.png" "$WORK/ref-$name/screen.png")
    [ "$diff" = "0" ] && { echo "ok: window shows the '$name' screen"; return 0; }
    sleep 0.2
  done
  cp "$WORK/now.png" "${TMPDIR:-/tmp}/vastaron-e2e-$name-window.png" || true
  fail "window differs from the headless '$name' screen in $diff pixels"
}

geometry() {
  local WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$WID" | grep -E '^(WIDTH|HEIGHT)=')"
  echo "${WIDTH}x${HEIGHT}"
}

expect_geometry() {
  local want=$1 i now=""
  for i in $(seq 1 50); do
    now=$(geometry)
    [ "$now" = "$want" ] && return 0
    sleep 0.1
  done
  fail "window is $now, not $want"
}

# Waits for a line matching $2 in the game's output $1.out; prints it.
expect_output() {
  local name=$1 pattern=$2 i
  for i in $(seq 1 100); do
    grep -m1 -E "$pattern" "$WORK/$name.out" 2>/dev/null && return 0
    sleep 0.1
  done
  fail "the game never printed '$pattern': $(cat "$WORK/$name.out" "$WORK/$name.err")"
}

same_file() {
  cmp -s "$1" "$2" || fail "$3: $1 and $2 differ"
}

xvfb_start
reference title ""
reference overview " "
reference turn " {Up}"
reference beep " {Up}3{Space}"

# ---- run 1: pictures, keys, function keys, a screenshot, quit; recorded
RUN=one
game_start "$RUN" --seed "$SEED" --dir "$WORK/game" --record "$WORK/one.rec" --out "$WORK/one-out"
expect_geometry 1280x960
"$IM_IMPORT" -window "$WID" "$WORK/size.png"
[ "$("$IM_CONVERT" "$WORK/size.png" -format '%wx%h' info:)" = "1280x960" ] || fail "screenshot is not 1280x960"
echo "ok: window and screenshot are 1280x960"
expect_screen title
gl_loaded=no
grep -q -E 'libGLX_mesa|_dri\.so|libLLVM' "/proc/$GAME_PID/maps" && gl_loaded=yes
case "${GAME_RENDER_DRIVER:-}" in
  opengl*) [ "$gl_loaded" = yes ] || fail "SDL_RENDER_DRIVER=$GAME_RENDER_DRIVER drew without GL" ;;
  *) [ "$gl_loaded" = no ] || fail "the window loaded GL on a display without direct rendering" ;;
esac
echo "ok: GL loaded: $gl_loaded (render driver: ${GAME_RENDER_DRIVER:-as the game chooses})"

xdotool key space
expect_keys 1
expect_screen overview
xdotool key Up
expect_keys 2
expect_screen turn

# F12 is the window's: the screen as a picture file, the key not the game's
# (the key log below would show it).
xdotool key F12
picture=$(expect_output "$RUN" '^vastaron: screen saved as ' | sed 's/^vastaron: screen saved as //')
case "$(basename "$picture")" in
  vastaron-[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]-[0-9][0-9][0-9][0-9][0-9][0-9]-[0-9][0-9][0-9].png) ;;
  *) fail "screenshot name $picture is not vastaron-DATE-TIME-MS.png" ;;
esac
[ "$(dirname "$picture")" = "$WORK/game" ] || fail "screenshot $picture is not in the game directory"
[ "$(differing_pixels "$picture" "$WORK/ref-turn/screen.png")" = "0" ] \
  || fail "the F12 picture differs from the headless screen"
echo "ok: F12 saved the screen as $(basename "$picture"), equal to the headless picture"

# Keys the action menu ignores, each checked as the code the game received.
# Num Lock on for the first keypad round, off for the second: the keypad is
# the cursor keys either way and never types its digits; keypad 5 sends nothing.
xdotool key Num_Lock
xdotool key Down Left Right Home End Prior Next Insert Delete \
  KP_7 KP_8 KP_9 KP_4 KP_5 KP_6 KP_1 KP_2 KP_3 KP_0 KP_Decimal KP_Enter
xdotool key Num_Lock
xdotool key KP_Home KP_Up KP_Prior KP_Left KP_Right KP_End KP_Down KP_Next KP_Insert KP_Delete \
  Return BackSpace Tab Escape
xdotool type 'aZ{'
xdotool key adiaeresis
expected=(
  "32" "0 72"
  "0 80" "0 75" "0 77" "0 71" "0 79" "0 73" "0 81" "0 82" "0 83"
  "0 71" "0 72" "0 73" "0 75" "0 77" "0 79" "0 80" "0 81" "0 82" "0 83" "13"
  "0 71" "0 72" "0 73" "0 75" "0 77" "0 79" "0 80" "0 81" "0 82" "0 83"
  "13" "8" "9" "27"
  "97" "90" "123" "228"
)
expect_keys "${#expected[@]}"
mapfile -t got <"$WORK/$RUN.keys"
[ "${got[*]}" = "${expected[*]}" ] || fail "keys arrived as:
  ${got[*]}
expected:
  ${expected[*]}"
echo "ok: ${#expected[@]} keys arrived as the game's key codes"
# The menu ignored all of them: the screen is as it was.
expect_screen turn

# F10 shows the overview on the second page; a key brings play back unchanged.
xdotool key F10
expect_keys $((${#expected[@]} + 1))
shot "f10"
[ "$(differing_pixels "$WORK/f10.png" "$WORK/ref-turn/screen.png")" != "0" ] || {
  sleep 1; shot "f10"
  [ "$(differing_pixels "$WORK/f10.png" "$WORK/ref-turn/screen.png")" != "0" ] || fail "F10 showed nothing"
}
xdotool key space
expect_screen turn
echo "ok: F10 overview came and went"

# F1 opens the options box (yellow); "0" quits.
xdotool key F1
expect_keys $((${#expected[@]} + 3))
for i in $(seq 1 50); do
  shot "f1"
  yellow=$("$IM_CONVERT" "$WORK/f1.png" -crop 144x84+248+112 +repage -fill black +opaque '#FFFF55' \
    -fill white -opaque '#FFFF55' -format '%[fx:int(mean*w*h+0.5)]' info:)
  [ "$yellow" -gt 200 ] && break
  sleep 0.2
done
[ "$yellow" -gt 200 ] || fail "the F1 options box did not appear"
echo "ok: F1 options box is showing"
xdotool type 0
game_wait_exit 10
[ "$GAME_STATUS" = "0" ] || fail "quitting from the F1 box gave '$GAME_STATUS', not exit status 0"
echo "ok: 0-QUIT ended the program with status 0"

# The recording holds every key the game got, the function keys included, and
# replays headless to the state and screen the window run ended with.
[ "$(grep -c -E '^[0-9]+ ' "$WORK/one.rec")" = "$(wc -l <"$WORK/one.keys")" ] \
  || fail "the record file does not hold every key the game got"
grep -q -E '^[0-9]+ \{F1\}$' "$WORK/one.rec" && grep -q -E '^[0-9]+ \{F10\}$' "$WORK/one.rec" \
  || fail "F1 and F10 are missing from the record file"
! grep -q 'F12' "$WORK/one.rec" || fail "F12 was recorded as a key"
"$GAME" --headless --replay "$WORK/one.rec" --dir "$WORK/game" --out "$WORK/one-replay" >"$WORK/replay.out" \
  || fail "the headless replay failed: $(cat "$WORK/replay.out")"
[ "$(tail -n1 "$WORK/replay.out")" = "ended: quit" ] || fail "the headless replay did not end by quitting"
same_file "$WORK/one-replay/state.sav" "$WORK/one-out/state.sav" "headless replay of the window run"
same_file "$WORK/one-replay/screen.txt" "$WORK/one-out/screen.txt" "headless replay of the window run"
echo "ok: the window's recording replays headless to the same state.sav and screen.txt"

# ---- the recording replayed in the window, at the game's own pace; the
# keyboard's keys are left out until it is over.
RUN=replay
game_start "$RUN" --replay "$WORK/one.rec" --dir "$WORK/game" --out "$WORK/replay-out" --mute
xdotool key x
game_wait_exit 60
[ "$GAME_STATUS" = "0" ] || fail "the window replay gave '$GAME_STATUS': $(cat "$WORK/$RUN.err")"
same_file "$WORK/$RUN.keys" "$WORK/one.keys" "keys delivered by the window replay"
same_file "$WORK/replay-out/state.sav" "$WORK/one-out/state.sav" "window replay"
grep -q '^vastaron: replay finished$' "$WORK/$RUN.out" || fail "the window replay did not say it finished"
echo "ok: the recording replays in the window with the same keys and the same end"

# ---- run 2: fullscreen, letterbox, closing the window
RUN=two
game_start "$RUN" --seed "$SEED" --dir "$WORK/game"
# Without a window manager fullscreen cannot happen; what can be seen here is
# that the toggles belong to the window, not the game (run 5 switches).
xdotool key F11 F11 alt+Return alt+Return F12
xdotool key x
expect_keys 1
[ "$(cat "$WORK/$RUN.keys")" = "120" ] || fail "window keys reached the game: $(cat "$WORK/$RUN.keys")"
echo "ok: F11, Alt+Enter and F12 are kept from the game"

xdotool windowsize "$WID" 1000 500
expect_geometry 1000x500
# 4:3 inside 1000x500 is 666x500 at x = 167: black bars left and right.
for i in $(seq 1 50); do
  "$IM_IMPORT" -window "$WID" "$WORK/resized.png"
  left=$("$IM_CONVERT" "$WORK/resized.png" -crop 160x500+0+0 +repage -format '%[fx:maxima]' info:)
  right=$("$IM_CONVERT" "$WORK/resized.png" -crop 160x500+840+0 +repage -format '%[fx:maxima]' info:)
  middle=$("$IM_CONVERT" "$WORK/resized.png" -crop 660x500+170+0 +repage -format '%[fx:maxima]' info:)
  [ "$left" = "0" ] && [ "$right" = "0" ] && [ "$middle" != "0" ] && break
  sleep 0.2
done
[ "$left" = "0" ] && [ "$right" = "0" ] && [ "$middle" != "0" ] \
  || fail "resized window is not letterboxed (left $left, middle $middle, right $right)"
echo "ok: a resized window keeps the picture at 4:3 between black bars"

if [ -x "$CLOSER" ]; then
  "$CLOSER" "$WID" || fail "could not ask the window to close"
  game_wait_exit 10
  [ "$GAME_STATUS" = "0" ] || fail "closing the window gave '$GAME_STATUS', not exit status 0"
  echo "ok: closing the window ended the program with status 0"
else
  echo "skipped: closing the window ($CLOSER was not built)"
fi

# ---- run 3: --scale 2 --integer-scale, muted. 1280x960 takes the page at 2x2
# (the only whole multiples that fit), 1280x700 between black bars.
RUN=three
rm -f "$WORK/audio.raw"
GAME_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/audio.raw" \
  game_start "$RUN" --seed "$SEED" --dir "$WORK/game" --scale 2 --integer-scale --mute
expect_geometry 1280x960
PICTURE_AREA=1280x700+0+130
expect_screen title
top=$("$IM_CONVERT" "$WORK/now-full.png" -crop 1280x130+0+0 +repage -format '%[fx:maxima]' info:)
bottom=$("$IM_CONVERT" "$WORK/now-full.png" -crop 1280x130+0+830 +repage -format '%[fx:maxima]' info:)
[ "$top" = "0" ] && [ "$bottom" = "0" ] || fail "--integer-scale left no black bars above and below"
echo "ok: --scale 2 --integer-scale shows the page at exactly 2x2 pixels, letterboxed"
# A beep the game plays (attacking one's own cell) opens no audio device.
xdotool key space; expect_keys 1
xdotool key Up; expect_keys 2
xdotool key 3 space; expect_keys 4
expect_screen beep
sleep 0.5
[ ! -e "$WORK/audio.raw" ] || fail "--mute opened an audio device"
xdotool key F1; expect_keys 5; xdotool type 0
game_wait_exit 10
PICTURE_AREA=""
echo "ok: --mute opened no audio device for the beep"

# ---- run 4: --scale 1 with sound: a 640x480 window; the same beep opens the
# audio device and plays.
RUN=four
GAME_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/audio.raw" game_start "$RUN" --seed "$SEED" --dir "$WORK/game" --scale 1
expect_geometry 640x480
xdotool key space; expect_keys 1
xdotool key Up; expect_keys 2
xdotool key 3 space; expect_keys 4
for i in $(seq 1 50); do
  [ -s "$WORK/audio.raw" ] && [ "$(tr -d '\0' <"$WORK/audio.raw" | wc -c)" -gt 0 ] && break
  sleep 0.1
done
[ "$(tr -d '\0' <"$WORK/audio.raw" 2>/dev/null | wc -c)" -gt 0 ] || fail "the beep played no sound"
xdotool key F1; expect_keys 5; xdotool type 0
game_wait_exit 10
echo "ok: --scale 1 opens 640x480, and without --mute the beep is heard"

# ---- runs 6 to 8: the player's own folders and settings. Started without
# --dir in a folder with saved games of before: told where they are, once;
# the data folder is made, F12 saves into the pictures folder; F3, F4 and F5
# (the window's sound keys) never reach the game; the title follows the
# turn; the settings changed in play are kept, the command line's are not.
export GAME_CONFIG_HOME="$WORK/six-config" GAME_DATA_HOME="$WORK/six-data"
mkdir -p "$WORK/old" "$WORK/pics" "$GAME_CONFIG_HOME"
echo "XDG_PICTURES_DIR=\"$WORK/pics\"" >"$GAME_CONFIG_HOME/user-dirs.dirs"
: >"$WORK/old/VASTARON.SV4"
SETTINGS="$GAME_CONFIG_HOME/vastaron/vastaron.ini"
title_is() {
  local want=$1 i now=""
  for i in $(seq 1 50); do
    now=$(xdotool getwindowname "$WID")
    [ "$now" = "$want" ] && return 0
    sleep 0.1
  done
  fail "the window's title is '$now', not '$want'"
}
title_has() {
  local want=$1 i now=""
  for i in $(seq 1 100); do
    now=$(xdotool getwindowname "$WID")
    case "$now" in *"$want"*) return 0 ;; esac
    sleep 0.1
  done
  fail "the window's title is '$now', without '$want'"
}
RUN=six
cd "$WORK/old"
game_start "$RUN" --seed "$SEED"
cd "$ROOT"
grep -q "saved games of before are in $WORK/old (VASTARON.SV4)" "$WORK/$RUN.err" \
  || fail "not told about the saves of before: $(cat "$WORK/$RUN.err")"
[ -d "$GAME_DATA_HOME/vastaron" ] || fail "no data folder was made"
# The icon property may reach the X server a moment after the ready line
# (the GL path flushes the window's requests with its own frames).
has_icon=0
for _ in $(seq 1 50); do
  xprop -id "$WID" _NET_WM_ICON 2>/dev/null | grep -q 'Icon (64 x 64)' && { has_icon=1; break; }
  sleep 0.1
done
[ "$has_icon" = 1 ] || fail "the window has no icon"
# Desktops tie the window to its desktop entry by its class.
wm_class=$(sed -n 's/^StartupWMClass=//p' "$ROOT/packaging/vastaron.desktop.in")
xprop -id "$WID" WM_CLASS | grep -q "\"$wm_class\"" \
  || fail "the window's class is not the desktop entry's $wm_class: $(xprop -id "$WID" WM_CLASS)"
title_is "Vastaron"
xdotool key F3 F4 F4 F5 space
expect_keys 1
[ "$(cat "$WORK/$RUN.keys")" = "32" ] || fail "sound keys reached the game: $(cat "$WORK/$RUN.keys")"
expect_output "$RUN" '^vastaron: sound off \(volume 90%\)$' >/dev/null
title_is "Vastaron - sound off (volume 90%)"  # for a few seconds, then the turn again
xdotool key Up; expect_keys 2
title_is "Vastaron - Player 1 - ship 1 - 36500 credits"
xdotool key F1; expect_keys 3
title_is "Vastaron - Player 1 - ship 1 - 36500 credits - options box waiting: 1 5 9 0"
xdotool key F12
picture=$(expect_output "$RUN" '^vastaron: screen saved as ' | sed 's/^vastaron: screen saved as //')
[ "$(dirname "$picture")" = "$WORK/pics" ] || fail "the screenshot went to $picture, not the pictures folder"
sleep 1  # a window's first second is its window manager's, not the player's
xdotool windowsize "$WID" 1000 600
expect_geometry 1000x600
sleep 1.5  # the place is written once it has settled
grep -qx 'width = 1000' "$SETTINGS" && grep -qx 'height = 600' "$SETTINGS" \
  || fail "the window's size was not kept: $(cat "$SETTINGS" 2>&1)"
xdotool type 0
game_wait_exit 10
[ "$GAME_STATUS" = "0" ] || fail "run six ended with '$GAME_STATUS'"
grep -qx 'mute = true' "$SETTINGS" && grep -qx 'volume = 90' "$SETTINGS" \
  || fail "the sound settings were not kept: $(cat "$SETTINGS")"
echo "ok: without --dir the game said where the old saves are, saved its screenshot in the pictures folder;"
echo "    F3 F4 F5 are the window's, the title follows the turn and the options box, settings are kept"

# The kept size comes back; --scale wins for one run and is not written; the
# old saves are not told about again.
RUN=seven
cd "$WORK/old"
game_start "$RUN" --seed "$SEED" --scale 1
cd "$ROOT"
expect_geometry 640x480
! grep -q 'saved games of before' "$WORK/$RUN.err" || fail "told about the old saves twice"
xdotool key F11 F11  # a change in play: written, but the size stays the kept one
xdotool key space; expect_keys 1
xdotool key space; expect_keys 2
xdotool key F1; expect_keys 3; xdotool type 0
game_wait_exit 10
[ "$GAME_STATUS" = "0" ] || fail "run seven ended with '$GAME_STATUS'"
grep -qx 'width = 1000' "$SETTINGS" || fail "--scale 1 was written into the settings: $(cat "$SETTINGS")"
RUN=seven-b
game_start "$RUN" --seed "$SEED" --dir "$WORK/game"
expect_geometry 1000x600
xdotool key space; expect_keys 1
xdotool key space; expect_keys 2
xdotool key F1; expect_keys 3; xdotool type 0
game_wait_exit 10
[ "$GAME_STATUS" = "0" ] || fail "run seven-b ended with '$GAME_STATUS'"
echo "ok: the kept window size comes back; --scale is for one run only"

# A broken settings file: a warning, the defaults, and the game plays; the
# file is left as it was, and the title says so. With no folder for saved
# games the title says where they go instead.
printf '[window\nwidth = 1000\n' >"$SETTINGS"
cp "$SETTINGS" "$WORK/broken.ini"
: >"$WORK/no-data-home"
RUN=eight
mkdir -p "$WORK/eight"
cd "$WORK/eight"
GAME_DATA_HOME="$WORK/no-data-home" game_start "$RUN" --seed "$SEED"
cd "$ROOT"
expect_geometry 1280x960
grep -q "warning: $SETTINGS" "$WORK/$RUN.err" || fail "no warning about the broken settings: $(cat "$WORK/$RUN.err")"
title_has "games are saved in $WORK/eight (no folder for saved games: $WORK/no-data-home/vastaron: "
title_has "; settings not saved this run: $SETTINGS is not a settings file (line 1)"
expect_screen title
xdotool key F3
title_is "Vastaron - sound off (volume 100%)"
xdotool key space; expect_keys 1
xdotool key space; expect_keys 2
xdotool key F1; expect_keys 3; xdotool type 0
game_wait_exit 10
[ "$GAME_STATUS" = "0" ] || fail "the game with broken settings ended with '$GAME_STATUS'"
cmp -s "$SETTINGS" "$WORK/broken.ini" || fail "the broken settings file was written over: $(cat "$SETTINGS")"
echo "ok: a broken settings file is warned about, kept as it was, and the game starts with the defaults;"
echo "    the title says the settings are not saved, and where games go without their folder"
unset GAME_CONFIG_HOME GAME_DATA_HOME

# ---- run 9: F2 hands the player whose turn it is to the computer, which
# presses its keys through the same journal (the key log shows them), and F2
# takes the player back; F2 itself never reaches the game.
RUN=nine
game_start "$RUN" --seed "$SEED" --dir "$WORK/game" --mute
xdotool key space; expect_keys 1
xdotool key space; expect_keys 2
title_has "Player 1 - ship 1"
xdotool key F2
title_has "player 1: computer"
title_has "the computer plays"
xdotool key x  # typed while the computer plays: dropped
expect_keys 3  # the computer's first key
xdotool key F2
for _ in $(seq 1 50); do
  case "$(xdotool getwindowname "$WID")" in *computer*) sleep 0.1 ;; *) break ;; esac
done
case "$(xdotool getwindowname "$WID")" in *computer*) fail "F2 did not take the player back" ;; esac
if grep -qx '0 60' "$WORK/$RUN.keys"; then fail "F2 reached the game"; fi
if grep -qx '120' "$WORK/$RUN.keys"; then fail "a key typed while the computer played reached the game"; fi
xdotool key F1
title_has "options box waiting"
xdotool type 0
game_wait_exit 10
[ "$GAME_STATUS" = "0" ] || fail "run nine ended with '$GAME_STATUS'"
echo "ok: F2 hands the turn to the computer, which plays through the key journal while the title says so and what is typed is dropped, and takes it back"

# ---- run 5: fullscreen, under a window manager
if wm_start; then
  RUN=five
  game_start "$RUN" --seed "$SEED" --dir "$WORK/game" --fullscreen
  expect_geometry 1600x1200
  expect_screen title
  xdotool key F11
  expect_geometry 1280x960
  xdotool key alt+Return
  expect_geometry 1600x1200
  xdotool key x
  expect_keys 1
  [ "$(cat "$WORK/$RUN.keys")" = "120" ] || fail "fullscreen keys reached the game: $(cat "$WORK/$RUN.keys")"
  expect_screen overview  # the x took the title away
  echo "ok: --fullscreen fills the screen; F11 and Alt+Enter switch back and forth"
else
  echo "skipped: fullscreen (no window manager: install evilwm)"
fi
echo "window end-to-end test passed"
