# The Windows zip, vastaron-VERSION-windows-x64.zip (cpack --preset windows):
# one flat folder holding both programs, every DLL they import beyond Windows'
# own, the picture file, and the guide, README and licence as text files with
# Windows line ends.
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
