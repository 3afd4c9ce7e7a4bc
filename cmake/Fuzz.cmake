# The fuzz targets (cmake --preset fuzz): every tests/fuzz/NAME_fuzz.cpp is the
# program NAME_fuzz, linked with libFuzzer against the game, the hosts'
# shared code, network play and the command line, and the test fuzz.NAME
# (label fuzz) that runs it from its seed corpus tests/fuzz/corpus/NAME for a
# bounded time (tools/fuzz-run.sh).
# A target names libFuzzer options of its own in a line of its source:
#   // libFuzzer options: -max_len=4096
file(GLOB VASTARON_FUZZ_SOURCES CONFIGURE_DEPENDS tests/fuzz/*_fuzz.cpp)
foreach(source ${VASTARON_FUZZ_SOURCES})
  get_filename_component(program "${source}" NAME_WE)
  string(REGEX REPLACE "_fuzz$" "" name "${program}")
  add_executable(${program} "${source}")
  target_include_directories(${program} PRIVATE tests)
  target_link_libraries(${program} PRIVATE vastaron_net vastaron_options)
  target_link_options(${program} PRIVATE -fsanitize=fuzzer)

  file(STRINGS "${source}" options REGEX "^// libFuzzer options:")
  string(REGEX REPLACE "^// libFuzzer options:" "" options "${options}")
  separate_arguments(options UNIX_COMMAND "${options}")
  add_test(NAME fuzz.${name}
    COMMAND "${CMAKE_CURRENT_SOURCE_DIR}/tools/fuzz-run.sh" $<TARGET_FILE:${program}> ${name} ${options})
  set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz)
endforeach()
