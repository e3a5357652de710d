# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build's folder, the same unpacked from the zip and installed by the installer
# (scripts/build-windows makes both with cpack):
#
#   kalimor.exe, kalimor-editor.exe       the program and the drill editor
#   *.dll, qt.conf                        Qt, libjpeg-turbo and the compiler's run-time libraries
#   plugins/platforms, plugins/styles     Qt's windows platform and the Windows styles
#   translations/qtbase_cs.qm             Czech for Qt's own dialogs and buttons
#   fonts/LiberationSans-*.ttf            the plan's font, loaded by the programs
#   data/                                 the shipped data, copied to Documents\Kalimor at the
#                                         first start
#
# KALIMOR_WINDOWS_PREFIX is where Qt and libjpeg-turbo for Windows are installed.
set(KALIMOR_WINDOWS_PREFIX "" CACHE PATH "Where Qt and libjpeg-turbo for Windows are installed")
set(KALIMOR_MINGW_RUNTIME_DIRS /usr/lib/gcc/x86_64-w64-mingw32/12-posix
  /usr/x86_64-w64-mingw32/lib CACHE STRING "Where the MinGW-w64 run-time DLLs are")
set(KALIMOR_QT_TRANSLATIONS_DIR /usr/share/qt6/translations CACHE PATH
  "Qt's translations (their .qm files are the same on every platform)")
set(KALIMOR_FONTS_DIR /usr/share/fonts/truetype/liberation2 CACHE PATH "Liberation Sans")

enable_language(RC)
set_target_properties(kalimor kalimor-editor PROPERTIES WIN32_EXECUTABLE ON)

# Each program's icon, for Explorer, the Start menu and the plan files, from the same pictures as
# on Linux.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
foreach(program kalimor kalimor-editor)
  set(pictures "")
  foreach(size IN LISTS KALIMOR_ICON_SIZES)
    list(APPEND pictures ${PROJECT_SOURCE_DIR}/resources/${program}-${size}.png)
  endforeach()
  set(ico ${PROJECT_BINARY_DIR}/packaging/${program}.ico)
  add_custom_command(OUTPUT ${ico}
    COMMAND Python3::Interpreter ${CMAKE_CURRENT_LIST_DIR}/make-ico.py ${ico} ${pictures}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/make-ico.py ${pictures}
    VERBATIM)
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/packaging/${program}.rc
    CONTENT "IDI_ICON1 ICON \"${ico}\"\n")
  set_source_files_properties(${PROJECT_BINARY_DIR}/packaging/${program}.rc PROPERTIES
    OBJECT_DEPENDS ${ico})
  target_sources(${program} PRIVATE ${PROJECT_BINARY_DIR}/packaging/${program}.rc)
  # The programs are in folders of their own, where this folder's rule is not seen.
  add_custom_target(${program}_icon DEPENDS ${ico})
  add_dependencies(${program} ${program}_icon)
endforeach()
install(TARGETS kalimor kalimor-editor RUNTIME DESTINATION .)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/cviceni ${PROJECT_SOURCE_DIR}/data/text
  ${PROJECT_SOURCE_DIR}/data/kresby DESTINATION data)
install(FILES ${PROJECT_SOURCE_DIR}/data/druzstva.txt ${PROJECT_SOURCE_DIR}/data/obdobi.txt
  DESTINATION data)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/README.md DESTINATION .)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/qt.conf DESTINATION .)

set(kalimor_windows_dlls Qt6Core Qt6Gui Qt6Widgets Qt6Concurrent Qt6PrintSupport libjpeg-62 libwebp
  libwebpmux libwebpdemux)
foreach(dll IN LISTS kalimor_windows_dlls)
  install(FILES ${KALIMOR_WINDOWS_PREFIX}/bin/${dll}.dll DESTINATION .)
endforeach()
foreach(dll libstdc++-6 libgcc_s_seh-1 libwinpthread-1 zlib1)
  find_file(kalimor_${dll} ${dll}.dll PATHS ${KALIMOR_MINGW_RUNTIME_DIRS} NO_DEFAULT_PATH
    NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  install(FILES ${kalimor_${dll}} DESTINATION .)
endforeach()
install(FILES ${KALIMOR_WINDOWS_PREFIX}/plugins/platforms/qwindows.dll DESTINATION plugins/platforms)
install(DIRECTORY ${KALIMOR_WINDOWS_PREFIX}/plugins/styles DESTINATION plugins)
install(FILES ${KALIMOR_QT_TRANSLATIONS_DIR}/qtbase_cs.qm DESTINATION translations)
foreach(face Regular Bold Italic BoldItalic)
  install(FILES ${KALIMOR_FONTS_DIR}/LiberationSans-${face}.ttf DESTINATION fonts)
endforeach()

set(CPACK_PACKAGE_NAME kalimor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Kalimor developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Plán tréninkové jednotky florbalu s nákresy cvičení")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Kalimor)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
# The file names differ by generator (kalimor-VERSION-windows-x64.zip, kalimor-VERSION-setup.exe).
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/CPackFileNames.cmake)
# The zip unpacks to one folder, kalimor-VERSION-windows-x64.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)

# The installer: Start menu entries for both programs, .kalimor files opened by Kalimor. The
# uninstaller removes what it installed, and so leaves the coach's folder in Documents alone.
# A 64-bit installer with Unicode texts, for a 64-bit program in Program Files.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_PACKAGE_NAME Kalimor)
set(CPACK_NSIS_DISPLAY_NAME "Kalimor ${PROJECT_VERSION}")
set(CPACK_NSIS_INSTALLED_ICON_NAME kalimor.exe)
set(CPACK_NSIS_MUI_FINISHPAGE_RUN kalimor.exe)
set(CPACK_NSIS_MENU_LINKS kalimor.exe Kalimor kalimor-editor.exe "Kalimor – editor cvičení")
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_URL_INFO_ABOUT ${PROJECT_HOMEPAGE_URL})
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS [=[
  WriteRegStr HKCR ".kalimor" "" "Kalimor.Plan"
  WriteRegStr HKCR "Kalimor.Plan" "" "Plán tréninku Kalimor"
  WriteRegStr HKCR "Kalimor.Plan\DefaultIcon" "" "$INSTDIR\kalimor.exe,0"
  WriteRegStr HKCR "Kalimor.Plan\shell\open\command" "" '"$INSTDIR\kalimor.exe" "%1"'
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
]=])
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS [=[
  ReadRegStr $0 HKCR ".kalimor" ""
  StrCmp $0 "Kalimor.Plan" 0 +2
  DeleteRegKey HKCR ".kalimor"
  DeleteRegKey HKCR "Kalimor.Plan"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
]=])
# The texts above hold quotes and backslashes for NSIS, which must reach it as they are.
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_GENERATOR "ZIP;NSIS")
include(CPack)
