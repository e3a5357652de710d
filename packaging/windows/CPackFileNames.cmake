# SPDX-License-Identifier: GPL-3.0-or-later
# Read by cpack for each generator: the zip and the installer are named after what they are.
if(CPACK_GENERATOR STREQUAL "ZIP")
  set(CPACK_PACKAGE_FILE_NAME "kalimor-${CPACK_PACKAGE_VERSION}-windows-x64")
elseif(CPACK_GENERATOR STREQUAL "NSIS")
  set(CPACK_PACKAGE_FILE_NAME "kalimor-${CPACK_PACKAGE_VERSION}-setup")
endif()
