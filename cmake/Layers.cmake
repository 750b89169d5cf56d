# One static library per layer. Each layer's headers are reached only through an include folder of
# its own in the build tree, holding links to exactly the headers the layer lists. A target sees
# the headers of the layers it links and no others, so an include across a forbidden arrow (the
# game data reaching for the Qt window, storage for the game data) fails to compile.
#
# valdane_layer(<target> FOLDER <folder under src> HEADERS <h>... SOURCES <cpp>...
#               [PUBLIC <targets>...] [PRIVATE <targets>...])
#
# Every quoted include of a layer's files must also name a layer folder (CheckIncludes.cmake): the
# compiler would find a header beside the including file whatever the layer links.

# The folders under src/ that hold a layer, and the generated headers' folder.
set(VALDANE_INCLUDE_FOLDERS storage ui handlers gamedata workflow headless cli qt app valdane)

# Checks the includes of <files> (relative to the calling folder) before <target> builds, and again
# whenever one of them changes.
function(valdane_check_includes target)
  set(files "")
  foreach(file IN LISTS ARGN)
    list(APPEND files ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  endforeach()
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}_includes.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} "-DFILES=${files}" "-DFOLDERS=${VALDANE_INCLUDE_FOLDERS}"
            -DSTAMP=${stamp} -P ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
    DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
    COMMENT "Checking the includes of ${target}"
    VERBATIM)
  add_custom_target(${target}_includes DEPENDS ${stamp})
  add_dependencies(${target} ${target}_includes)
endfunction()

function(valdane_layer target)
  cmake_parse_arguments(LAYER "" "FOLDER" "HEADERS;SOURCES;PUBLIC;PRIVATE" ${ARGN})
  set(root ${PROJECT_BINARY_DIR}/layers/${target})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root}/${LAYER_FOLDER})
  foreach(header IN LISTS LAYER_HEADERS)
    get_filename_component(name ${header} NAME)
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header} ${root}/${LAYER_FOLDER}/${name} SYMBOLIC)
  endforeach()
  if(LAYER_SOURCES)
    add_library(${target} STATIC ${LAYER_SOURCES} ${LAYER_HEADERS})
    target_include_directories(${target} PUBLIC ${root})
    target_link_libraries(${target} PUBLIC ${LAYER_PUBLIC} PRIVATE ${LAYER_PRIVATE})
  else()
    add_library(${target} INTERFACE ${LAYER_HEADERS})
    target_include_directories(${target} INTERFACE ${root})
    target_link_libraries(${target} INTERFACE ${LAYER_PUBLIC})
  endif()
  valdane_check_includes(${target} ${LAYER_SOURCES} ${LAYER_HEADERS})
endfunction()
