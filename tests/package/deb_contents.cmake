# The .deb holds what it promises, and nothing else: each program in
# /usr/bin, its manual page gzipped in /usr/share/man/man1, the README (with
# the user's guide and the development notes in its docs/), the licence, the
# changelog and the example in /usr/share/doc/korvenal, and the note to
# lintian that korvenal is linked statically on purpose.
include(${CMAKE_CURRENT_LIST_DIR}/package_support.cmake)
require_package("${DEB}")
run_command(contents "${DPKG_DEB}" --contents "${DEB}")
message("${contents}")
set(expected)
foreach(program IN LISTS PROGRAMS)
  list(APPEND expected usr/bin/${program} usr/share/man/man1/${program}.1.gz)
endforeach()
list(APPEND expected usr/share/doc/korvenal/README.md usr/share/doc/korvenal/docs/guide.md
     usr/share/doc/korvenal/docs/development.md usr/share/doc/korvenal/copyright
     usr/share/doc/korvenal/changelog.gz usr/share/lintian/overrides/korvenal)
example_files(examples)
foreach(file IN LISTS examples)
  list(APPEND expected usr/share/doc/korvenal/examples/${file})
endforeach()
list(SORT expected)
# The listing's files, and every one owned by root.
string(REGEX MATCHALL "[^\n]+" lines "${contents}")
set(listed)
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^-[rwx-]+ root/root ")
    if(line MATCHES "^-")
      message(FATAL_ERROR "not owned by root: ${line}")
    endif()
    continue()
  endif()
  string(REGEX REPLACE "^.* \\./" "" file "${line}")
  list(APPEND listed "${file}")
endforeach()
list(SORT listed)
if(NOT listed STREQUAL expected)
  string(REPLACE ";" "\n  " listed "${listed}")
  string(REPLACE ";" "\n  " expected "${expected}")
  message(FATAL_ERROR "the .deb holds\n  ${listed}\nbut should hold\n  ${expected}")
endif()
# The unpacked files are those of the listing, the example's as in examples/.
foreach(file IN LISTS examples)
  require_same_bytes("${SOURCE_DIR}/examples/${file}" "${SCRATCH}/deb/usr/share/doc/korvenal/examples/${file}")
endforeach()
require_same_bytes("${SOURCE_DIR}/LICENSE" "${SCRATCH}/deb/usr/share/doc/korvenal/copyright")
foreach(file IN ITEMS README.md docs/guide.md docs/development.md)
  require_same_bytes("${SOURCE_DIR}/${file}" "${SCRATCH}/deb/usr/share/doc/korvenal/${file}")
endforeach()
