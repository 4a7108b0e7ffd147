# Content folders, all built into <out> (generated files live in the build tree only):
# - <src>/resources/** and <src>/config/** are copied as they are;
# - <src>/art/*.svg is rasterised to <out>/resources/<name>.png at the size the SVG declares;
# - <src>/art/generated.txt names pictures drawn by the artgen tool (tools/artgen): each becomes
#   <out>/resources/<name>.png. A line holds a name, or a name and a frame count N standing for
#   <name>_0 .. <name>_<N-1>; '#' starts a comment;
# - <src>/sounds/*.sh are sound recipes: each runs as `sh <script> <output>` with sox on PATH and
#   writes <out>/resources/<script name>.wav (helpers they source live in <src>/sounds/lib/);
# - listed fonts are copied in.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(SOX_PROGRAM sox)

# The picture generator, made once however many content folders use it.
function(_rollamarble_artgen)
  if(NOT TARGET artgen)
    file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/artgen/*.cpp)
    add_executable(artgen ${sources})
    target_include_directories(artgen PRIVATE ${PROJECT_SOURCE_DIR})
    # The map-kind pictures are drawn from the game's track templates.
    target_compile_definitions(artgen PRIVATE ARTGEN_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")
  endif()
endfunction()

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

  set(pictures)
  file(GLOB svgs CONFIGURE_DEPENDS ${ARG_SOURCE}/art/*.svg)
  foreach(svg ${svgs})
    get_filename_component(name ${svg} NAME_WE)
    set(out ${ARG_OUTPUT}/resources/${name}.png)
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${ARG_OUTPUT}/resources
      COMMAND ${RSVG_CONVERT} ${svg} -o ${out}
      DEPENDS ${svg} VERBATIM)
    list(APPEND outputs ${out})
    list(APPEND pictures ${name})
  endforeach()

  set(list_file ${ARG_SOURCE}/art/generated.txt)
  if(EXISTS ${list_file})
    _rollamarble_artgen()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list_file})
    set(svg_dir ${CMAKE_BINARY_DIR}/artgen-svg/${target})
    file(STRINGS ${list_file} lines)
    set(names)
    foreach(line ${lines})
      string(REGEX REPLACE "#.*" "" line "${line}")
      string(STRIP "${line}" line)
      if(line STREQUAL "")
        continue()
      endif()
      if(line MATCHES "^([a-z0-9_]+)$")
        list(APPEND names ${CMAKE_MATCH_1})
      elseif(line MATCHES "^([a-z0-9_]+)[ \t]+([0-9]+)$")
        set(stem ${CMAKE_MATCH_1})
        math(EXPR last "${CMAKE_MATCH_2} - 1")
        foreach(i RANGE ${last})
          list(APPEND names ${stem}_${i})
        endforeach()
      else()
        message(FATAL_ERROR "${list_file}: cannot read the line '${line}' (a name, or a name and a frame count)")
      endif()
    endforeach()
    foreach(name ${names})
      if(name IN_LIST pictures)
        message(FATAL_ERROR "${list_file}: '${name}' is also drawn by art/${name}.svg")
      endif()
      list(APPEND pictures ${name})
      set(svg ${svg_dir}/${name}.svg)
      set(out ${ARG_OUTPUT}/resources/${name}.png)
      # A map-kind picture (mapkind_<n>) is drawn from the track template of that kind.
      set(sources)
      if(name MATCHES "^mapkind_([0-9]+)$")
        set(number ${CMAKE_MATCH_1})
        if(number LESS 10)
          set(number 0${number})
        endif()
        set(sources ${PROJECT_SOURCE_DIR}/content/templates/MapKind${number}.json)
        if(NOT EXISTS ${sources})
          message(FATAL_ERROR "${list_file}: '${name}' has no track template ${sources}")
        endif()
      endif()
      add_custom_command(OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${svg_dir} ${ARG_OUTPUT}/resources
        COMMAND artgen ${name} ${svg}
        COMMAND ${RSVG_CONVERT} ${svg} -o ${out}
        DEPENDS artgen ${sources} VERBATIM)
      list(APPEND outputs ${out})
    endforeach()
  endif()

  file(GLOB sound_recipes CONFIGURE_DEPENDS ${ARG_SOURCE}/sounds/*.sh)
  if(sound_recipes)
    if(NOT SOX_PROGRAM)
      message(FATAL_ERROR "sox is needed to build the sounds of ${ARG_SOURCE} (scripts/bootstrap installs it)")
    endif()
    get_filename_component(sox_dir ${SOX_PROGRAM} DIRECTORY)
    file(GLOB_RECURSE sound_helpers CONFIGURE_DEPENDS ${ARG_SOURCE}/sounds/lib/*)
    foreach(script ${sound_recipes})
      get_filename_component(name ${script} NAME_WE)
      set(out ${ARG_OUTPUT}/resources/${name}.wav)
      add_custom_command(OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${ARG_OUTPUT}/resources
        COMMAND ${CMAKE_COMMAND} -E env "PATH=${sox_dir}:$ENV{PATH}" sh ${script} ${out}
        DEPENDS ${script} ${sound_helpers} VERBATIM)
      list(APPEND outputs ${out})
    endforeach()
  endif()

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
