# The tarball unpacks into one top folder that holds what the .deb installs
# under /usr (but the note to Debian's lintian), and its korvenal prints the
# version.
include(${CMAKE_CURRENT_LIST_DIR}/package_support.cmake)
require_package("${TARBALL}")
set(folder "${SCRATCH}/tarball")
unpack_into_one_folder("${TARBALL}" "the tarball" "${folder}" "korvenal-${VERSION}-linux-x86_64" top)
# Compared in hex, since CMake drops the CR of the program's line end.
execute_process(COMMAND "${top}/bin/korvenal" --version OUTPUT_FILE "${folder}/version" RESULT_VARIABLE status)
file(READ "${folder}/version" version HEX)
string(HEX "korvenal ${VERSION}\r\n" expected)
if(NOT status EQUAL 0 OR NOT version STREQUAL expected)
  message(FATAL_ERROR "bin/korvenal --version prints ${version} (in hex), not ${expected}, status ${status}")
endif()
files_under("${top}" in_tarball)
files_under("${SCRATCH}/deb/usr" in_deb)
list(REMOVE_ITEM in_deb share/lintian/overrides/korvenal)
if(NOT in_tarball STREQUAL in_deb)
  message(FATAL_ERROR "the tarball holds\n${in_tarball}\nbut the .deb\n${in_deb}")
endif()
foreach(file IN LISTS in_deb)
  require_same_bytes("${SCRATCH}/deb/usr/${file}" "${top}/${file}")
endforeach()
