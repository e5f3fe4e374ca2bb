# Checks that a Windows program needs nothing beyond what a bare Windows has:
# it may import from KERNEL32.dll and the C runtime only (msvcrt.dll, or the
# universal C runtime's api-ms-win-crt-*.dll set), compared without regard to
# case, and must import from KERNEL32.dll.
#   cmake -DOBJDUMP=x86_64-w64-mingw32-objdump -DPROGRAM=korvenal.exe -P check_imports.cmake
execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE dump RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${PROGRAM} failed (${status})")
endif()
string(REGEX MATCHALL "DLL Name: [^\r\n]+" lines "${dump}")
set(kernel FALSE)
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^DLL Name: *" "" name "${line}")
  string(STRIP "${name}" name)
  string(TOLOWER "${name}" lower)
  message(STATUS "imports ${name}")
  if(lower STREQUAL "kernel32.dll")
    set(kernel TRUE)
  elseif(NOT lower STREQUAL "msvcrt.dll" AND NOT lower MATCHES "^api-ms-win-crt-[a-z0-9-]+\\.dll$")
    message(FATAL_ERROR "${PROGRAM} imports ${name}, which a bare Windows may lack")
  endif()
endforeach()
if(NOT kernel)
  message(FATAL_ERROR "${PROGRAM} does not import KERNEL32.dll")
endif()
