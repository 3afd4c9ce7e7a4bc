# The Windows zip, vastaron-VERSION-windows-x64.zip (cpack --preset windows):
# one flat folder holding both programs, every DLL they import beyond Windows'
# own, the picture file, and the guide, README and licence as text files with
# Windows line ends.
# The programs' icon: the StarPort of the picture file at the sizes Windows
# shows, drawn by the icon tool (run under wine) and packed by icoutils.
add_executable(vastaron_make_icon tools/make-icon.cpp src/platform/common/icon.cpp src/platform/common/read_file.cpp)
target_include_directories(vastaron_make_icon PRIVATE src)  # for the EGA palette
target_link_libraries(vastaron_make_icon PRIVATE PNG::PNG)
vastaron_windows_dlls(vastaron_make_icon)
set(_icon_pngs)
foreach(size 16 32 48 256)
  set(png "${CMAKE_CURRENT_BINARY_DIR}/icons/vastaron-${size}.png")
  add_custom_command(OUTPUT "${png}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/icons"
    COMMAND vastaron_make_icon "${CMAKE_CURRENT_SOURCE_DIR}/data/VASTARON.DAT" ${size} "${png}"
    DEPENDS vastaron_make_icon "${CMAKE_CURRENT_SOURCE_DIR}/data/VASTARON.DAT"
    COMMENT "Drawing the ${size}x${size} icon")
  list(APPEND _icon_pngs "${png}")
endforeach()
find_program(VASTARON_ICOTOOL icotool REQUIRED)
add_custom_command(OUTPUT "${VASTARON_WINDOWS_ICON}"
  COMMAND "${VASTARON_ICOTOOL}" -c -o "${VASTARON_WINDOWS_ICON}" ${_icon_pngs}
  DEPENDS ${_icon_pngs}
  COMMENT "Packing the programs' icon")

set(_texts "${CMAKE_CURRENT_BINARY_DIR}/windows-texts")
file(MAKE_DIRECTORY "${_texts}")
foreach(pair README.md:README.txt docs/GUIDE.md:GUIDE.txt QUIRKS.md:QUIRKS.txt LICENSE:LICENSE.txt)
  string(REPLACE ":" ";" pair "${pair}")
  list(GET pair 0 from)
  list(GET pair 1 to)
  file(READ "${CMAKE_CURRENT_SOURCE_DIR}/${from}" _text)
  string(REPLACE "\r\n" "\n" _text "${_text}")
  string(REPLACE "\n" "\r\n" _text "${_text}")
  file(WRITE "${_texts}/${to}" "${_text}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${from}")
  install(FILES "${_texts}/${to}" DESTINATION .)
endforeach()

install(TARGETS vastaron RUNTIME DESTINATION .)
if(VASTARON_WINDOW)
  install(TARGETS vastaron_window RUNTIME DESTINATION .)
endif()
install(FILES data/VASTARON.DAT DESTINATION .)
# The DLLs copied beside the programs when they were built, stripped of their
# debugging symbols as the programs are.
install(CODE "
  file(GLOB _dlls \"${CMAKE_CURRENT_BINARY_DIR}/*.dll\")
  file(INSTALL \${_dlls} DESTINATION \"\${CMAKE_INSTALL_PREFIX}\")
  file(GLOB _installed \"\${CMAKE_INSTALL_PREFIX}/*.dll\")
  foreach(_dll \${_installed})
    execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded \"\${_dll}\" RESULT_VARIABLE _stripped)
    if(NOT _stripped EQUAL 0)
      message(FATAL_ERROR \"\${_dll} could not be stripped\")
    endif()
  endforeach()
")

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME vastaron)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME "vastaron-${PROJECT_VERSION}-windows-x64")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
