# Installs the build into a scratch prefix and checks that the programs, their manual pages, the
# changelog and the desktop files land where man, Debian and freedesktop desktops look for them,
# under the application id and with the project's version, and that nothing else is installed.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
include(GNUInstallDirs)
set(applications "${CMAKE_INSTALL_DATADIR}/applications")
set(metainfo "${CMAKE_INSTALL_DATADIR}/metainfo/${APP_ID}.metainfo.xml")
set(expected
  "${CMAKE_INSTALL_BINDIR}/valdane-state"
  "${CMAKE_INSTALL_MANDIR}/man1/valdane-state.1.gz"
  "${CMAKE_INSTALL_DATAROOTDIR}/doc/${PACKAGE}/changelog.gz")
if(WITH_QT)
  list(APPEND expected
    "${CMAKE_INSTALL_BINDIR}/valdane-editor"
    "${CMAKE_INSTALL_MANDIR}/man1/valdane-editor.1.gz"
    "${applications}/${APP_ID}.desktop"
    "${metainfo}"
    "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps/${APP_ID}.svg")
endif()
foreach(path IN LISTS expected)
  if(NOT EXISTS "${PREFIX}/${path}")
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()
# Nothing else: a stray file would end up in the package too.
file(GLOB_RECURSE installed RELATIVE "${PREFIX}" "${PREFIX}/*")
list(REMOVE_ITEM installed ${expected})
if(installed)
  message(FATAL_ERROR "installed but not expected: ${installed}")
endif()

if(WITH_QT)
  # The entry names the icon and the program by what was installed; the metadata names the entry
  # and this version.
  file(READ "${PREFIX}/${applications}/${APP_ID}.desktop" entry)
  if(NOT entry MATCHES "\nIcon=${APP_ID}\n" OR NOT entry MATCHES "\nExec=valdane-editor")
    message(FATAL_ERROR "the desktop entry does not name the installed icon and program")
  endif()
  file(READ "${PREFIX}/${metainfo}" meta)
  string(REPLACE "." "\\." version_pattern "${VERSION}")
  if(NOT meta MATCHES "<launchable type=\"desktop-id\">${APP_ID}\\.desktop</launchable>"
     OR NOT meta MATCHES "<release version=\"${version_pattern}\"")
    message(FATAL_ERROR "the metadata does not name the installed entry and version ${VERSION}")
  endif()
endif()
file(REMOVE_RECURSE "${PREFIX}")
