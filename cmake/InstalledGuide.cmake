# The guide as installed: beside QUIRKS.md in the package's documentation
# folder, where the source tree's README is not. Run as
#   cmake -DGUIDE=docs/GUIDE.md -DOUT=build/doc/GUIDE.md -P cmake/InstalledGuide.cmake
file(READ "${GUIDE}" text)
string(REPLACE "](../QUIRKS.md)" "](QUIRKS.md)" text "${text}")
string(REPLACE "[README](../README.md)" "README of the source tree" text "${text}")
if(text MATCHES "\\]\\(\\.\\./")
  message(FATAL_ERROR "${GUIDE} links to a file above its folder that the package does not install")
endif()
file(WRITE "${OUT}" "${text}")
