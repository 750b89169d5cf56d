# Checks that every quoted include of the given files names its header from a layer folder
# ("storage/StateFile.h"), never by a path relative to the including file ("Layout.h",
# "../qt/Layout.h"). The compiler looks a quoted name up in the including file's own folder first,
# so such an include could reach a header past the layer arrows; named from a layer folder, a
# header is found only through the include folders of the layers the target links.
#
# cmake -DFILES=<file;...> -DFOLDERS=<folder;...> [-DSTAMP=<file>] -P CheckIncludes.cmake
cmake_minimum_required(VERSION 3.25)
set(bad "")
foreach(file IN LISTS FILES)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" header "${line}")
    string(REGEX MATCH "^[^/]*" first "${header}")
    if(NOT header MATCHES "/" OR NOT first IN_LIST FOLDERS)
      string(APPEND bad "\n  ${file}: #include \"${header}\"")
    endif()
  endforeach()
endforeach()
if(bad)
  message(FATAL_ERROR "quoted includes must start with a layer folder (${FOLDERS}):${bad}")
endif()
if(STAMP)
  file(TOUCH "${STAMP}")
endif()
