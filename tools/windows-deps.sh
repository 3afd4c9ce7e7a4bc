#!/usr/bin/env bash
# The libraries the Windows build links, cross-built once with mingw-w64 into
# DEST (build-windows/deps): zlib, libpng and SDL2 as DLLs, inih as a static
# library, and Boost's headers (header-only) linked in from the system. Their
# sources are Debian's own source packages, at the versions pinned below,
# fetched with apt-get source through a private sources list in DEST/apt:
# deb-src lines for the same archive as the machine's own sources (and the
# next release's, for a package this release no longer serves), so the
# system's apt setup is never touched. apt checks every file against the
# archive's signed index. A second run with the same versions does nothing.
# Usage: tools/windows-deps.sh DEST
set -euo pipefail

# name=version, as apt-get source takes them.
PINNED=(
  zlib=1:1.2.13.dfsg-1
  libpng1.6=1.6.39-2+deb12u5
  libsdl2=2.26.5+dfsg-1
  libinih=59-1
)
NEXT_RELEASE=trixie
HOST=x86_64-w64-mingw32
ROOT=$(cd "$(dirname "$0")/.." && pwd)

dest=$(mkdir -p "$1" && cd "$1" && pwd)
stamp="$dest/built-versions"
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "${PINNED[*]}" ]; then
  exit 0
fi
rm -rf "$dest"/{bin,lib,include,share,src}
mkdir -p "$dest"/{apt/lists/partial,apt/cache/archives/partial,apt/sources.list.d,src,include,bin,lib}

# deb-src twins of the machine's own deb lines, one-line and deb822 forms.
: >"$dest/apt/sources.list"
for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$list" ] && sed -nE 's/^[[:space:]]*deb[[:space:]]+/deb-src /p' "$list" >>"$dest/apt/sources.list"
done
for list in /etc/apt/sources.list.d/*.sources; do
  [ -f "$list" ] && sed -E 's/^Types:.*\bdeb\b.*$/Types: deb-src/' "$list" >"$dest/apt/sources.list.d/${list##*/}"
done
# The next release, for what this one no longer serves; apt takes the pinned
# version from whichever holds it.
archive=$(grep -hoE 'https?://[^ ]+/debian/?( |$)' "$dest/apt/sources.list" "$dest"/apt/sources.list.d/*.sources \
  2>/dev/null | head -n1 | tr -d ' ')
archive=${archive:-http://deb.debian.org/debian}
cat >"$dest/apt/sources.list.d/next-release.sources" <<EOF
Types: deb-src
URIs: $archive
Suites: $NEXT_RELEASE
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF

apt_private=(-o "Dir::Etc::SourceList=$dest/apt/sources.list" -o "Dir::Etc::SourceParts=$dest/apt/sources.list.d"
  -o "Dir::State::Lists=$dest/apt/lists" -o "Dir::Cache=$dest/apt/cache" -o "APT::Sandbox::User=root")
echo "Fetching the sources: ${PINNED[*]}"
apt-get "${apt_private[@]}" update -q >/dev/null
(cd "$dest/src" && apt-get "${apt_private[@]}" source -q --download-only "${PINNED[@]}" >/dev/null)
for dsc in "$dest"/src/*.dsc; do
  # apt has checked the files against the archive's signed index already.
  (cd "$dest/src" && dpkg-source --no-check -x "${dsc##*/}" >/dev/null)
done
source_of() { find "$dest/src" -mindepth 1 -maxdepth 1 -type d -name "$1-*" | head -n1; }

jobs=$(nproc)
cross=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/windows-x64.cmake" -DCMAKE_BUILD_TYPE=Release
  -DCMAKE_INSTALL_PREFIX="$dest" -DCMAKE_PREFIX_PATH="$dest" -DVASTARON_WINDOWS_DEPS="$dest")

echo "Building zlib"
zlib=$(source_of zlib)
# Debian's source leaves out zlib's Windows folder, whose version resource the
# DLL's build names; an empty one does instead.
mkdir -p "$zlib/win32" && printf '1 VERSIONINFO\nFILEVERSION 1,2,13,0\nBEGIN\nEND\n' >"$zlib/win32/zlib1.rc"
cmake -S "$zlib" -B "$zlib/build" "${cross[@]}" >/dev/null
cmake --build "$zlib/build" -j"$jobs" --target zlib >/dev/null
cp "$zlib"/build/libzlib.dll "$dest/bin/"
cp "$zlib"/build/libzlib.dll.a "$dest/lib/"
cp "$zlib"/zlib.h "$zlib"/build/zconf.h "$dest/include/"

echo "Building libpng"
png=$(source_of libpng1.6)
cmake -S "$png" -B "$png/build" "${cross[@]}" -DPNG_SHARED=ON -DPNG_STATIC=OFF -DPNG_TESTS=OFF \
  -DPNG_EXECUTABLES=OFF -DZLIB_ROOT="$dest" >/dev/null
cmake --build "$png/build" -j"$jobs" >/dev/null
cmake --install "$png/build" >/dev/null

echo "Building SDL2"
sdl=$(source_of libsdl2)
cmake -S "$sdl" -B "$sdl/build" "${cross[@]}" -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF >/dev/null
cmake --build "$sdl/build" -j"$jobs" >/dev/null
cmake --install "$sdl/build" >/dev/null

echo "Building inih"
inih=$(source_of libinih)
mkdir -p "$dest/lib/pkgconfig"
$HOST-gcc-posix -O2 -c "$inih/ini.c" -o "$inih/ini.o"
$HOST-ar rcs "$dest/lib/libinih.a" "$inih/ini.o"
cp "$inih/ini.h" "$dest/include/"
cat >"$dest/lib/pkgconfig/inih.pc" <<EOF
prefix=$dest
Name: inih
Description: simple .INI file parser
Version: ${inih##*-}
Libs: -L\${prefix}/lib -linih
Cflags: -I\${prefix}/include
EOF

# Boost is header-only; only its headers are seen, not the rest of /usr/include.
ln -sfn /usr/include/boost "$dest/include/boost"

printf '%s\n' "${PINNED[*]}" >"$stamp"
echo "The Windows libraries are in $dest"
