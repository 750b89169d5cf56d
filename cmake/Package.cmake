# `cpack -G DEB` (or cpack --preset release): one Debian package with both programs, their manual
# pages and the desktop files. dpkg-shlibdeps works out the libraries it needs.
set(CPACK_PACKAGE_NAME valdane-editor)
set(CPACK_PACKAGE_VENDOR "The Valdane team")
set(CPACK_PACKAGE_CONTACT "The Valdane team <valdane@${VALDANE_HOMEPAGE_DOMAIN}>")
set(CPACK_PACKAGE_HOMEPAGE_URL ${VALDANE_HOMEPAGE})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "save state editor for a 16-bit console role-playing game")
set(CPACK_PACKAGE_DESCRIPTION [=[
The Valdane Save State Editor opens an emulator save state of a 16-bit
console role-playing game and shows the values kept in it: the characters'
levels, hit and magic points, statistics and equipment, the race log,
battle hit points and the story switches. A save writes only the bytes of
the values and grants the editor offers, in place, and reads the file again.

The package also holds valdane-state, which dumps save states as JSON and
changes them from the command line, without a display.]=])
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(VALDANE_WITH_QT)
  # Qt loads its platform plugins at run time, so dpkg-shlibdeps cannot see them; without one the
  # window cannot open.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
endif()

# Debian wants a changelog in the package's doc folder; ours carries the release entry, dated by
# cmake/Version.cmake.
execute_process(COMMAND date -u -R -d ${VALDANE_RELEASE_DATE}
  OUTPUT_VARIABLE VALDANE_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
  COMMAND_ERROR_IS_FATAL ANY)
set(changelog ${PROJECT_BINARY_DIR}/data/changelog)
configure_file(${PROJECT_SOURCE_DIR}/data/changelog.in ${changelog} @ONLY)
valdane_gzip(${changelog})
install(FILES ${changelog}.gz DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${CPACK_PACKAGE_NAME})

include(CPack)
