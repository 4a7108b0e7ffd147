# Precompiled standard and third-party headers: the game's sources spend about a third of
# their compile time parsing these (nlohmann/json through the field bindings, spdlog through
# the log, GLM through the maths), the same in every file. Each target builds its own copy
# with its own flags. Our own headers stay out, so a missing include still shows.
option(ROLLAMARBLE_PCH "Precompile the common standard and library headers" ON)

set(ROLLAMARBLE_PCH_HEADERS
  <algorithm> <array> <cmath> <cstdint> <functional> <map> <memory> <optional> <span>
  <string> <string_view> <unordered_map> <utility> <vector>
  <glm/glm.hpp> <glm/gtc/quaternion.hpp> <nlohmann/json.hpp> <spdlog/spdlog.h>)

function(rollamarble_precompile target)
  if(NOT ROLLAMARBLE_PCH)
    return()
  endif()
  cmake_parse_arguments(PCH "TESTS" "" "" ${ARGN})
  set(headers ${ROLLAMARBLE_PCH_HEADERS})
  if(PCH_TESTS)
    list(APPEND headers <gtest/gtest.h>)
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()
