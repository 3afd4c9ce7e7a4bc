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
# The functions named in tests/fuzz/coverage-ignore.txt (drawing, pixel by
# pixel) are left out of the coverage. The list is used from a copy named by
# its checksum, so a changed list changes the flags and everything is built
# again with it.
set(VASTARON_COVERAGE_IGNORE "${CMAKE_CURRENT_SOURCE_DIR}/tests/fuzz/coverage-ignore.txt")
file(MD5 "${VASTARON_COVERAGE_IGNORE}" VASTARON_COVERAGE_IGNORE_SUM)
set(VASTARON_COVERAGE_IGNORE_COPY "${CMAKE_CURRENT_BINARY_DIR}/coverage-ignore-${VASTARON_COVERAGE_IGNORE_SUM}.txt")
configure_file("${VASTARON_COVERAGE_IGNORE}" "${VASTARON_COVERAGE_IGNORE_COPY}" COPYONLY)
add_compile_options(-fsanitize=fuzzer-no-link -fsanitize-coverage-ignorelist=${VASTARON_COVERAGE_IGNORE_COPY})
