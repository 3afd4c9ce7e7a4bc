# Reads the 8x14 code page 437 glyphs from Debian's console-data package into
# the program. No font data is kept in the repository.
set(VASTARON_FONT_FILE "/usr/share/consolefonts/cp865-8x14.psf.gz" CACHE FILEPATH
    "The 8x14 console font (package console-data)")
if(NOT EXISTS "${VASTARON_FONT_FILE}")
  message(FATAL_ERROR
    "The font ${VASTARON_FONT_FILE} is missing. Install Debian's console-data package "
    "(sudo apt-get install console-data) or point VASTARON_FONT_FILE at cp865-8x14.psf.gz.")
endif()
find_program(GZIP_PROGRAM gzip REQUIRED)
set(_psf "${CMAKE_CURRENT_BINARY_DIR}/cp865-8x14.psf")
set(VASTARON_FONT_CPP "${CMAKE_CURRENT_BINARY_DIR}/font_data.cpp")
execute_process(COMMAND ${GZIP_PROGRAM} -dc "${VASTARON_FONT_FILE}"
                OUTPUT_FILE "${_psf}" RESULT_VARIABLE _gz)
if(NOT _gz EQUAL 0)
  message(FATAL_ERROR "Could not unpack ${VASTARON_FONT_FILE} (package console-data).")
endif()
file(READ "${_psf}" _hex HEX)
# A PSF1 font (magic 36 04) of 256 glyphs 14 rows high: 4 header bytes, then
# 14 bytes a glyph. Any other font would draw the text screen as blanks.
string(SUBSTRING "${_hex}" 0 8 _header)
if(NOT _header MATCHES "^3604..0e$")
  message(FATAL_ERROR "${VASTARON_FONT_FILE} is not an 8x14 console font; "
    "the game needs cp865-8x14.psf.gz from Debian's console-data package.")
endif()
string(LENGTH "${_hex}" _len)
math(EXPR _bytes "${_len} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," _array "${_hex}")
file(WRITE "${VASTARON_FONT_CPP}.tmp"
  "// Generated at build time from ${VASTARON_FONT_FILE}.\n"
  "#include <cstddef>\n#include <cstdint>\n"
  "namespace vastaron {\n"
  "extern const std::uint8_t kFontPsf[] = {${_array}};\n"
  "extern const std::size_t kFontPsfSize = ${_bytes};\n"
  "}\n")
configure_file("${VASTARON_FONT_CPP}.tmp" "${VASTARON_FONT_CPP}" COPYONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${VASTARON_FONT_FILE}")
