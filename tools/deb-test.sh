#!/usr/bin/env bash
# Builds the Debian package (cmake --workflow --preset package, in
# build-package/), has lintian check it (no error and no warning may remain)
# and appstreamcli its AppStream file when they are installed, installs it
# with apt (which pulls in what it depends on), checks what it put where,
# plays the installed program headless from an unrelated directory up to the
# title (so it found its picture file), and removes the package again. Prints
# the package's size.
# Usage: tools/deb-test.sh
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$ROOT/build-package
# shellcheck source=tools/packages-lib.sh
source "$ROOT/tools/packages-lib.sh"
install_packages "${BUILD_PACKAGES[@]}"

fail() { echo "FAIL: $*" >&2; exit 1; }
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo -n)

if [ -z "$(missing_packages vastaron)" ]; then
  fail "a vastaron package is installed already; this test installs and removes its own" \
    "(remove it first: apt-get remove vastaron)"
fi

rm -f "$BUILD"/vastaron_*.deb
configure_preset package
(cd "$ROOT" && cmake --build --preset package && cpack --preset package >/dev/null)
deb=$(ls "$BUILD"/vastaron_*.deb)
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"
dpkg-deb -f "$deb" Package Version Maintainer Depends

WORK=$(mktemp -d "${TMPDIR:-/tmp}/vastaron-deb.XXXXXX")
installed=0
cleanup() {
  if [ "$installed" = 1 ]; then
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 remove -y -q vastaron >/dev/null </dev/null || true
  fi
  rm -rf "$WORK"
}
trap cleanup EXIT

depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2 libpng libstdc++; do
  grep -q "$lib" <<<"$depends" || fail "the package does not depend on $lib: $depends"
done

# lintian's errors and warnings (its notes and pedantic hints are shown, not
# counted). It warns when run as root; that line is not about the package.
if command -v lintian >/dev/null; then
  lintian --info --display-info --pedantic --tag-display-limit 0 "$deb" 2>&1 \
    | grep -v '^running with root privileges is not recommended!$' >"$WORK/lintian.txt" || true
  if grep -qE '^[EW]: ' "$WORK/lintian.txt"; then
    cat "$WORK/lintian.txt" >&2
    fail "lintian found errors or warnings in the package"
  fi
  grep -E '^[IPX]: ' "$WORK/lintian.txt" | sed 's/^/  lintian: /' || true
  echo "ok: lintian reports no error and no warning"
else
  echo "skipped: lintian (not installed)"
fi
metainfo=$(dpkg-deb -c "$deb" | grep -o '\./usr/share/metainfo/.*\.metainfo\.xml$' | sed 's/^\.//')
[ -n "$metainfo" ] || fail "the package has no AppStream metainfo file"
# The game's AppStream id names its metainfo file, desktop entry and icons
# alike, and is its own: reverse-DNS, not a placeholder's example domain.
APP_ID=$(basename "$metainfo" .metainfo.xml)
[[ "$APP_ID" =~ ^[a-z][a-z0-9-]*(\.[A-Za-z0-9_-]+){2,}$ ]] || fail "'$APP_ID' is not a reverse-DNS AppStream id"
case "$APP_ID" in example.* | *.example.* | *.example) fail "the AppStream id '$APP_ID' is a placeholder" ;; esac
DESKTOP=/usr/share/applications/$APP_ID.desktop

installed=1
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -q "$deb" </dev/null >"$WORK/apt.log" 2>&1 \
  || { cat "$WORK/apt.log" >&2; fail "apt-get could not install the package"; }
echo "ok: installed with apt-get"

GAME=/usr/games/vastaron
WINDOW=/usr/libexec/vastaron/vastaron-window
for f in "$GAME" "$WINDOW" /usr/share/vastaron/VASTARON.DAT "$DESKTOP" "$metainfo" \
  /usr/share/man/man6/vastaron.6.gz /usr/share/doc/vastaron/copyright /usr/share/doc/vastaron/changelog.gz \
  /usr/share/doc/vastaron/GUIDE.md /usr/share/doc/vastaron/QUIRKS.md \
  "/usr/share/icons/hicolor/48x48/apps/$APP_ID.png" "/usr/share/icons/hicolor/256x256/apps/$APP_ID.png"; do
  [ -s "$f" ] || fail "the package did not install $f"
done
grep -qx "Exec=$GAME" "$DESKTOP" || fail "the desktop entry does not start $GAME"
grep -qx "Icon=$APP_ID" "$DESKTOP" || fail "the desktop entry's icon is not $APP_ID"
grep -qx "StartupWMClass=$(basename "$WINDOW")" "$DESKTOP" || fail "the desktop entry does not name the window's class"
grep -q "<id>$APP_ID</id>" "$metainfo" || fail "the metainfo file's id is not $APP_ID"
grep -q "<launchable type=\"desktop-id\">$APP_ID.desktop</launchable>" "$metainfo" \
  || fail "the metainfo file does not launch $APP_ID.desktop"
