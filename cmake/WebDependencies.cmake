# The browser build's libraries: built from Debian's sources by scripts/web-deps into the
# prefix ROLLAMARBLE_WEB_DEPS, and named here by the same targets the native build finds.
# The SDL2 packages' own CMake files export only their `-static` targets and ask for libpng
# that the built-in decoder does not need, so those targets are made here from the archives.
set(ROLLAMARBLE_WEB_DEPS "" CACHE PATH "Prefix of the browser build's libraries (scripts/web-deps)")
if(NOT EXISTS "${ROLLAMARBLE_WEB_DEPS}/.complete")
  message(FATAL_ERROR "ROLLAMARBLE_WEB_DEPS='${ROLLAMARBLE_WEB_DEPS}' is not a finished "
    "scripts/web-deps prefix")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${ROLLAMARBLE_WEB_DEPS}")
list(APPEND CMAKE_PREFIX_PATH "${ROLLAMARBLE_WEB_DEPS}")

function(_rollamarble_web_library target archive)
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES
    IMPORTED_LOCATION "${ROLLAMARBLE_WEB_DEPS}/lib/${archive}"
    INTERFACE_INCLUDE_DIRECTORIES "${ROLLAMARBLE_WEB_DEPS}/include;${ARGN}")
endfunction()

function(_rollamarble_web_headers target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${ROLLAMARBLE_WEB_DEPS}/include")
endfunction()

_rollamarble_web_library(SDL2::SDL2 libSDL2.a "${ROLLAMARBLE_WEB_DEPS}/include/SDL2")
_rollamarble_web_library(SDL2_image::SDL2_image libSDL2_image.a
  "${ROLLAMARBLE_WEB_DEPS}/include/SDL2")
_rollamarble_web_library(SDL2_mixer::SDL2_mixer libSDL2_mixer.a
  "${ROLLAMARBLE_WEB_DEPS}/include/SDL2")
_rollamarble_web_library(freetype_archive libfreetype.a)
_rollamarble_web_library(SDL2_ttf::SDL2_ttf libSDL2_ttf.a "${ROLLAMARBLE_WEB_DEPS}/include/SDL2")
set_target_properties(SDL2_ttf::SDL2_ttf PROPERTIES INTERFACE_LINK_LIBRARIES freetype_archive)
foreach(lib SDL2_image::SDL2_image SDL2_mixer::SDL2_mixer SDL2_ttf::SDL2_ttf)
  set_property(TARGET ${lib} APPEND PROPERTY INTERFACE_LINK_LIBRARIES SDL2::SDL2)
endforeach()
_rollamarble_web_library(SQLite::SQLite3 libsqlite3.a)
_rollamarble_web_library(libmd::libmd libmd.a)
_rollamarble_web_library(ZLIB::ZLIB libz.a)
_rollamarble_web_headers(glm::glm)
_rollamarble_web_headers(nlohmann_json::nlohmann_json)

find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(box2d REQUIRED)
if(ROLLAMARBLE_TESTS)
  find_package(GTest REQUIRED)
endif()
