# Writes the page's service worker from its template: the list of the page's
# files and a hash of all their contents, which names the worker's cache, so
# a new build replaces the cached one.
#   cmake -DTEMPLATE=... -DOUT=... -DDIR=... -DFILES="a;b;c" -P WebWorker.cmake
set(hashes "")
set(quoted "'./'")
foreach(name ${FILES})
  file(SHA256 "${DIR}/${name}" hash)
  string(APPEND hashes "${name} ${hash}\n")
  # The page is kept as './', its own address; index.html is answered with it.
  if(NOT name STREQUAL "index.html")
    string(APPEND quoted ", '${name}'")
  endif()
endforeach()
string(SHA256 build "${hashes}")
string(SUBSTRING "${build}" 0 16 VASTARON_BUILD)
set(VASTARON_FILES "${quoted}")
configure_file("${TEMPLATE}" "${OUT}" @ONLY)
