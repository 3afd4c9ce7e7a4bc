#!/usr/bin/env bash
# What tools/play.sh does before it builds: with everything there it installs
# nothing, also where there is no apt-get; with something missing and no
# apt-get it names what to install and stops; with apt-get it installs the
# missing package and goes on. apt-get and dpkg-query are stand-ins that log
# what they were asked, and the font folder is a scratch one.
# Usage: tests/play_script_test.sh SOURCE-DIR
set -euo pipefail
ROOT=${1:-$(cd "$(dirname "$0")/.." && pwd)}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# A PATH with the real programs the check uses and no apt-get.
mkdir -p "$WORK/bin" "$WORK/fonts"
for tool in cmake ninja c++ pkg-config sed sort cat mkdir cp env; do
  path=$(command -v "$tool") || fail "this system has no $tool"
  ln -s "$path" "$WORK/bin/$tool"
done
cp /usr/share/consolefonts/cp865-8x14.psf.gz /usr/share/consolefonts/cp857-8x14.psf.gz "$WORK/fonts/"
check() {  # check FONT-DIR PATH: runs ensure_build_needs, its stderr in $WORK/said
  env -i PATH="$2" VASTARON_FONT_DIR="$1" "$BASH" -c \
    "source '$ROOT/tools/packages-lib.sh' && ensure_build_needs" 2>"$WORK/said"
}

check "$WORK/fonts" "$WORK/bin" || fail "everything is there, yet: $(cat "$WORK/said")"
[ ! -s "$WORK/said" ] || fail "said something with nothing missing: $(cat "$WORK/said")"

mkdir -p "$WORK/no-fonts"
if check "$WORK/no-fonts" "$WORK/bin"; then fail "went on without the font files"; fi
grep -q "console-data: the font file $WORK/no-fonts/cp865-8x14.psf.gz" "$WORK/said" \
  || fail "the missing font was not named: $(cat "$WORK/said")"
! grep -q "apt-get" "$WORK/said" || fail "apt-get was called where there is none: $(cat "$WORK/said")"

# With apt-get (and root, as id says): the missing package is installed, the
# rest is left alone, and the check goes on.
mkdir -p "$WORK/apt"
cp -r "$WORK/bin/." "$WORK/apt/"
cat >"$WORK/apt/apt-get" <<SCRIPT
#!$BASH
echo "\$*" >>"$WORK/apt.log"
case "\$*" in *install*console-data*) cp "$WORK/fonts/"* "$WORK/no-fonts/" ;; esac
SCRIPT
printf '#!%s\necho "unknown ok not-installed"\n' "$BASH" >"$WORK/apt/dpkg-query"
printf '#!%s\necho 0\n' "$BASH" >"$WORK/apt/id"
chmod +x "$WORK/apt/apt-get" "$WORK/apt/dpkg-query" "$WORK/apt/id"
check "$WORK/no-fonts" "$WORK/apt" || fail "apt-get did not mend it: $(cat "$WORK/said")"
grep -q "install .*console-data" "$WORK/apt.log" || fail "console-data was not installed: $(cat "$WORK/apt.log")"
! grep -q "libsdl2-dev\|cmake" "$WORK/apt.log" || fail "installed what was there: $(cat "$WORK/apt.log")"
echo "play script checks ok"
