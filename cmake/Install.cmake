# What an install puts where (GNUInstallDirs): the programs, their manual pages and, with the
# window, the launcher entry, the AppStream metadata and the icon, named by the application id.
# The data files are configured into data/ of the build folder first, so that their name, id and
# version are the ones set in cmake/Version.cmake.
set(VALDANE_DATA_SOURCE_DIR ${PROJECT_SOURCE_DIR}/data)
set(VALDANE_DATA_BUILD_DIR ${PROJECT_BINARY_DIR}/data)

install(TARGETS valdane-state RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Compresses FILE into FILE.gz when building, as Debian wants manual pages and changelogs; -n keeps
# the name and time stamp out of the gzip header, so that a rebuild gives the same bytes.
function(valdane_gzip file)
  get_filename_component(name ${file} NAME)
  string(MAKE_C_IDENTIFIER ${name} id)
  add_custom_command(OUTPUT ${file}.gz
    COMMAND sh -c "gzip -9 -n -c \"$0\" > \"$1\"" ${file} ${file}.gz
    DEPENDS ${file}
    COMMENT "Compressing ${name}"
    VERBATIM)
  add_custom_target(gzip_${id} ALL DEPENDS ${file}.gz)
endfunction()

set(VALDANE_MAN_PAGES valdane-state)
if(VALDANE_WITH_QT)
  list(APPEND VALDANE_MAN_PAGES valdane-editor)
endif()
set(VALDANE_MAN_PAGE_FILES)
foreach(page IN LISTS VALDANE_MAN_PAGES)
  set(man ${VALDANE_DATA_BUILD_DIR}/man/${page}.1)
  configure_file(${VALDANE_DATA_SOURCE_DIR}/man/${page}.1.in ${man} @ONLY)
  valdane_gzip(${man})
  install(FILES ${man}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  list(APPEND VALDANE_MAN_PAGE_FILES ${man})
endforeach()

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
