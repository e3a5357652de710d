# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package. In a build folder configured with the prefix /usr (scripts/test-package),
# cpack -G DEB makes kalimor_<version>_<arch>.deb of what cmake --install installs, with its
# dependencies computed from the binaries (dpkg-shlibdeps, from dpkg-dev), and the Debian
# copyright and changelog files in its documentation folder.
# The changelog comes from the release history (packaging/Releases.cmake).
file(CONFIGURE OUTPUT packaging/changelog CONTENT "${KALIMOR_DEBIAN_CHANGELOG}")
add_custom_command(OUTPUT packaging/changelog.gz
  COMMAND gzip -9 -n -f -k changelog
  DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog
  WORKING_DIRECTORY ${PROJECT_BINARY_DIR}/packaging
  VERBATIM)
add_custom_target(kalimor_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${PROJECT_BINARY_DIR}/packaging/changelog.gz
  DESTINATION ${KALIMOR_DOC_DIR})
# lintian's notes that do not apply, each with its reason.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME kalimor)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kalimor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Kalimor developers")
set(CPACK_PACKAGE_CONTACT ${KALIMOR_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "plan of a floorball training unit with drawn drills")
# The extended description, wrapped as Debian wants it; CPack indents its lines.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Kalimor is for floorball coaches. A four-page wizard takes the training\n"
  "unit's header (length, squad, period, number, date and focus), shares the\n"
  "unit's minutes among its nine sections and takes up to four drawn drills\n"
  "from a catalogue. The plan comes out as one page: a JPEG image of a chosen\n"
  "width, or a printed page.\n"
  "\n"
  "The catalogue, the squads and the periods are plain files in the coach's own\n"
  "folder, where drills of one's own are added beside the shipped ones. The\n"
  "program's texts are Czech.\n")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PROJECT_HOMEPAGE_URL})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The plan's text is set in Arial, for which Liberation Sans stands in; Czech texts in Qt's own
# dialogs come with the translations.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
