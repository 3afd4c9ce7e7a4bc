# The sanitizer build's own default options (cmake/sanitizer_defaults.cpp),
# linked into each of its programs, so the tests, the window and a hand-run
# program all check the same way without ASAN_OPTIONS or UBSAN_OPTIONS.
#
# LeakSanitizer cannot run everywhere (not under ptrace, for one); where a
# probe program shows that it cannot, the leak check is off and every other
# check stays on.
set(_probe "${CMAKE_CURRENT_BINARY_DIR}/lsan-probe/probe.cpp")
file(WRITE "${_probe}" "int main() { return 0; }\n")
try_run(_probe_run _probe_built "${CMAKE_CURRENT_BINARY_DIR}/lsan-probe" "${_probe}"
  COMPILE_DEFINITIONS -fsanitize=address
  LINK_OPTIONS -fsanitize=address
  RUN_OUTPUT_VARIABLE _probe_output)
set(VASTARON_DETECT_LEAKS 1)
if(_probe_built AND NOT _probe_run EQUAL 0 AND _probe_output MATCHES "LeakSanitizer")
  set(VASTARON_DETECT_LEAKS 0)
  message(STATUS "LeakSanitizer does not work here; the sanitizer build does not check for leaks")
endif()
set_property(SOURCE cmake/sanitizer_defaults.cpp PROPERTY
  COMPILE_DEFINITIONS VASTARON_DETECT_LEAKS="${VASTARON_DETECT_LEAKS}")
foreach(program vastaron vastaron_tests)
  if(TARGET ${program})
    target_sources(${program} PRIVATE cmake/sanitizer_defaults.cpp)
  endif()
endforeach()
