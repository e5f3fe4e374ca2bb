# lintian finds no error in the .deb; its warnings are printed.
include(${CMAKE_CURRENT_LIST_DIR}/package_support.cmake)
require_tool("${LINTIAN}" "lintian")
require_package("${DEB}")
execute_process(COMMAND "${LINTIAN}" --fail-on error --tag-display-limit 0 "${DEB}"
                INPUT_FILE /dev/null OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
message("${output}${errors}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lintian ended with status ${status}")
endif()
