# What an install puts where (GNUInstallDirs): the programs and, with the window, the launcher entry, the AppStream metadata and the icon, named by the application id.
# The data files are configured into data/ of the build folder first, so that their name, id and
# version are the ones set in cmake/Version.cmake.
set(VALDANE_DATA_SOURCE_DIR ${PROJECT_SOURCE_DIR}/data)
set(VALDANE_DATA_BUILD_DIR ${PROJECT_BINARY_DIR}/data)

install(TARGETS valdane-state RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

if(VALDANE_WITH_QT)
  install(TARGETS valdane-editor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  set(VALDANE_DESKTOP_ENTRY ${VALDANE_DATA_BUILD_DIR}/${VALDANE_APP_ID}.desktop)
  set(VALDANE_METAINFO ${VALDANE_DATA_BUILD_DIR}/${VALDANE_APP_ID}.metainfo.xml)
  configure_file(${VALDANE_DATA_SOURCE_DIR}/editor.desktop.in ${VALDANE_DESKTOP_ENTRY} @ONLY)
  configure_file(${VALDANE_DATA_SOURCE_DIR}/editor.metainfo.xml.in ${VALDANE_METAINFO} @ONLY)
  install(FILES ${VALDANE_DESKTOP_ENTRY} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${VALDANE_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${VALDANE_DATA_SOURCE_DIR}/icons/editor.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
    RENAME ${VALDANE_APP_ID}.svg)
endif()
