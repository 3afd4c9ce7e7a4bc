# Shared by the build and test scripts: installs the Debian packages that are missing,
# as root or through sudo, without asking anything, and configures the builds
# CMakePresets.json describes.

missing_packages() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$' || echo "$p"
  done
}

install_packages() {
  local missing
  missing=$(missing_packages "$@")
  [ -z "$missing" ] && return 0
  local as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null; then
      as_root=(sudo -n)
    else
      echo "These packages are missing and this is not root (and there is no sudo):" $missing >&2
      exit 1
    fi
  fi
  echo "Installing:" $missing
  # console-data asks about keymaps unless told not to ask at all.
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q </dev/null
  # shellcheck disable=SC2086
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q \
    -o Dpkg::Options::=--force-confdef -o Dpkg::Options::=--force-confold $missing </dev/null
}

# build_needs_missing: one line for each thing the build needs that this
# system lacks, its Debian package first ("console-data: the font file ...").
# Looks at the things themselves (programs, pkg-config modules, headers, the
# font files), not at a package database, so it answers on any system.
# VASTARON_FONT_DIR stands for /usr/share/consolefonts (for the tests).
build_needs_missing() {
  local fonts=${VASTARON_FONT_DIR:-/usr/share/consolefonts} font module package
  command -v cmake >/dev/null 2>&1 || echo "cmake: the program cmake"
  command -v ninja >/dev/null 2>&1 || echo "ninja-build: the program ninja"
  command -v c++ >/dev/null 2>&1 || echo "build-essential: a C++ compiler (c++)"
  if ! command -v pkg-config >/dev/null 2>&1; then
    echo "pkg-config: the program pkg-config"
  else
    for module in sdl2:libsdl2-dev libpng:libpng-dev inih:libinih-dev; do
      package=${module#*:} module=${module%%:*}
      pkg-config --exists "$module" || echo "$package: the library $module (pkg-config finds no $module.pc)"
    done
  fi
  if command -v c++ >/dev/null 2>&1 && ! echo '#include <boost/version.hpp>' | c++ -E -x c++ - >/dev/null 2>&1; then
    echo "libboost-dev: the Boost headers (boost/version.hpp)"
  fi
  for font in cp865-8x14.psf.gz cp857-8x14.psf.gz; do
    [ -f "$fonts/$font" ] || echo "console-data: the font file $fonts/$font"
  done
}

# ensure_build_needs: what the build needs and this system lacks is installed
# with apt-get when there is one; otherwise, or when something is still
# missing, it is named and the answer is non-zero. Nothing is installed when
# nothing is missing.
ensure_build_needs() {
  local missing
  missing=$(build_needs_missing)
  [ -z "$missing" ] && return 0
  if command -v apt-get >/dev/null 2>&1; then
    # shellcheck disable=SC2046
    install_packages $(printf '%s\n' "$missing" | sed 's/:.*//' | sort -u)
    missing=$(build_needs_missing)
    [ -z "$missing" ] && return 0
  fi
  echo "The game's build needs these, which this system lacks (Debian's package names first;" >&2
  echo "another system's packages may be named otherwise):" >&2
  printf '%s\n' "$missing" | sed 's/^/  /' >&2
  return 1
}

# forget_other_generator NAME: a build-NAME folder that an earlier, hand-typed
# command configured with another generator than the presets' is configured
# afresh (its cache goes; what it built stays).
forget_other_generator() {
  local dir
  dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build-$1"
  if [ -f "$dir/CMakeCache.txt" ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$dir/CMakeCache.txt"; then
    rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
  fi
}

# configure_preset NAME: `cmake --preset NAME` in the source tree, quietly (its
# errors still show).
configure_preset() {
  forget_other_generator "$1"
  (cd "$(dirname "${BASH_SOURCE[0]}")/.." && cmake --preset "$1" >/dev/null)
}

# build_preset NAME [cmake --build options...]: configures and builds build-NAME.
build_preset() {
  local name=$1
  shift
  configure_preset "$name"
  (cd "$(dirname "${BASH_SOURCE[0]}")/.." && cmake --build --preset "$name" "$@")
}

# The Windows build: the cross compilers (posix threads), wine to run what they
# make, dpkg-dev to unpack the libraries' Debian sources, googletest's sources,
# icoutils to pack the programs' icon, and unzip for the zip's test.
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64 dpkg-dev
  googletest icoutils unzip)
BUILD_PACKAGES=(build-essential cmake ninja-build pkg-config libsdl2-dev libpng-dev libinih-dev console-data libboost-dev
  libssl-dev libsqlite3-dev zlib1g-dev libbrotli-dev)
TEST_PACKAGES=("${BUILD_PACKAGES[@]}" libgtest-dev libbenchmark-dev clang libclang-rt-14-dev xvfb xdotool imagemagick x11-utils evilwm
  lintian appstream desktop-file-utils libxtst-dev libxdamage-dev clang-format git
  "${WINDOWS_PACKAGES[@]}")
