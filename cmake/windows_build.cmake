# The Windows build beside the native one: the programs cross-built with
# mingw-w64 in their own build tree (an external project on the toolchain
# file) under this one, for the native whole-run tests to run under wine and
# for the Windows zip.
include(ExternalProject)

find_program(KORVENAL_MINGW_GXX x86_64-w64-mingw32-g++ REQUIRED)
find_program(KORVENAL_MINGW_OBJDUMP x86_64-w64-mingw32-objdump REQUIRED)
find_program(KORVENAL_WINE wine REQUIRED)
find_program(KORVENAL_WINESERVER wineserver REQUIRED)
find_program(KORVENAL_WINEBOOT wineboot REQUIRED)

set(KORVENAL_WINDOWS_JOBS 2 CACHE STRING "Parallel jobs of the Windows build")

set(KORVENAL_WINDOWS_DIR ${PROJECT_BINARY_DIR}/mingw)
set(KORVENAL_WINDOWS_EXE ${KORVENAL_WINDOWS_DIR}/korvenal.exe)
set(KORVENAL_WINEPREFIX ${PROJECT_BINARY_DIR}/wineprefix)

# Every program of the project, and the files that the Windows zip holds
# beside them.
set(build_targets)
foreach(target IN LISTS KORVENAL_PROGRAMS ITEMS windows_files)
  list(APPEND build_targets --target ${target})
endforeach()
set(programs ${KORVENAL_PROGRAMS})
list(TRANSFORM programs PREPEND ${KORVENAL_WINDOWS_DIR}/)
list(TRANSFORM programs APPEND .exe)

ExternalProject_Add(korvenal_windows
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${KORVENAL_WINDOWS_DIR}
  CMAKE_ARGS
    -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/mingw-w64-x86_64.cmake
    -DCMAKE_BUILD_TYPE=RelWithDebInfo
    -DBUILD_TESTING=OFF
    -DKORVENAL_WERROR=${KORVENAL_WERROR}
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --parallel ${KORVENAL_WINDOWS_JOBS} ${build_targets}
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${programs})
