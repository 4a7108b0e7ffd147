# The packaged content: `rmcontent build` packs the sources and the content build's stage
# (rollamarble_add_content) into <out> (config/, the built-in resources/, bundles/*.up), then
# `rmcontent check` validates the result, so broken content fails the build with a list of
# what is wrong. Turn the check off with -DROLLAMARBLE_CONTENT_CHECK=OFF while content is being
# reworked.
option(ROLLAMARBLE_CONTENT_CHECK "Validate the packaged content after packing it" ON)

# rollamarble_add_content_pack(<target> SOURCE <src> STAGE <stage dir> STAGE_TARGET <target>
#                              OUTPUT <out>)
# Makes <target> (built by default) run the pack step, <target>_pack, whenever a source file,
# the tools or the stage's inputs change.
function(rollamarble_add_content_pack target)
  cmake_parse_arguments(ARG "" "SOURCE;STAGE;STAGE_TARGET;OUTPUT" "" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_SOURCE}/*)
  set(tool_deps rmcontent)
  if(TARGET artgen)
    list(APPEND tool_deps artgen)  # pictures it draws land in the stage
  endif()
  set(check)
  if(ROLLAMARBLE_CONTENT_CHECK)
    set(check COMMAND rmcontent check ${ARG_OUTPUT})
  endif()
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}-pack.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND rmcontent build ${ARG_SOURCE} ${ARG_STAGE} ${ARG_OUTPUT}
    ${check}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${sources} ${tool_deps}
    COMMENT "Packing and checking the content bundles in ${ARG_OUTPUT}"
    VERBATIM)
  add_custom_target(${target}_pack DEPENDS ${stamp})
  # The stage is made first; its outputs follow the sources listed above.
  add_dependencies(${target}_pack ${ARG_STAGE_TARGET})
  add_custom_target(${target} ALL)
  add_dependencies(${target} ${target}_pack)
endfunction()
