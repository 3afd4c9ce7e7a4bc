# The test groups beyond the unit tests, registered in the test build
# (cmake --preset test). Each is a label, so `ctest --preset whole -L GROUP`
# runs one group, and `cmake --workflow --preset test` runs all but "long":
#
#   window    the game in a real window under Xvfb, from this build (drawing
#             its own pixels) and from the sanitizer build (through SDL's GL
#             renderer) (tools/window-e2e.sh), and its picture's strokes at
#             four window sizes, both ways (tools/window-scaling.sh)
#   bench     the benchmarks, briefly, to show they run
#   sanitize  the unit and whole-game tests again, under AddressSanitizer and
#             UBSan (ctest --preset sanitize)
#   web       the browser page in chromium (tools/web-test.sh)
#   package   the Debian package: lintian, installed, played and removed
#             (tools/deb-test.sh)
#   fuzz      each fuzz target for 20 seconds (tools/fuzz.sh)
#   windows   the Windows build (cmake --workflow --preset windows: its
#             libraries cross-built once, the programs, the unit tests under
#             wine, the zip), then its programs under wine against this
#             build's: the same files for the same keys, saves restored both
#             ways, a network game between the two, the window under Xvfb,
#             and the zip unpacked (tools/windows-test.sh)
#   long      the long monkey run under the sanitizers (tools/monkey.sh), and
#             games saving one slot at once by the thousand (save.race)
#
# The other builds are made by their presets: the scripts build what they test,
# and the sanitizer build is made once, by the setup test build.sanitize that
# the groups needing it pull in. Each of these tests runs alone (RUN_SERIAL):
# the window's are timed by what it shows, and the rest keep every core busy.
set(_root "${CMAKE_CURRENT_SOURCE_DIR}")
set(_sanitize_build "${_root}/build-sanitize")

function(vastaron_group_test name label)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "COMMAND;NEEDS;ENVIRONMENT")
  add_test(NAME ${name} COMMAND ${arg_COMMAND} WORKING_DIRECTORY "${_root}")
  set_tests_properties(${name} PROPERTIES LABELS ${label} RUN_SERIAL ON)
  if(arg_NEEDS)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED "${arg_NEEDS}")
  endif()
  if(arg_ENVIRONMENT)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${arg_ENVIRONMENT}")
  endif()
endfunction()

vastaron_group_test(build.sanitize build COMMAND "${_root}/tools/build-preset.sh" sanitize)
set_tests_properties(build.sanitize PROPERTIES FIXTURES_SETUP sanitize-build)

vastaron_group_test(sanitize sanitize COMMAND ${CMAKE_CTEST_COMMAND} --preset sanitize NEEDS sanitize-build)

if(VASTARON_WINDOW)
  vastaron_group_test(window.test window COMMAND "${_root}/tools/window-e2e.sh" "${CMAKE_CURRENT_BINARY_DIR}")
  # The key bar clicked with the pointer, through the window's pixels and
  # SDL's GL renderer; without --key-bar the window is as before.
  vastaron_group_test(window.key-bar window COMMAND "${_root}/tools/window-keybar-e2e.sh" "${CMAKE_CURRENT_BINARY_DIR}")
  # Xvfb has no GPU, so the first draws into the window's own pixels; this one
  # takes the path a GPU gets, SDL's GL renderer. The system's own libraries
  # behind the window (D-Bus, the GL driver) keep some memory to the end, so
  # leaks are not counted there; every other check is on.
  vastaron_group_test(window.sanitize window COMMAND "${_root}/tools/window-e2e.sh" "${_sanitize_build}"
    NEEDS sanitize-build ENVIRONMENT ASAN_OPTIONS=detect_leaks=0 GAME_RENDER_DRIVER=opengl)
  # The picture at the sizes players use keeps every stroke of every letter,
  # drawn by the window itself and through SDL's GL renderer.
  vastaron_group_test(window.scaling window COMMAND "${_root}/tools/window-scaling.sh" "${CMAKE_CURRENT_BINARY_DIR}")
  vastaron_group_test(window.scaling.gl window COMMAND "${_root}/tools/window-scaling.sh" "${CMAKE_CURRENT_BINARY_DIR}"
    ENVIRONMENT GAME_RENDER_DRIVER=opengl)
endif()

if(TARGET vastaron_bench)
  vastaron_group_test(bench bench COMMAND vastaron_bench --benchmark_min_time=0.01)
endif()

# The page joins a game hosted by this build's program.
vastaron_group_test(web web COMMAND "${_root}/tools/web-test.sh" "${CMAKE_CURRENT_BINARY_DIR}")
vastaron_group_test(package package COMMAND "${_root}/tools/deb-test.sh")
vastaron_group_test(fuzz fuzz COMMAND "${_root}/tools/fuzz.sh" 20)

vastaron_group_test(build.windows windows COMMAND "${_root}/tools/windows-build.sh")
set_tests_properties(build.windows PROPERTIES FIXTURES_SETUP windows-build)
foreach(mode same saves net window zip)
  vastaron_group_test(windows.${mode} windows COMMAND "${_root}/tools/windows-test.sh" ${mode} "${CMAKE_CURRENT_BINARY_DIR}"
    NEEDS windows-build)
endforeach()
vastaron_group_test(monkey long COMMAND "${_root}/tools/monkey.sh" NEEDS sanitize-build)

# Two and three writers saving one slot 1,000 times each, and 1,000 pairs of
# whole games saving one slot at the same moment, in processes of their own
# and with the same process number: the figures are in the test's output.
if(VASTARON_BUILD_TESTS)
  vastaron_group_test(save.race long COMMAND $<TARGET_FILE:vastaron_tests> --gtest_filter=SaveRace.*
    ENVIRONMENT VASTARON_SAVE_RACE_PAIRS=1000 VASTARON_SAVE_RACE_ROUNDS=1000)
endif()
