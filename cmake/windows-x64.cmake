# Cross-building the Windows programs (64-bit) on Debian with mingw-w64: the
# posix flavour of the compilers, which has std::thread. The libraries come
# from VASTARON_WINDOWS_DEPS (tools/windows-deps.sh builds them there) and the
# compiler's own folder, never from the build machine. Programs built here run
# under wine (tools/wine-run.sh), which is how the tests run.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(VASTARON_WINDOWS_HOST x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${VASTARON_WINDOWS_HOST}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VASTARON_WINDOWS_HOST}-g++-posix)
set(CMAKE_RC_COMPILER ${VASTARON_WINDOWS_HOST}-windres)

set(VASTARON_WINDOWS_DEPS "${CMAKE_BINARY_DIR}/deps" CACHE PATH "Where the cross-built libraries are")
set(CMAKE_FIND_ROOT_PATH /usr/${VASTARON_WINDOWS_HOST} "${VASTARON_WINDOWS_DEPS}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the cross-built libraries' files only.
set(ENV{PKG_CONFIG_LIBDIR} "${VASTARON_WINDOWS_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# Test programs run under wine, in a wine prefix of the build's own.
get_filename_component(_vastaron_root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR "${_vastaron_root}/tools/wine-run.sh")
