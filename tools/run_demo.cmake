# Checks a fresh copy of the example with korvenal-check, runs korvenal on it
# and prints the table, then korvenal-report on that table and prints the
# figures, the order of the transition and where the pictures are.
# Variables: KORVENAL_EXE (the built tool), KORVENAL_CHECK_EXE (the checker),
# REPORT_EXE (the built korvenal-report), EXAMPLE_DIR (the example directory),
# RUN_DIR (where to run; emptied first).
file(REMOVE_RECURSE "${RUN_DIR}")
file(MAKE_DIRECTORY "${RUN_DIR}")
file(GLOB example_files LIST_DIRECTORIES false "${EXAMPLE_DIR}/*")
list(FILTER example_files EXCLUDE REGEX "/\\.[^/]*$")  # no dotfiles
file(COPY ${example_files} DESTINATION "${RUN_DIR}")

message(STATUS "Checking the files with korvenal-check in ${RUN_DIR}")
execute_process(
  COMMAND "${KORVENAL_CHECK_EXE}"
  WORKING_DIRECTORY "${RUN_DIR}"
  OUTPUT_VARIABLE check_output
  ERROR_VARIABLE check_errors
  RESULT_VARIABLE check_status)
string(REPLACE "\r" "" check_output "${check_output}")
execute_process(COMMAND ${CMAKE_COMMAND} -E echo_append "${check_output}")
if(NOT check_status EQUAL 0)
  message(FATAL_ERROR "korvenal-check ended with status ${check_status}: the example should have no finding\n${check_errors}")
endif()

message(STATUS "Running korvenal in ${RUN_DIR}")
execute_process(
  COMMAND "${KORVENAL_EXE}"
  WORKING_DIRECTORY "${RUN_DIR}"
  INPUT_FILE /dev/null
  OUTPUT_FILE "${RUN_DIR}/console.txt"
  ERROR_FILE "${RUN_DIR}/errors.txt"
  RESULT_VARIABLE status)

file(READ "${RUN_DIR}/console.txt" console)
string(LENGTH "${console}" console_length)
message(STATUS "Console output (${console_length} bytes): ${RUN_DIR}/console.txt")
if(NOT status EQUAL 0)
  file(READ "${RUN_DIR}/errors.txt" errors)
  message(FATAL_ERROR "korvenal ended with status ${status}:\n${errors}")
endif()
if(NOT EXISTS "${RUN_DIR}/KORVENAL.dat")
  message(FATAL_ERROR "korvenal ended with status 0 but wrote no KORVENAL.dat")
endif()
file(READ "${RUN_DIR}/KORVENAL.dat" table)
string(REPLACE "\r" "" table "${table}")
message(STATUS "Table ${RUN_DIR}/KORVENAL.dat (-dS in J/(kg K); rows: mean temperature in K, columns: field in T):")
execute_process(COMMAND ${CMAKE_COMMAND} -E echo_append "${table}")

message(STATUS "Running korvenal-report on ${RUN_DIR}/KORVENAL.dat")
execute_process(
  COMMAND "${REPORT_EXE}" KORVENAL.dat
  WORKING_DIRECTORY "${RUN_DIR}"
  OUTPUT_VARIABLE report
  ERROR_VARIABLE report_errors
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "korvenal-report ended with status ${status}:\n${report_errors}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E echo_append "${report}")
message(STATUS "The pictures: ${RUN_DIR}/KORVENAL.svg, KORVENAL-n.svg and KORVENAL-universal.svg (open them in a web browser)")
