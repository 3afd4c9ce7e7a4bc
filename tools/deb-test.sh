#!/usr/bin/env bash
# Builds the Debian package, installs it with apt (which pulls in what it
# depends on), checks what it put where, plays the installed program headless
# from an unrelated directory up to the title (so it found its picture file),
# and removes the package again. Prints the package's size.
# Usage: tools/deb-test.sh [BUILD-DIR]   (default: build-deb)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build-deb}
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

cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DVASTARON_TESTS=OFF -DVASTARON_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j"$(nproc)"
rm -f "$BUILD"/vastaron_*.deb
(cd "$BUILD" && cpack --config CPackConfig.cmake >/dev/null)
deb=$(ls "$BUILD"/vastaron_*.deb)
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"
dpkg-deb -f "$deb" Package Version Depends

WORK=$(mktemp -d "${TMPDIR:-/tmp}/vastaron-deb.XXXXXX")
installed=0
cleanup() {
  if [ "$installed" = 1 ]; then
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get remove -y -q vastaron >/dev/null </dev/null || true
  fi
  rm -rf "$WORK"
}
trap cleanup EXIT

depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2 libpng libstdc++; do
  grep -q "$lib" <<<"$depends" || fail "the package does not depend on $lib: $depends"
done

installed=1
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$deb" </dev/null >"$WORK/apt.log" 2>&1 \
  || { cat "$WORK/apt.log" >&2; fail "apt-get could not install the package"; }
echo "ok: installed with apt-get"

for f in /usr/bin/vastaron /usr/share/vastaron/VASTARON.DAT /usr/share/applications/vastaron.desktop \
  /usr/share/man/man6/vastaron.6.gz /usr/share/doc/vastaron/copyright /usr/share/doc/vastaron/GUIDE.md \
  /usr/share/icons/hicolor/48x48/apps/vastaron.png /usr/share/icons/hicolor/256x256/apps/vastaron.png; do
  [ -s "$f" ] || fail "the package did not install $f"
done
# Each icon's PNG header gives its width and height (bytes 16-23, big-endian).
for icon in /usr/share/icons/hicolor/*/apps/vastaron.png; do
  size=$(basename "$(dirname "$(dirname "$icon")")")
  read -r w1 w2 w3 w4 h1 h2 h3 h4 < <(od -An -tu1 -j16 -N8 "$icon")
  [ "$(( (w1 << 24) + (w2 << 16) + (w3 << 8) + w4 ))x$(( (h1 << 24) + (h2 << 16) + (h3 << 8) + h4 ))" = "$size" ] \
    || fail "$icon is not $size"
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate /usr/share/applications/vastaron.desktop || fail "the desktop entry is not valid"
fi
warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l /usr/share/man/man6/vastaron.6.gz 2>&1 >"$WORK/man.txt") || true
[ -z "$warnings" ] || fail "the manual page has faults: $warnings"
grep -q -- '--replay FILE' "$WORK/man.txt" || fail "the manual page does not read as one"
echo "ok: program, picture file, desktop entry, icons, manual page and guide are in place"

# From a directory with no picture file in it the installed one must be found.
# A picture file that cannot be read is reported on the loading screen, which
# the title then clears, and with a beep each: the sound log shows it.
mkdir -p "$WORK/play"
(cd "$WORK/play" && /usr/bin/vastaron --headless --seed 3 --keys '' --out "$WORK/title") >"$WORK/run.out" \
  || fail "the installed program failed: $(cat "$WORK/run.out")"
[ "$(tail -n1 "$WORK/run.out")" = "ended: script" ] || fail "the run did not end by its script"
grep -q 'Vastaron v1.00' "$WORK/title/screen.txt" || fail "the title is not on the screen: $(cat "$WORK/title/screen.txt")"
! grep -q 'ERROR CODE' "$WORK/title/screen.txt" || fail "the installed program reported an error"
[ ! -s "$WORK/title/sound.txt" ] || fail "the installed program beeped while loading (an error): $(head -3 "$WORK/title/sound.txt")"
# The first ship's map shows the ship pictures: the same as the build tree's.
(cd "$WORK/play" && /usr/bin/vastaron --headless --seed 3 --keys ' {Up}' --out "$WORK/map") >/dev/null \
  || fail "the installed program failed on the map"
"$BUILD/vastaron" --headless --seed 3 --keys ' {Up}' --dir "$WORK/play" --out "$WORK/map-build" >/dev/null
cmp -s "$WORK/map/screen.png" "$WORK/map-build/screen.png" || fail "the installed program draws other pictures"
[ -z "$(ls -A "$WORK/play")" ] || fail "the program left files in the directory it ran in: $(ls -A "$WORK/play")"
echo "ok: the installed program finds its installed picture file and reaches the title from another directory"
/usr/bin/vastaron --version

"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get remove -y -q vastaron >/dev/null </dev/null
installed=0
[ ! -e /usr/bin/vastaron ] && [ ! -e /usr/share/vastaron/VASTARON.DAT ] || fail "removing the package left files"
echo "ok: removed"
echo "Debian package test passed"
