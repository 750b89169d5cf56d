# The program's name, version and application id, each set once: the version in project(), the
# rest here. The sources see them through the generated valdane/Version.h (link valdane_version),
# the scripts through version.sh in the build folder, the desktop files through configure_file.
set(VALDANE_APP_NAME "Valdane Save State Editor")
set(VALDANE_APP_ID io.github.valdane.Editor)
# The day this version was released: the AppStream release entry and the manual pages carry it.
set(VALDANE_RELEASE_DATE 2026-12-12)
# The captions show the version as v<major>.<minor><patch>: 1.0.1 is "v1.01".
set(VALDANE_DISPLAY_VERSION
  "v${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}${PROJECT_VERSION_PATCH}")
set(VALDANE_WINDOW_CAPTION "${VALDANE_APP_NAME} ${VALDANE_DISPLAY_VERSION}")
# A placeholder home page under the application id's own domain:
# io.github.valdane.Editor -> https://valdane.github.io/
string(REPLACE "." ";" _valdane_domain "${VALDANE_APP_ID}")
list(REMOVE_AT _valdane_domain -1)
list(REVERSE _valdane_domain)
list(JOIN _valdane_domain "." VALDANE_HOMEPAGE_DOMAIN)
set(VALDANE_HOMEPAGE "https://${VALDANE_HOMEPAGE_DOMAIN}/")
unset(_valdane_domain)

set(VALDANE_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/Version.h.in ${VALDANE_GENERATED_DIR}/valdane/Version.h
  @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/version.sh.in ${PROJECT_BINARY_DIR}/version.sh @ONLY)

add_library(valdane_version INTERFACE)
target_include_directories(valdane_version INTERFACE ${VALDANE_GENERATED_DIR})
