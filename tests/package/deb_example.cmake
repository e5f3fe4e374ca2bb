# The programs as the .deb installs them: each prints the project's version,
# korvenal-check finds nothing in the packaged example, and korvenal run on
# it writes the bundled table byte for byte.
include(${CMAKE_CURRENT_LIST_DIR}/package_support.cmake)
set(root "${SCRATCH}/deb")
foreach(program IN LISTS PROGRAMS)
  run_command(version "${root}/usr/bin/${program}" --version)
  string(REPLACE "\r" "" version "${version}")
  if(NOT version STREQUAL "${program} ${VERSION}\n")
    message(FATAL_ERROR "${program} --version prints \"${version}\", not \"${program} ${VERSION}\"")
  endif()
endforeach()
set(example "${root}/usr/share/doc/korvenal/examples")
run_example("${example}" "${SCRATCH}/deb_example" "${root}/usr/bin/korvenal")
fresh_folder("${SCRATCH}/deb_check")
file(COPY "${example}/" DESTINATION "${SCRATCH}/deb_check")
execute_process(COMMAND "${root}/usr/bin/korvenal-check" WORKING_DIRECTORY "${SCRATCH}/deb_check"
                INPUT_FILE /dev/null OUTPUT_VARIABLE output RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "korvenal-check finds something in the packaged example (status ${status}):\n${output}")
endif()
