# The fuzz build (cmake --preset fuzz): everything is compiled with libFuzzer's
# coverage instrumentation, under AddressSanitizer and UBSan; each fuzz target
# then links libFuzzer's driver (cmake/Fuzz.cmake).
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "VASTARON_FUZZ needs clang and libFuzzer: configure with cmake --preset fuzz")
endif()
if(VASTARON_WINDOW OR NOT VASTARON_TESTS STREQUAL "OFF")
  message(FATAL_ERROR "VASTARON_FUZZ builds only the game and the fuzz targets: "
    "use it with VASTARON_WINDOW=OFF and VASTARON_TESTS=OFF (cmake --preset fuzz)")
endif()
# Drawing the error reports' glyphs is most of the work of a run and tells the
# fuzzer nothing about the file; those loops are left out of the coverage.
add_compile_options(-fsanitize=fuzzer-no-link
  -fsanitize-coverage-ignorelist=${CMAKE_CURRENT_SOURCE_DIR}/tests/fuzz/coverage-ignore.txt)
