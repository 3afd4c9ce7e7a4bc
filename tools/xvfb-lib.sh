# Shared by the window scripts: a private X server and the game in a window on
# it. Source this file; call xvfb_start first and xvfb_cleanup at exit.

XVFB_PID=""
GAME_PID=""
WM_PID=""

fail() { echo "FAIL: $*" >&2; exit 1; }

# Waits until the key log of run $RUN (written by game_start) holds $1 lines.
expect_keys() {
  local count=$1 i
  for i in $(seq 1 100); do
    [ "$(wc -l <"$WORK/$RUN.keys")" -ge "$count" ] && return 0
    sleep 0.1
  done
  fail "only $(wc -l <"$WORK/$RUN.keys") of $count keys reached the game"
}

# Starts Xvfb on a free display number and waits until it answers; its screen
# is XVFB_SCREEN (default 1600x1200x24).
xvfb_start() {
  local dispfile="$WORK/xvfb.display"
  Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1600x1200x24}" -nolisten tcp 3>"$dispfile" 2>"$WORK/xvfb.log" &
  XVFB_PID=$!
  local i
  for i in $(seq 1 100); do
    [ -s "$dispfile" ] && break
    kill -0 "$XVFB_PID" 2>/dev/null || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
    sleep 0.1
  done
  [ -s "$dispfile" ] || fail "Xvfb gave no display number"
  export DISPLAY=":$(head -n1 "$dispfile")"
  for i in $(seq 1 100); do
    xdpyinfo >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  fail "the X server on $DISPLAY does not answer"
}

# Starts the game in a window with the given options and waits for its ready
# line. Sets GAME_PID and WID; the game's output goes to $1.out / $1.err and
# the keys it receives to $1.keys. GAME_AUDIODRIVER picks SDL's audio driver
# (default: dummy); GAME_RENDER_DRIVER, when set, SDL's render driver (e.g.
# opengl, software), else the game chooses as it does for a player.
game_start() {
  local name=$1
  shift
  : >"$WORK/$name.keys"
  local render=(env -u SDL_RENDER_DRIVER)
  [ -n "${GAME_RENDER_DRIVER:-}" ] && render=(env SDL_RENDER_DRIVER="$GAME_RENDER_DRIVER")
  "${render[@]}" XDG_CONFIG_HOME="${GAME_CONFIG_HOME:-$WORK/config}" XDG_DATA_HOME="${GAME_DATA_HOME:-$WORK/data}" \
    SDL_AUDIODRIVER="${GAME_AUDIODRIVER:-dummy}" VASTARON_READY=1 \
    VASTARON_KEYLOG="$WORK/$name.keys" \
    "$GAME" "$@" >"$WORK/$name.out" 2>"$WORK/$name.err" </dev/null &
  GAME_PID=$!
  local i
  for i in $(seq 1 300); do
    grep -q '^vastaron: ready$' "$WORK/$name.out" 2>/dev/null && break
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before its window was ready: $(cat "$WORK/$name.err")"
    sleep 0.1
  done
  grep -q '^vastaron: ready$' "$WORK/$name.out" || fail "no ready line from the game within 30 s"
  WID=$(timeout 20 xdotool search --sync --onlyvisible --name '^Vastaron( |$)' | head -n1)
  [ -n "$WID" ] || fail "no window named Vastaron"
}

# Waits up to $1 seconds (default 10) for the game to end. Sets GAME_STATUS to
# its exit status, or to "running" when it did not end.
game_wait_exit() {
  local limit=${1:-10} i
  GAME_STATUS=running
  for i in $(seq 1 $((limit * 10))); do
    if ! kill -0 "$GAME_PID" 2>/dev/null; then
      GAME_STATUS=0
      wait "$GAME_PID" || GAME_STATUS=$?
      GAME_PID=""
      return 0
    fi
    sleep 0.1
  done
}

# Starts a small window manager (evilwm) on the X server, for what only a
# window manager does: fullscreen. False when there is none to start.
wm_start() {
  command -v evilwm >/dev/null || return 1
  evilwm >"$WORK/wm.log" 2>&1 &
  WM_PID=$!
  local i
  for i in $(seq 1 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  fail "the window manager did not start: $(cat "$WORK/wm.log")"
}

xvfb_cleanup() {
  if [ -n "$WM_PID" ]; then kill "$WM_PID" 2>/dev/null || true; wait "$WM_PID" 2>/dev/null || true; fi
  if [ -n "$GAME_PID" ]; then kill "$GAME_PID" 2>/dev/null || true; wait "$GAME_PID" 2>/dev/null || true; fi
  if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; wait "$XVFB_PID" 2>/dev/null || true; fi
}
