# Cross-building korvenal.exe for 64-bit Windows with mingw-w64 (Debian
# package g++-mingw-w64-x86-64). The program is linked statically, so the one
# .exe needs nothing beyond KERNEL32.dll and the C runtime of a bare Windows.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KORVENAL_MINGW_PREFIX x86_64-w64-mingw32)

find_program(KORVENAL_MINGW_CXX NAMES ${KORVENAL_MINGW_PREFIX}-g++ REQUIRED)
set(CMAKE_CXX_COMPILER ${KORVENAL_MINGW_CXX})
set(CMAKE_RC_COMPILER ${KORVENAL_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KORVENAL_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
