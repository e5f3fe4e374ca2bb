# What the package tests share. Each test is a script run as
#   cmake -DPROGRAMS=<programs> -DVERSION=<version> -DSOURCE_DIR=<source> -DDEB=<.deb>
#         -DTARBALL=<.tar.gz> -DZIP=<.zip> -DSCRATCH=<folder> -DDPKG_DEB=<dpkg-deb> ... -P <test>.cmake
# and fails with a message that says what was wrong.
cmake_minimum_required(VERSION 3.25)

# The package must be there: cpack makes it.
function(require_package path)
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "${path} is missing: cpack makes it (cmake --workflow --preset package)")
  endif()
endfunction()

# Ends the test as skipped when a tool is missing, or fails it in CI.
macro(require_tool path what)
  if("${path}" STREQUAL "" OR NOT EXISTS "${path}")
    if(NOT "$ENV{CI}" STREQUAL "")
      message(FATAL_ERROR "${what} is missing in CI")
    endif()
    message("package test skipped, ${what} is not installed here")
    return()
  endif()
endmacro()

# Runs a command, which must end with status 0; its standard output in
# `out`, its standard error in `out`_errors.
function(run_command out)
  execute_process(COMMAND ${ARGN} INPUT_FILE /dev/null OUTPUT_VARIABLE output ERROR_VARIABLE errors
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "${command} ended with status ${status}:\n${output}${errors}")
  endif()
  set(${out} "${output}" PARENT_SCOPE)
  set(${out}_errors "${errors}" PARENT_SCOPE)
endfunction()

# A fresh, empty folder.
function(fresh_folder path)
  file(REMOVE_RECURSE "${path}")
  file(MAKE_DIRECTORY "${path}")
endfunction()

# Unpacks `archive` into the fresh folder `folder`, which must then hold the
# one folder `top` and nothing else (`what` names the archive in the
# message); the path of `top` in `out`.
function(unpack_into_one_folder archive what folder top out)
  fresh_folder("${folder}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf "${archive}" WORKING_DIRECTORY "${folder}"
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${archive} does not unpack")
  endif()
  file(GLOB tops RELATIVE "${folder}" "${folder}/*")
  if(NOT tops STREQUAL "${top}")
    message(FATAL_ERROR "${what} unpacks into \"${tops}\", not one folder ${top}")
  endif()
  set(${out} "${folder}/${top}" PARENT_SCOPE)
endfunction()

# The files under a folder, relative to it, sorted.
function(files_under folder out)
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${folder}" "${folder}/*")
  list(SORT files)
  set(${out} "${files}" PARENT_SCOPE)
endfunction()

# Fails unless two files hold the same bytes.
function(require_same_bytes expected actual)
  if(NOT EXISTS "${actual}")
    message(FATAL_ERROR "${actual} was not written")
  endif()
  file(SHA256 "${expected}" expected_hash)
  file(SHA256 "${actual}" actual_hash)
  if(NOT expected_hash STREQUAL actual_hash)
    message(FATAL_ERROR "${actual} differs from ${expected}")
  endif()
endfunction()

# The example data set as the packages carry it: every file of examples/
# but the dot files that serve git.
function(example_files out)
  files_under("${SOURCE_DIR}/examples" files)
  list(FILTER files EXCLUDE REGEX "(^|/)\\.")
  set(${out} "${files}" PARENT_SCOPE)
endfunction()

# Runs korvenal in a folder that holds the example (standard input from
# /dev/null, so no pause waits) and checks that it ends with status 0,
# writes the bundled table and nothing on standard error. `ARGN`: the
# command that runs korvenal.
function(check_example_run folder)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${folder}" INPUT_FILE /dev/null
                  OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT errors STREQUAL "")
    message(FATAL_ERROR "korvenal on the example ended with status ${status}:\n${errors}")
  endif()
  require_same_bytes("${SOURCE_DIR}/examples/expected/KORVENAL.dat" "${folder}/KORVENAL.dat")
endfunction()

# The same on a copy of a packaged example in a fresh `folder`.
function(run_example example folder)
  fresh_folder("${folder}")
  file(COPY "${example}/" DESTINATION "${folder}")
  check_example_run("${folder}" ${ARGN})
endfunction()
