# Runs one of the build's text conversions on a small input and compares
# what it writes with the expected bytes:
#   cmake -DCONVERTER=<script> -DEXPECTED=<file> -DOUTPUT=<file> "-DSETTINGS=-DA=1;-DB=2" -P conversion_test.cmake
# The converter is run with SETTINGS and -DOUTPUT=<OUTPUT>.
file(REMOVE "${OUTPUT}")
execute_process(COMMAND ${CMAKE_COMMAND} ${SETTINGS} -DOUTPUT=${OUTPUT} -P ${CONVERTER} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${CONVERTER} ended with status ${status}")
endif()
# In hex: CMake reads text without its CRs.
file(READ "${EXPECTED}" expected HEX)
file(READ "${OUTPUT}" actual HEX)
if(NOT actual STREQUAL expected)
  message(FATAL_ERROR "${OUTPUT} differs from ${EXPECTED}")
endif()
