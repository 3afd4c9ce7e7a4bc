# The Windows build (cmake --preset windows, with cmake/windows-x64.cmake):
# the libraries it links are cross-built once into VASTARON_WINDOWS_DEPS,
# GoogleTest is built from Debian's sources, and every DLL a program imports
# beyond Windows' own is copied beside the programs, so they run under wine
# from the build folder as they do from the zip.
execute_process(COMMAND "${CMAKE_CURRENT_SOURCE_DIR}/tools/windows-deps.sh" "${VASTARON_WINDOWS_DEPS}"
  RESULT_VARIABLE _deps_result)
if(NOT _deps_result EQUAL 0)
  message(FATAL_ERROR "The Windows libraries could not be built (tools/windows-deps.sh)")
endif()
list(PREPEND CMAKE_PREFIX_PATH "${VASTARON_WINDOWS_DEPS}")
set(Boost_INCLUDE_DIR "${VASTARON_WINDOWS_DEPS}/include")
# Asio's sockets are Winsock's.
set(VASTARON_NET_SYSTEM_LIBRARIES ws2_32 mswsock)

# The DLLs of the programs, found where mingw-w64 and the libraries keep them.
set(VASTARON_WINDOWS_DLL_PATH "${VASTARON_WINDOWS_DEPS}/bin"
  /usr/lib/gcc/${VASTARON_WINDOWS_HOST}/12-posix /usr/${VASTARON_WINDOWS_HOST}/lib)
file(GLOB _gcc_dirs LIST_DIRECTORIES true /usr/lib/gcc/${VASTARON_WINDOWS_HOST}/*-posix)
list(APPEND VASTARON_WINDOWS_DLL_PATH ${_gcc_dirs})
list(REMOVE_DUPLICATES VASTARON_WINDOWS_DLL_PATH)

# vastaron_windows_dlls(TARGET): TARGET carries the manifest (unless ICON
# says it has the programs' resources), and after each build of it the DLLs
# it imports (and theirs, in turn) are copied beside it.
function(vastaron_windows_dlls target)
  if(NOT ARGN STREQUAL "ICON")
    target_sources(${target} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/packaging/windows/manifest.rc")
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND "${CMAKE_CURRENT_SOURCE_DIR}/tools/windows-dlls.sh" copy "$<TARGET_FILE_DIR:${target}>"
            "$<TARGET_FILE:${target}>" ${VASTARON_WINDOWS_DLL_PATH}
    VERBATIM)
endfunction()

# The application manifest every program carries, and the game's two
# programs their icon too (packaging/windows; the icon is drawn in
# cmake/WindowsPackage.cmake).
enable_language(RC)
set(VASTARON_WINDOWS_ICON "${CMAKE_BINARY_DIR}/vastaron.ico")
set(VASTARON_WINDOWS_MANIFEST "${CMAKE_CURRENT_SOURCE_DIR}/packaging/windows/vastaron.manifest")
configure_file(packaging/windows/vastaron.rc.in "${CMAKE_BINARY_DIR}/vastaron.rc" @ONLY)
set_source_files_properties("${CMAKE_BINARY_DIR}/vastaron.rc" PROPERTIES OBJECT_DEPENDS "${VASTARON_WINDOWS_ICON}")

# vastaron_windows_program(TARGET): one of the game's programs, with its icon.
function(vastaron_windows_program target)
  target_sources(${target} PRIVATE "${CMAKE_BINARY_DIR}/vastaron.rc")
  vastaron_windows_dlls(${target} ICON)
endfunction()

# GoogleTest for the tests, from the sources Debian's googletest package keeps.
function(vastaron_windows_gtest)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
  # googletest names its own GTest:: targets from 1.11 on.
  if(NOT TARGET GTest::gtest)
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
endfunction()
