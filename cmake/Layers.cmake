# One static library per layer. Each layer's headers are reached only through an include folder of
# its own in the build tree, holding links to exactly the headers the layer lists. A target sees
# the headers of the layers it links and no others, so an include across a forbidden arrow (the
# game data reaching for the Qt window, storage for the game data) fails to compile.
#
# valdane_layer(<target> FOLDER <folder under src> HEADERS <h>... SOURCES <cpp>...
#               [PUBLIC <targets>...] [PRIVATE <targets>...])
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
endfunction()
