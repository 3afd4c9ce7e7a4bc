# The browser build: the game library (defined by the main CMakeLists.txt) on
# the web host, built with emscripten (emcmake cmake -S . -B build-web).
# Produces index.html, vastaron.js, vastaron.wasm and vastaron.data (the
# picture file), and what makes the page installable and playable offline:
# manifest.webmanifest, its icons and the service worker vastaron-worker.js.
set(NODE_PATH_ENV "/usr/share/nodejs")

# The web page shares the desktop program's start-up and restart loop, and its
# key journal, record files and replays; and network play's protocol and
# session, which need no network library (the page's transport is the
# browser's WebSocket, in platform/web).
file(GLOB WEB_SOURCES CONFIGURE_DEPENDS src/platform/web/*.cpp)
foreach(common program_loop key_journal key_sources key_script record_file read_file status_line icon computer_keys
    run run_end replay_end key_bar)
  list(APPEND WEB_SOURCES src/platform/common/${common}.cpp)
endforeach()
list(APPEND WEB_SOURCES
  src/platform/net/net_protocol.cpp src/platform/net/net_rules.cpp src/platform/net/net_session.cpp
  src/platform/net/net_host_side.cpp src/platform/net/net_client_side.cpp src/platform/net/net_lockstep.cpp
  src/platform/net/net_agreement.cpp)
# Built for size: the whole game is the page's first load over the wire, and a
# smaller program is also compiled sooner by a phone's browser.
target_compile_options(vastaron_game PRIVATE -Oz)
add_executable(vastaron ${WEB_SOURCES})
target_compile_options(vastaron PRIVATE -Oz)
target_link_libraries(vastaron PRIVATE vastaron_game)
set_target_properties(vastaron PROPERTIES SUFFIX ".js")
target_link_options(vastaron PRIVATE
  -fexceptions
  -Oz
  -sMALLOC=emmalloc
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
foreach(name index.html vastaron-page.js manifest.webmanifest)
  add_custom_command(OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/${name}"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${CMAKE_CURRENT_SOURCE_DIR}/web/${name}"
            "${CMAKE_CURRENT_BINARY_DIR}/${name}"
    DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/web/${name}")
  list(APPEND VASTARON_PAGE_FILES "${CMAKE_CURRENT_BINARY_DIR}/${name}")
endforeach()

# The icons of the installed page, drawn from the picture file like the
# desktop's: the icon tool built for node, its bytes packed as PNG by node.
find_program(VASTARON_NODE NAMES node nodejs REQUIRED)
add_executable(vastaron_web_icon tools/make-web-icon.cpp src/platform/common/icon.cpp
                                 src/platform/common/read_file.cpp)
target_include_directories(vastaron_web_icon PRIVATE src)
target_link_options(vastaron_web_icon PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sSINGLE_FILE=1)
set_target_properties(vastaron_web_icon PROPERTIES SUFFIX ".js")
set_property(TARGET vastaron_web_icon PROPERTY RULE_LAUNCH_LINK "env NODE_PATH=${NODE_PATH_ENV}")
set(VASTARON_WEB_ICONS)
foreach(size 192 512)
  set(icon "${CMAKE_CURRENT_BINARY_DIR}/vastaron-${size}.png")
  add_custom_command(OUTPUT "${icon}"
    COMMAND ${VASTARON_NODE} "$<TARGET_FILE:vastaron_web_icon>" "${CMAKE_CURRENT_SOURCE_DIR}/data/VASTARON.DAT" ${size}
            "${icon}.rgba"
    COMMAND ${VASTARON_NODE} "${CMAKE_CURRENT_SOURCE_DIR}/tools/web-icon-png.mjs" "${icon}.rgba" ${size} "${icon}"
    COMMAND ${CMAKE_COMMAND} -E rm -f "${icon}.rgba"
    DEPENDS vastaron_web_icon "${CMAKE_CURRENT_SOURCE_DIR}/data/VASTARON.DAT"
            "${CMAKE_CURRENT_SOURCE_DIR}/tools/web-icon-png.mjs"
    COMMENT "Drawing the page's ${size}x${size} icon" VERBATIM)
  list(APPEND VASTARON_WEB_ICONS "${icon}")
endforeach()

# The service worker lists every file the page needs and is named after a hash
# of them all, written again whenever any of them changes.
set(VASTARON_WORKER_FILES index.html vastaron-page.js vastaron.js vastaron.wasm vastaron.data manifest.webmanifest
                          vastaron-192.png vastaron-512.png)
add_custom_command(OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/vastaron-worker.js"
  COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${CMAKE_CURRENT_SOURCE_DIR}/web/vastaron-worker.js
          -DOUT=${CMAKE_CURRENT_BINARY_DIR}/vastaron-worker.js -DDIR=${CMAKE_CURRENT_BINARY_DIR}
          "-DFILES=${VASTARON_WORKER_FILES}" -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/WebWorker.cmake
  DEPENDS vastaron "$<TARGET_FILE:vastaron>" ${VASTARON_PAGE_FILES} ${VASTARON_WEB_ICONS}
          "${CMAKE_CURRENT_SOURCE_DIR}/web/vastaron-worker.js" "${CMAKE_CURRENT_SOURCE_DIR}/cmake/WebWorker.cmake"
          "${CMAKE_CURRENT_SOURCE_DIR}/data/VASTARON.DAT"
  COMMENT "Writing the page's service worker" VERBATIM)
add_custom_target(vastaron_page ALL DEPENDS ${VASTARON_PAGE_FILES} ${VASTARON_WEB_ICONS}
                                    "${CMAKE_CURRENT_BINARY_DIR}/vastaron-worker.js")
# emscripten's link step runs node tools that need Debian's node modules.
set_property(TARGET vastaron PROPERTY RULE_LAUNCH_LINK "env NODE_PATH=${NODE_PATH_ENV}")
