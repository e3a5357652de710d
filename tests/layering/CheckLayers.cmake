# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a source includes a header of a layer above its own.
#   cmake -DROOT=<top of the tree> -P CheckLayers.cmake
# The layers, lowest first; a folder may include its own headers and those of the folders before
# it. The programs beyond the wizard come last: no layer may include them.
set(layers platform page drill sheet browser catalogue plan season wizard tools editor)

if(NOT ROOT)
  message(FATAL_ERROR "Pass -DROOT=<top of the tree>")
endif()

set(faults "")
list(LENGTH layers count)
math(EXPR last "${count} - 1")
foreach(index RANGE ${last})
  list(GET layers ${index} layer)
  file(GLOB_RECURSE sources "${ROOT}/${layer}/*.h" "${ROOT}/${layer}/*.cpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"/]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"/]+)/.*" "\\1" folder "${line}")
      list(FIND layers "${folder}" target)
      if(target GREATER index)
        file(RELATIVE_PATH shown "${ROOT}" "${source}")
        string(STRIP "${line}" line)
        list(APPEND faults "${shown}: ${line} (${layer} may not include ${folder})")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes that point up the layers:\n  ${text}")
endif()
message(STATUS "Every include points down the layers")
