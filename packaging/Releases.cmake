# SPDX-License-Identifier: GPL-3.0-or-later
# The release history, kept once in packaging/releases.json (newest first: version, date and a
# few lines in English and Czech), gives the Debian changelog, the AppStream metadata's releases
# and the date of this version. A new version adds an entry at the top; the configuration stops
# when the newest entry is not the project's version.
#
#   KALIMOR_RELEASE_DATE        the newest entry's date, YYYY-MM-DD
#   KALIMOR_DEBIAN_CHANGELOG    the changelog's text
#   KALIMOR_APPSTREAM_RELEASES  the <release> elements
# Who signs the releases, in the changelog and as the package's maintainer.
set(KALIMOR_MAINTAINER "The Kalimor developers <vyvojari@kalimor.cz>")

set(kalimor_releases_file ${CMAKE_CURRENT_LIST_DIR}/releases.json)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${kalimor_releases_file})
file(READ ${kalimor_releases_file} kalimor_releases)
string(JSON kalimor_release_count LENGTH "${kalimor_releases}" releases)
if(kalimor_release_count EQUAL 0)
  message(FATAL_ERROR "${kalimor_releases_file} lists no release")
endif()

# Words wrapped to lines of at most 76 characters, the first after "  * ", the rest after four
# spaces, as Debian's changelogs have them.
function(kalimor_changelog_item text out)
  # A semicolon would split CMake's list: it waits as another character meanwhile.
  string(ASCII 1 semicolon)
  string(REPLACE ";" "${semicolon}" text "${text}")
  string(REPLACE " " ";" words "${text}")
  set(result "  *")
  set(line "  *")
  foreach(word IN LISTS words)
    string(LENGTH "${line} ${word}" length)
    if(length GREATER 76 AND NOT line STREQUAL "  *" AND NOT line STREQUAL "   ")
      string(APPEND result "\n   ")
      set(line "   ")
    endif()
    string(APPEND result " ${word}")
    string(APPEND line " ${word}")
  endforeach()
  string(REPLACE "${semicolon}" ";" result "${result}")
  set(${out} "${result}\n" PARENT_SCOPE)
endfunction()

function(kalimor_xml_escape text out)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(KALIMOR_DEBIAN_CHANGELOG "")
set(KALIMOR_APPSTREAM_RELEASES "")
math(EXPR kalimor_last "${kalimor_release_count} - 1")
foreach(index RANGE ${kalimor_last})
  string(JSON version GET "${kalimor_releases}" releases ${index} version)
  string(JSON date GET "${kalimor_releases}" releases ${index} date)
  if(NOT date MATCHES "^[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$")
    message(FATAL_ERROR "${kalimor_releases_file}: release ${version} has no date YYYY-MM-DD")
  endif()
  if(index EQUAL 0)
    if(NOT version STREQUAL PROJECT_VERSION)
      message(FATAL_ERROR "${kalimor_releases_file}: the newest release is ${version}, the "
        "project is ${PROJECT_VERSION}: add the new version's entry at the top")
    endif()
    set(KALIMOR_RELEASE_DATE ${date})
  endif()

  execute_process(COMMAND date -u -R -d ${date}
    OUTPUT_VARIABLE time OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  string(APPEND KALIMOR_DEBIAN_CHANGELOG "kalimor (${version}) unstable; urgency=medium\n\n")
  string(APPEND KALIMOR_APPSTREAM_RELEASES
    "    <release version=\"${version}\" date=\"${date}\">\n      <description>\n")
  foreach(language en cs)
    string(JSON lines LENGTH "${kalimor_releases}" releases ${index} ${language})
    if(lines EQUAL 0)
      message(FATAL_ERROR "${kalimor_releases_file}: release ${version} has no ${language} lines")
    endif()
    math(EXPR last_line "${lines} - 1")
    foreach(line_index RANGE ${last_line})
      string(JSON line GET "${kalimor_releases}" releases ${index} ${language} ${line_index})
      if(language STREQUAL "en")
        kalimor_changelog_item("${line}" item)
        string(APPEND KALIMOR_DEBIAN_CHANGELOG "${item}")
        set(lang "")
      else()
        set(lang " xml:lang=\"${language}\"")
      endif()
      kalimor_xml_escape("${line}" line)
      string(APPEND KALIMOR_APPSTREAM_RELEASES "        <p${lang}>${line}</p>\n")
    endforeach()
  endforeach()
  string(APPEND KALIMOR_DEBIAN_CHANGELOG "\n -- ${KALIMOR_MAINTAINER}  ${time}\n")
  if(index LESS kalimor_last)
    string(APPEND KALIMOR_DEBIAN_CHANGELOG "\n")
  endif()
  string(APPEND KALIMOR_APPSTREAM_RELEASES "      </description>\n    </release>\n")
endforeach()
string(STRIP "${KALIMOR_APPSTREAM_RELEASES}" KALIMOR_APPSTREAM_RELEASES)
