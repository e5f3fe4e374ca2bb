# Makes the wine prefix ready before the tests that run korvenal.exe, so that
# none of them sees it being made (wine writes about that on standard error)
# and parallel tests do not race to make it: a persistent wine server for the
# duration of the tests (a run then costs hundredths of a second, not one),
# then `wineboot -i`, which makes the prefix or brings it up to date.
# WINEPREFIX, WINEDEBUG and WINEDLLOVERRIDES come from the test's environment.
#   cmake -DWINESERVER=... -DWINEBOOT=... -DLOG=... -P wine_prefix.cmake
foreach(variable WINESERVER WINEBOOT LOG)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "${variable} is not set")
  endif()
endforeach()

# A server left over from an earlier session goes first. Its output and the
# prefix's own go to the log, never to a pipe that the server would hold open.
execute_process(COMMAND ${WINESERVER} -k INPUT_FILE /dev/null OUTPUT_FILE ${LOG} ERROR_FILE ${LOG})
execute_process(COMMAND ${WINESERVER} -w INPUT_FILE /dev/null OUTPUT_FILE ${LOG} ERROR_FILE ${LOG})
# The server needs the prefix's folder; wineboot fills it.
if(NOT DEFINED ENV{WINEPREFIX})
  message(FATAL_ERROR "WINEPREFIX is not set")
endif()
file(MAKE_DIRECTORY $ENV{WINEPREFIX})
execute_process(COMMAND ${WINESERVER} -p
  INPUT_FILE /dev/null OUTPUT_FILE ${LOG} ERROR_FILE ${LOG} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "wineserver -p failed (${status}); see ${LOG}")
endif()
execute_process(COMMAND ${WINEBOOT} -i
  INPUT_FILE /dev/null OUTPUT_FILE ${LOG}.boot ERROR_FILE ${LOG}.boot RESULT_VARIABLE status TIMEOUT 300)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "wineboot -i failed (${status}); see ${LOG}.boot")
endif()
message(STATUS "wine prefix $ENV{WINEPREFIX} ready")
