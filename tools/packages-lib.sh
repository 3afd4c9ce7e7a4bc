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
BUILD_PACKAGES=(build-essential cmake ninja-build pkg-config libsdl2-dev libpng-dev libinih-dev console-data libboost-dev)
TEST_PACKAGES=("${BUILD_PACKAGES[@]}" libgtest-dev libbenchmark-dev clang libclang-rt-14-dev xvfb xdotool imagemagick x11-utils evilwm
  lintian appstream desktop-file-utils libxtst-dev libxdamage-dev clang-format git
  "${WINDOWS_PACKAGES[@]}")
