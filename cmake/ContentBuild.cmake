# Content folders: <src>/resources/** and <src>/config/** are copied as they are, <src>/art/*.svg is rasterised to
# <out>/resources/<name>.png at the size the SVG declares, and listed fonts are copied in.
# Generated files live in the build tree only.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)

function(rollamarble_add_content target)
  cmake_parse_arguments(ARG "" "SOURCE;OUTPUT" "FONTS" ${ARGN})
  set(outputs)
  foreach(folder resources config)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE ${ARG_SOURCE}/${folder} ${ARG_SOURCE}/${folder}/*)
    foreach(f ${files})
      set(out ${ARG_OUTPUT}/${folder}/${f})
      add_custom_command(OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${ARG_SOURCE}/${folder}/${f} ${out}
        DEPENDS ${ARG_SOURCE}/${folder}/${f} VERBATIM)
      list(APPEND outputs ${out})
    endforeach()
  endforeach()
  file(GLOB svgs CONFIGURE_DEPENDS ${ARG_SOURCE}/art/*.svg)
  foreach(svg ${svgs})
    get_filename_component(name ${svg} NAME_WE)
    set(out ${ARG_OUTPUT}/resources/${name}.png)
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${ARG_OUTPUT}/resources
      COMMAND ${RSVG_CONVERT} ${svg} -o ${out}
      DEPENDS ${svg} VERBATIM)
    list(APPEND outputs ${out})
  endforeach()
  foreach(font ${ARG_FONTS})
    get_filename_component(name ${font} NAME)
    set(out ${ARG_OUTPUT}/resources/${name})
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${font} ${out}
      DEPENDS ${font} VERBATIM)
    list(APPEND outputs ${out})
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${outputs})
endfunction()
