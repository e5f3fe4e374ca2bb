# The Windows zip unpacks into one top folder with every program, README.txt
# and LICENSE.txt with CR LF line ends, and the example in example\; each
# program imports from KERNEL32.dll and msvcrt.dll only; and korvenal.exe
# run under wine in example\ with standard input from NUL writes the bundled
# table byte for byte.
include(${CMAKE_CURRENT_LIST_DIR}/package_support.cmake)
require_package("${ZIP}")
set(folder "${SCRATCH}/zip")
unpack_into_one_folder("${ZIP}" "the zip" "${folder}" "korvenal-${VERSION}-win64" top)

set(expected README.txt LICENSE.txt)
foreach(program IN LISTS PROGRAMS)
  list(APPEND expected ${program}.exe)
endforeach()
example_files(examples)
foreach(file IN LISTS examples)
  list(APPEND expected example/${file})
endforeach()
list(SORT expected)
files_under("${top}" held)
if(NOT held STREQUAL expected)
  message(FATAL_ERROR "the zip holds\n${held}\nbut should hold\n${expected}")
endif()
foreach(file IN LISTS examples)
  require_same_bytes("${SOURCE_DIR}/examples/${file}" "${top}/example/${file}")
endforeach()

# (CMake reads text without its CRs, so the bytes are read in hex, a blank
# after each byte.)
foreach(text IN ITEMS README.txt LICENSE.txt)
  file(READ "${top}/${text}" bytes HEX)
  string(REGEX REPLACE "(..)" "\\1 " bytes "${bytes}")
  string(REPLACE "0d 0a " "" bare "${bytes}")
  if(bare MATCHES "(^| )0[ad] " OR bytes STREQUAL bare)
    message(FATAL_ERROR "${text} does not end every line with CR LF")
  endif()
endforeach()
file(STRINGS "${top}/README.txt" title LIMIT_COUNT 1)
if(NOT title MATCHES "^korvenal ${VERSION} ")
  message(FATAL_ERROR "README.txt begins \"${title}\", without the version")
endif()

foreach(program IN LISTS PROGRAMS)
  run_command(dump "${OBJDUMP}" -p "${top}/${program}.exe")
  string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${dump}")
  list(TRANSFORM imports REPLACE "^DLL Name: *" "")
  list(TRANSFORM imports TOLOWER)
  list(SORT imports)
  if(NOT imports STREQUAL "kernel32.dll;msvcrt.dll")
    message(FATAL_ERROR "${program}.exe imports ${imports}, not KERNEL32.dll and msvcrt.dll only")
  endif()
endforeach()

# In the unpacked example\ itself, as a user would run it there.
check_example_run("${top}/example" "${WINE}" cmd.exe /c "..\\korvenal.exe < NUL")
