# The browser build: the game library (defined by the main CMakeLists.txt) on
# the web host, built with emscripten (emcmake cmake -S . -B build-web).
# Produces index.html, vastaron.js, vastaron.wasm and vastaron.data (the
# picture file).
set(NODE_PATH_ENV "/usr/share/nodejs")

# The web page shares the desktop program's start-up and restart loop, and its
# key journal, record files and replays; and network play's protocol and
# session, which need no network library (the page's transport is the
# browser's WebSocket, in platform/web).
file(GLOB WEB_SOURCES CONFIGURE_DEPENDS src/platform/web/*.cpp)
foreach(common program_loop key_journal key_sources key_script record_file read_file status_line icon computer_keys
               key_bar)
  list(APPEND WEB_SOURCES src/platform/common/${common}.cpp)
endforeach()
list(APPEND WEB_SOURCES
  src/platform/net/net_protocol.cpp src/platform/net/net_rules.cpp src/platform/net/net_session.cpp
  src/platform/net/net_host_side.cpp src/platform/net/net_client_side.cpp src/platform/net/net_lockstep.cpp
  src/platform/net/net_agreement.cpp)
add_executable(vastaron ${WEB_SOURCES})
target_link_libraries(vastaron PRIVATE vastaron_game)
set_target_properties(vastaron PROPERTIES SUFFIX ".js")
target_link_options(vastaron PRIVATE
  -fexceptions
  -sASYNCIFY
  -sASYNCIFY_STACK_SIZE=131072
  -sALLOW_MEMORY_GROWTH=1
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  -lwebsocket.js
  "-sEXPORTED_FUNCTIONS=_main,_malloc,_free,_vastaron_screen_text,_vastaron_state_text,_vastaron_record_text"
  "-sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString"
  "--preload-file=${CMAKE_CURRENT_SOURCE_DIR}/data/VASTARON.DAT@/data/VASTARON.DAT")
# The page's own files are copied whenever they change, not only when the
# program is linked again.
set(VASTARON_PAGE_FILES)
foreach(name index.html vastaron-page.js)
  add_custom_command(OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/${name}"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${CMAKE_CURRENT_SOURCE_DIR}/web/${name}"
            "${CMAKE_CURRENT_BINARY_DIR}/${name}"
    DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/web/${name}")
  list(APPEND VASTARON_PAGE_FILES "${CMAKE_CURRENT_BINARY_DIR}/${name}")
endforeach()
add_custom_target(vastaron_page ALL DEPENDS ${VASTARON_PAGE_FILES})
# emscripten's link step runs node tools that need Debian's node modules.
set_property(TARGET vastaron PROPERTY RULE_LAUNCH_LINK "env NODE_PATH=${NODE_PATH_ENV}")