grep -q "<icon type=\"stock\">$APP_ID</icon>" "$metainfo" || fail "the metainfo file's icon is not $APP_ID"
others=$(dpkg -L vastaron | grep -E '/share/(applications/.*\.desktop|icons/.*\.png)$' \
  | grep -v "/$APP_ID\.\(desktop\|png\)$" || true)
[ -z "$others" ] || fail "not named after the AppStream id $APP_ID: $others"
echo "ok: the AppStream id $APP_ID names the metainfo file, the desktop entry and the icons"
# Each icon's PNG header gives its width and height (bytes 16-23, big-endian).
for icon in /usr/share/icons/hicolor/*/apps/"$APP_ID".png; do
  size=$(basename "$(dirname "$(dirname "$icon")")")
  read -r w1 w2 w3 w4 h1 h2 h3 h4 < <(od -An -tu1 -j16 -N8 "$icon")
  [ "$(( (w1 << 24) + (w2 << 16) + (w3 << 8) + w4 ))x$(( (h1 << 24) + (h2 << 16) + (h3 << 8) + h4 ))" = "$size" ] \
    || fail "$icon is not $size"
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$DESKTOP" || fail "the desktop entry is not valid"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --explain "$metainfo" >"$WORK/appstream.txt" 2>&1 \
    || { cat "$WORK/appstream.txt" >&2; fail "the AppStream metainfo file is not valid"; }
  echo "ok: appstreamcli validates $metainfo"
else
  echo "skipped: appstreamcli (not installed)"
fi
warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l /usr/share/man/man6/vastaron.6.gz 2>&1 >"$WORK/man.txt") || true
[ -z "$warnings" ] || fail "the manual page has faults: $warnings"
grep -q -- '--replay FILE' "$WORK/man.txt" || fail "the manual page does not read as one"
echo "ok: programs, picture file, desktop entry, AppStream file, icons, manual page, changelog and guide are in place"

# Only the window program loads SDL; the program hands over to it for a
# window, found from its own place. Without a display the window program
# says so (a message only it prints).
readelf -d "$WINDOW" | grep -q 'NEEDED.*libSDL2' \
  || fail "the window program does not link SDL"
! readelf -d "$GAME" | grep -q 'NEEDED.*SDL' || fail "the program links SDL, which only the window needs"
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$GAME" --mute --dir "$WORK" >/dev/null 2>"$WORK/nodisplay.err" \
  || status=$?
[ "$status" = 1 ] && grep -q 'no display to open the window on' "$WORK/nodisplay.err" \
  || fail "the installed program did not hand over to its window program (status $status): $(cat "$WORK/nodisplay.err")"
echo "ok: the installed program hands a window over to the window program, the only one that loads SDL"

# From a directory with no picture file in it the installed one must be found.
# A picture file that cannot be read is reported on the loading screen, which
# the title then clears, and with a beep each: the sound log shows it.
mkdir -p "$WORK/play"
(cd "$WORK/play" && "$GAME" --headless --seed 3 --keys '' --out "$WORK/title") >"$WORK/run.out" \
  || fail "the installed program failed: $(cat "$WORK/run.out")"
[ "$(tail -n1 "$WORK/run.out")" = "ended: script" ] || fail "the run did not end by its script"
grep -q 'Vastaron v1.00' "$WORK/title/screen.txt" || fail "the title is not on the screen: $(cat "$WORK/title/screen.txt")"
! grep -q 'ERROR CODE' "$WORK/title/screen.txt" || fail "the installed program reported an error"
[ ! -s "$WORK/title/sound.txt" ] || fail "the installed program beeped while loading (an error): $(head -3 "$WORK/title/sound.txt")"
# The first ship's map shows the ship pictures: the same as the build tree's.
(cd "$WORK/play" && "$GAME" --headless --seed 3 --keys ' {Up}' --out "$WORK/map") >/dev/null \
  || fail "the installed program failed on the map"
"$BUILD/vastaron" --headless --seed 3 --keys ' {Up}' --dir "$WORK/play" --out "$WORK/map-build" >/dev/null
cmp -s "$WORK/map/screen.png" "$WORK/map-build/screen.png" || fail "the installed program draws other pictures"
[ -z "$(ls -A "$WORK/play")" ] || fail "the program left files in the directory it ran in: $(ls -A "$WORK/play")"
echo "ok: the installed program finds its installed picture file and reaches the title from another directory"
"$GAME" --version

"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 remove -y -q vastaron >/dev/null </dev/null
installed=0
[ ! -e "$GAME" ] && [ ! -e /usr/share/vastaron/VASTARON.DAT ] && [ ! -e "$metainfo" ] || fail "removing the package left files"
echo "ok: removed"
echo "Debian package test passed"
