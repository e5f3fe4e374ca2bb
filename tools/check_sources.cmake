# Checks on the source tree, run as tests:
#   cmake -DSOURCE_ROOT=<folder> -DCHECK=layers [-DCOMPANIONS=<names>] -P check_sources.cmake
#     Every `#include "..."` in the tree reaches only its own folder or a
#     layer below it: records < runtime < driver < the companions (check,
#     report and those of COMPANIONS), and a companion never includes
#     another. korvenal-import writes only what korvenal reads, so it never
#     includes the driver (korvenal-report reads the run's isotherms through
#     it, as korvenal reads them). A folder
#     that is no known layer is refused too, so that a new one is given its
#     place.
#   cmake -DSOURCE_ROOT=<folder> -DCHECK=failure_numbers -P check_sources.cmake
#     No file but records/failure_catalogue.h writes a failure number that
#     the catalogue holds: code names failures by their constants.
# Prints "<check>: clean" and ends with status 0, or names each fault and
# ends with status 1.
cmake_minimum_required(VERSION 3.25)

if(NOT IS_DIRECTORY "${SOURCE_ROOT}")
  message(FATAL_ERROR "no source folder: ${SOURCE_ROOT}")
endif()

set(rank_records 1)
set(rank_runtime 2)
set(rank_driver 3)
set(rank_check 4)
set(rank_report 4)
# Every companion the build names (-DCOMPANIONS=check;report;...) is a layer
# above the driver too.
foreach(companion IN LISTS COMPANIONS)
  set(rank_${companion} 4)
endforeach()

# The companions that reach no further down than the runtime.
set(without_driver import)

file(GLOB_RECURSE files RELATIVE "${SOURCE_ROOT}" "${SOURCE_ROOT}/*.h" "${SOURCE_ROOT}/*.cpp")
list(SORT files)
set(faults 0)

function(check_layers file)
  string(REGEX MATCH "^[^/]+" folder "${file}")
  if(NOT DEFINED rank_${folder} OR NOT file MATCHES "/")
    message("${file}: the folder \"${folder}\" is no known layer")
    math(EXPR faults "${faults} + 1")
    set(faults ${faults} PARENT_SCOPE)
    return()
  endif()
  file(STRINGS "${SOURCE_ROOT}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" included "${line}")
    if(NOT included MATCHES "/")
      continue()  # beside the including file
    endif()
    string(REGEX MATCH "^[^/]+" target "${included}")
    if(target STREQUAL folder)
      continue()
    endif()
    if(NOT DEFINED rank_${target} OR NOT rank_${target} LESS rank_${folder})
      message("${file} includes \"${included}\", a layer above its own or beside it")
      math(EXPR faults "${faults} + 1")
    elseif(target STREQUAL "driver" AND folder IN_LIST without_driver)
      message("${file} includes \"${included}\": ${folder} keeps to korvenal's files, never the driver")
      math(EXPR faults "${faults} + 1")
    endif()
  endforeach()
  set(faults ${faults} PARENT_SCOPE)
endfunction()

function(check_failure_numbers file numbers)
  if(file STREQUAL "records/failure_catalogue.h")
    return()
  endif()
  file(STRINGS "${SOURCE_ROOT}/${file}" lines)
  set(line_number 0)
  foreach(line IN LISTS lines)
    math(EXPR line_number "${line_number} + 1")
    foreach(number IN LISTS numbers)
      if(line MATCHES "(^|[^0-9A-Za-z_.])${number}([^0-9]|$)")
        message("${file}:${line_number} writes the failure number ${number}")
        math(EXPR faults "${faults} + 1")
      endif()
    endforeach()
  endforeach()
  set(faults ${faults} PARENT_SCOPE)
endfunction()

if(CHECK STREQUAL "layers")
  foreach(file IN LISTS files)
    check_layers("${file}")
  endforeach()
elseif(CHECK STREQUAL "failure_numbers")
  set(constant "^inline constexpr int [A-Za-z]+ = ([0-9]+);")
  file(STRINGS "${SOURCE_ROOT}/records/failure_catalogue.h" entries REGEX "${constant}")
  set(numbers "")
  foreach(entry IN LISTS entries)
    string(REGEX REPLACE "${constant}.*$" "\\1" number "${entry}")
    list(APPEND numbers ${number})
  endforeach()
  list(REMOVE_DUPLICATES numbers)
  if(NOT numbers)
    message(FATAL_ERROR "no failure numbers found in records/failure_catalogue.h")
  endif()
  foreach(file IN LISTS files)
    check_failure_numbers("${file}" "${numbers}")
  endforeach()
else()
  message(FATAL_ERROR "CHECK must be layers or failure_numbers, not \"${CHECK}\"")
endif()

if(faults GREATER 0)
  message(FATAL_ERROR "${CHECK}: ${faults} found")
endif()
message("${CHECK}: clean")
