# Builds the layer probes: the allowed include compiles, each forbidden one fails because the
# header it names cannot be found from that layer.
function(build_probe name result output)
  execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BUILD_DIR}" --target layer_probe_${name}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${result} ${code} PARENT_SCOPE)
  set(${output} "${out}${err}" PARENT_SCOPE)
endfunction()

build_probe(gamedata_includes_storage code out)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the allowed include did not compile:\n${out}")
endif()

foreach(probe IN ITEMS "gamedata_includes_qt:qt/EditorWindow.h"
                       "storage_includes_gamedata:gamedata/Fields.h")
  string(REPLACE ":" ";" parts ${probe})
  list(GET parts 0 name)
  list(GET parts 1 header)
  build_probe(${name} code out)
  if(code EQUAL 0)
    message(FATAL_ERROR "${name}: a forbidden include compiled")
  endif()
  if(NOT out MATCHES "${header}: No such file or directory|'${header}' file not found")
    message(FATAL_ERROR "${name}: failed, but not for the missing header:\n${out}")
  endif()
  message(STATUS "${name}: refused, ${header} cannot be reached from that layer")
endforeach()

# A header named by its place beside the including file, or by a path up and over into another
# layer's folder, is refused by the include check that every layer's build runs.
execute_process(COMMAND "${CMAKE_COMMAND}" "-DFILES=${SOURCE_DIR}/ui_includes_beside.cpp"
                        "-DFOLDERS=${FOLDERS}" -P "${CHECK_INCLUDES}"
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(code EQUAL 0)
  message(FATAL_ERROR "ui_includes_beside: an include without a layer folder passed the check")
endif()
foreach(header IN ITEMS "Surface.h" "../qt/Layout.h")
  if(NOT err MATCHES "#include \"${header}\"")
    message(FATAL_ERROR "ui_includes_beside: the check did not name \"${header}\":\n${err}")
  endif()
endforeach()
message(STATUS "ui_includes_beside: refused, both includes name no layer folder")
