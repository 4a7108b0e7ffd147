# Compiler and linker settings of the browser build (emscripten 3.1.6, clang 14, libc++ 13).
# -O2 without debug information keeps the build short and the download small. The game
# catches exceptions, so their support is on (JavaScript-based; no wasm exception handling in
# this emscripten). -mtail-call is never used: clang 14 miscompiles ordinary calls with it,
# and the coroutine shim (engine/core/Coroutine.h) resumes nested sequences without it.
add_compile_options(-fexceptions
  # The coroutine traits come from <experimental/coroutine> in libc++ 13.
  -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sFETCH=1 -sFORCE_FILESYSTEM=1
  "--js-library=${PROJECT_SOURCE_DIR}/web/library.js"
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=rollamarble_sdl_needs)
set(CMAKE_EXECUTABLE_SUFFIX ".js")

set(ROLLAMARBLE_WEB_CONTENT "" CACHE PATH
  "The native build folder whose content/ and test-content/ the browser build uses")
if(NOT EXISTS "${ROLLAMARBLE_WEB_CONTENT}/content/resources/project.json")
  message(FATAL_ERROR "ROLLAMARBLE_WEB_CONTENT='${ROLLAMARBLE_WEB_CONTENT}' holds no packed "
    "content (build the native program first: scripts/test --build-only)")
endif()

# <target> for the page (its content preloaded at /content, the save folder in IndexedDB,
# web/pre.js) and <target>_node beside it for node, on the machine's own files.
function(rollamarble_web_program target)
  target_compile_definitions(${target} PRIVATE ROLLAMARBLE_CONTENT_DIR="/content")
  target_link_options(${target} PRIVATE -sENVIRONMENT=web -sEXIT_RUNTIME=0 -lidbfs.js
    -sEXPORTED_RUNTIME_METHODS=UTF8ToString
    "--pre-js=${PROJECT_SOURCE_DIR}/web/pre.js"
    "--preload-file=${ROLLAMARBLE_WEB_CONTENT}/content@/content")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${PROJECT_SOURCE_DIR}/web/pre.js")

  get_target_property(sources ${target} SOURCES)
  get_target_property(libraries ${target} LINK_LIBRARIES)
  add_executable(${target}_node ${sources})
  target_link_libraries(${target}_node PRIVATE ${libraries})
  rollamarble_web_node_program(${target}_node)
endfunction()

# A program run under node, on the files of the machine it runs on.
function(rollamarble_web_node_program target)
  target_link_options(${target} PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
    "--pre-js=${PROJECT_SOURCE_DIR}/web/node-pre.js")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${PROJECT_SOURCE_DIR}/web/node-pre.js")
endfunction()
