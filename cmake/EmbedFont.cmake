# Reads the 8x14 code page 437 glyphs from Debian's console-data package into
# the program. No font data is kept in the repository.
#
# cp865-8x14 is code page 437 everywhere except codes 155, 157 and 175 (it has
# o-slash, O-slash and the currency sign there). Those three come from a second
# 8x14 font of the same package, looked up by Unicode code point in its
# Unicode table: U+00A2 (cent), U+00A5 (yen), U+00BB (right guillemet).
set(VASTARON_FONT_FILE "/usr/share/consolefonts/cp865-8x14.psf.gz" CACHE FILEPATH
    "The 8x14 console font (package console-data)")
set(VASTARON_FONT_PATCH_FILE "/usr/share/consolefonts/cp857-8x14.psf.gz" CACHE FILEPATH
    "An 8x14 console font with a Unicode table that has U+00A2, U+00A5 and U+00BB (package console-data)")
find_program(GZIP_PROGRAM gzip REQUIRED)

# Unpacks a PSF1 font of 256 glyphs 14 rows high into the build tree; sets
# <var>_HEX to its bytes in hex and <var>_PSF to the unpacked file.
function(vastaron_read_psf var file)
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR
      "The font ${file} is missing. Install Debian's console-data package "
      "(sudo apt-get install console-data) or point ${var} at an 8x14 console font.")
  endif()
  get_filename_component(_name "${file}" NAME)
  string(REGEX REPLACE "\\.gz$" "" _name "${_name}")
  set(_psf "${CMAKE_CURRENT_BINARY_DIR}/fonts/${_name}")
  file(MAKE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/fonts")
  execute_process(COMMAND ${GZIP_PROGRAM} -dc "${file}"
                  OUTPUT_FILE "${_psf}" RESULT_VARIABLE _gz)
  if(NOT _gz EQUAL 0)
    message(FATAL_ERROR "Could not unpack ${file} (package console-data).")
  endif()
  file(READ "${_psf}" _hex HEX)
  # A PSF1 font (magic 36 04) of 256 glyphs (mode bit 0 clear) 14 rows high:
  # 4 header bytes, then 14 bytes a glyph. Any other font would draw the text
  # screen as blanks.
  string(SUBSTRING "${_hex}" 0 8 _header)
  string(LENGTH "${_hex}" _len)
  if(NOT _header MATCHES "^3604(00|02)0e$" OR _len LESS 7176)  # 2 * (4 + 256 * 14)
    message(FATAL_ERROR "${file} is not an 8x14 console font of 256 glyphs; "
      "the game needs the 8x14 fonts of Debian's console-data package.")
  endif()
  set(${var}_HEX "${_hex}" PARENT_SCOPE)
  set(${var}_PSF "${_psf}" PARENT_SCOPE)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${file}")
endfunction()

# The glyph number of each code point in a PSF1 font's Unicode table (after
# the glyphs: per glyph 16-bit little-endian code points, FFFE starting the
# sequences, FFFF ending the glyph). Sets <var>_<codepoint> for each one found.
function(vastaron_psf_glyphs_of var hex)
  string(SUBSTRING "${hex}" 4 2 _mode)
  if(NOT _mode STREQUAL "02")
    return()
  endif()
  string(SUBSTRING "${hex}" 7176 -1 _table)
  string(REGEX REPLACE "(....)" "\\1;" _entries "${_table}")
  set(_glyph 0)
  set(_in_sequence FALSE)
  foreach(_entry IN LISTS _entries)
    if(_glyph GREATER 255)
      break()
    elseif(_entry STREQUAL "ffff")
      math(EXPR _glyph "${_glyph} + 1")
      set(_in_sequence FALSE)
    elseif(_entry STREQUAL "fffe")
      set(_in_sequence TRUE)
    elseif(NOT _in_sequence AND _entry MATCHES "^(..)(..)$")
      set(_point "${CMAKE_MATCH_2}${CMAKE_MATCH_1}")  # little-endian
      if(NOT DEFINED ${var}_${_point})
        set(${var}_${_point} ${_glyph} PARENT_SCOPE)
        set(${var}_${_point} ${_glyph})
      endif()
    endif()
  endforeach()
endfunction()

vastaron_read_psf(VASTARON_FONT "${VASTARON_FONT_FILE}")
vastaron_read_psf(VASTARON_FONT_PATCH "${VASTARON_FONT_PATCH_FILE}")
vastaron_psf_glyphs_of(_patch "${VASTARON_FONT_PATCH_HEX}")

# code page 437 code, then its Unicode code point
set(_font_hex "${VASTARON_FONT_HEX}")
foreach(_pair "155;00a2" "157;00a5" "175;00bb")
  list(GET _pair 0 _code)
  list(GET _pair 1 _point)
  if(NOT DEFINED _patch_${_point})
    message(FATAL_ERROR "${VASTARON_FONT_PATCH_FILE} has no glyph for U+${_point} in a "
      "Unicode table; point VASTARON_FONT_PATCH_FILE at an 8x14 console font that has "
      "U+00A2, U+00A5 and U+00BB (cp857-8x14.psf.gz of Debian's console-data).")
  endif()
  math(EXPR _from "2 * (4 + ${_patch_${_point}} * 14)")
  math(EXPR _to "2 * (4 + ${_code} * 14)")
  math(EXPR _after "${_to} + 28")
  string(SUBSTRING "${VASTARON_FONT_PATCH_HEX}" ${_from} 28 _glyph)
  string(SUBSTRING "${_font_hex}" 0 ${_to} _head)
  string(SUBSTRING "${_font_hex}" ${_after} -1 _tail)
  set(_font_hex "${_head}${_glyph}${_tail}")
endforeach()

set(VASTARON_FONT_CPP "${CMAKE_CURRENT_BINARY_DIR}/font_data.cpp")
string(LENGTH "${_font_hex}" _len)
math(EXPR _bytes "${_len} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," _array "${_font_hex}")
file(WRITE "${VASTARON_FONT_CPP}.tmp"
  "// Generated at build time from ${VASTARON_FONT_FILE},\n"
  "// codes 155, 157 and 175 from ${VASTARON_FONT_PATCH_FILE}.\n"
  "#include <cstddef>\n#include <cstdint>\n"
  "namespace vastaron {\n"
  "extern const std::uint8_t kFontPsf[] = {${_array}};\n"
  "extern const std::size_t kFontPsfSize = ${_bytes};\n"
  "}\n")
configure_file("${VASTARON_FONT_CPP}.tmp" "${VASTARON_FONT_CPP}" COPYONLY)
