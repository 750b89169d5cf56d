# Installs the build into a scratch prefix and checks that both programs and the desktop files
# land where freedesktop desktops look for them.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
include(GNUInstallDirs)
set(expected
  "${CMAKE_INSTALL_BINDIR}/valdane-editor"
  "${CMAKE_INSTALL_BINDIR}/valdane-state"
  "${CMAKE_INSTALL_DATADIR}/applications/${APP_ID}.desktop"
  "${CMAKE_INSTALL_DATADIR}/metainfo/${APP_ID}.metainfo.xml"
  "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps/${APP_ID}.svg")
foreach(path IN LISTS expected)
  if(NOT EXISTS "${PREFIX}/${path}")
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()
# The entry names the icon and the program by what was installed.
file(READ "${PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/${APP_ID}.desktop" entry)
if(NOT entry MATCHES "\nIcon=${APP_ID}\n" OR NOT entry MATCHES "\nExec=valdane-editor")
  message(FATAL_ERROR "the desktop entry does not name the installed icon and program")
endif()
file(REMOVE_RECURSE "${PREFIX}")
