# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 compilers, the posix-threads ones
# (std::thread and std::mutex need them). Used for Qt, libjpeg-turbo and Kalimor alike
# (scripts/build-windows).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(KALIMOR_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KALIMOR_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KALIMOR_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${KALIMOR_MINGW_TRIPLET}-windres)
set(CMAKE_ASM_NASM_COMPILER nasm)

# Libraries and headers come only from the MinGW sysroot and the Windows build's own prefix
# (KALIMOR_WINDOWS_PREFIX, where Qt and libjpeg-turbo for Windows are installed), never from the
# machine's Linux ones; programs (the host's Qt tools) from the machine.
if(NOT KALIMOR_WINDOWS_PREFIX)
  set(KALIMOR_WINDOWS_PREFIX $ENV{KALIMOR_WINDOWS_PREFIX})
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${KALIMOR_MINGW_TRIPLET} ${KALIMOR_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
