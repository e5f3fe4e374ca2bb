# Checks on the source tree, run as tests:
#   cmake -DSOURCE_ROOT=<folder> -DCHECK=layers [-DCOMPANIONS=<names>] -P check_sources.cmake
#     Every `#include "..."` in the tree reaches only its own folder or a
#     layer below it: records < runtime < driver < the companions (check,
#     report and those of COMPANIONS), and a companion never includes
#     another. korvenal-import writes only what korvenal reads, so it never
#     includes the driver (korvenal-report reads the run's isotherms through
#     it, as korvenal reads them). korvenal-critical stands one floor higher:
#     it reads the run through the driver and takes the order of the
#     transition from the report's library, so it may include both (and no
#     companion may include it). A folder
#     that is no known layer is refused too, so that a new one is given its
#     place.
#   cmake -DSOURCE_ROOT=<folder> -DCHECK=failure_numbers -P check_sources.cmake
#     No file but records/failure_catalogue.h writes a failure number that
#     the catalogue holds: code names failures by their constants.
#   cmake -DSOURCE_ROOT=<folder> -DCHECK=named_rules -P check_sources.cmake
#     No file but records/layout_limits.h copies a rule that korvenal and its
#     companions share by its raw form (the forms are listed at the rules
#     below); code calls the rule by its name there. Lines that are only a
#     comment are not looked at.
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
# korvenal-critical decides whether its exponents apply with the report's
# verdict on the order of the transition: it is the one companion above
# another.
set(rank_critical 5)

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

# The lines of `file` as a list, one element per line (empty ones too). The
# characters a CMake list treats specially are held as placeholders; the
# macro restore_line puts them back in one line.
function(read_lines file out)
  file(READ "${SOURCE_ROOT}/${file}" text)
  string(REPLACE "\\" "<<backslash>>" text "${text}")
  string(REPLACE ";" "<<semicolon>>" text "${text}")
  string(REPLACE "[" "<<open>>" text "${text}")
  string(REPLACE "]" "<<close>>" text "${text}")
  string(REPLACE "\n" ";" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

macro(restore_line line)
  string(REPLACE "<<semicolon>>" ";" ${line} "${${line}}")
  string(REPLACE "<<open>>" "[" ${line} "${${line}}")
  string(REPLACE "<<close>>" "]" ${line} "${${line}}")
  string(REPLACE "<<backslash>>" "\\" ${line} "${${line}}")
endmacro()

function(check_failure_numbers file numbers)
  if(file STREQUAL "records/failure_catalogue.h")
    return()
  endif()
  read_lines("${file}" lines)
  set(line_number 0)
  foreach(line IN LISTS lines)
    math(EXPR line_number "${line_number} + 1")
    restore_line(line)
    foreach(number IN LISTS numbers)
      if(line MATCHES "(^|[^0-9A-Za-z_.])${number}([^0-9]|$)")
        message("${file}:${line_number} writes the failure number ${number}")
        math(EXPR faults "${faults} + 1")
      endif()
    endforeach()
  endforeach()
  set(faults ${faults} PARENT_SCOPE)
endfunction()

# The rules of records/layout_limits.h and the raw forms that copy them, each
# a list of regular expressions (CMake's allow 9 groups at most). A number
# counts as a factor next to "*" or "/".
set(rules mass_look_up field_reach milligrams oersted table_label table_widths)
# "x < MassThreshold", "fabs(x) < 0.0001f", "MassThreshold > x".
set(mass_look_up_forms
    "[<>]=?[ ]*(static_cast<[a-z]+>\\()?MassThreshold([^0-9A-Za-z_]|$)"
    "[<>]=?[ ]*(static_cast<[a-z]+>\\()?0?\\.0001f?([^0-9A-Za-z_]|$)"
    "MassThreshold\\)?[ ]*[<>]")
set(mass_look_up_rule "compares a mass with the look-up threshold")
set(mass_look_up_name "massIsLookedUp(grams)")
# "x + FieldTolerance", "+ static_cast<double>(FieldTolerance)", "+ wide(FieldTolerance)",
# "FieldTolerance + x", and a line that begins with the tolerance after a line
# that ends with "+" (field_reach_start).
set(field_reach_forms
    "\\+[ ]*(static_cast<(double|float)>\\(|wide\\(|double\\()?FieldTolerance([^0-9A-Za-z_]|$)"
    "FieldTolerance\\)?[ ]*\\+[ ]*[^ \"]")
set(field_reach_start "^[ \t]*(static_cast<(double|float)>\\(|wide\\(|double\\()?FieldTolerance([^0-9A-Za-z_]|$)")
set(field_reach_rule "adds FieldTolerance to a field")
set(field_reach_name "fieldReach(field)")
# "* 1000.0", "/ 1e3", "* 0.001", "1000 * x".
set(milligrams_forms
    "[*/][ ]*(1000(\\.0*)?f?|1(\\.0*)?e\\+?0*3|0?\\.001f?|1(\\.0*)?e-0*3)([^0-9A-Za-z_.]|$)"
    "(^|[^0-9A-Za-z_.])(1000(\\.0*)?f?|1(\\.0*)?e\\+?0*3)[ ]*[*/]")
set(milligrams_rule "converts between grams and milligrams by a raw factor")
set(milligrams_name "MilligramsPerGram")
# "/ 10000.0", "* 1e4", "* 0.0001f", "10000 * x", "= 10000.0", "return 1e4".
set(oersted_forms
    "[*/][ ]*(10000(\\.0*)?f?|1(\\.0*)?e\\+?0*4|0?\\.0001f?|1(\\.0*)?e-0*4)([^0-9A-Za-z_.]|$)"
    "(^|[^0-9A-Za-z_.])(10000(\\.0*)?f?|1(\\.0*)?e\\+?0*4)[ ]*[*/]"
    "([^=!<>]=|return)[ ]*(10000(\\.0*)?|1(\\.0*)?e\\+?0*4)f?[ ]*([,;)}]|$)")
set(oersted_rule "converts between oersted and tesla by a raw factor")
set(oersted_name "OerstedPerTesla (korvenal's own reading: FieldScale, tableField)")
# A text that begins with the label: "T/B", " T/B    ", \"T/B\" in a message.
set(table_label_forms "\"[ ]*T/B")
set(table_label_rule "writes the table's label")
set(table_label_name "TableLabel or TableLabelText")
# putFixed(table, x, 8, 3), putFixed(table, x, 8, decimals),
# putBlanks(table, 4), putText(table, text, 8): a width, decimals or blanks
# written as a whole number.
set(table_widths_forms "put(Fixed|Text|Blanks)\\(.*,[ ]*[0-9]+[ ]*\\)" "putFixed\\(.*,[ ]*[0-9]+[ ]*,[^,]*\\)")
set(table_widths_rule "gives a table width, decimals or blanks as a number")
set(table_widths_name "the Table...Width, Table...Decimals and Table...Blanks constants")

# "import/sweep.cpp:10: `/ 10000.0` converts between oersted and tesla by a
# raw factor: use OerstedPerTesla ... from records/layout_limits.h"
function(report_copy file line_number rule copy)
  string(REGEX REPLACE "^[ ,=(]+|[ ,;]+$" "" copy "${copy}")
  message("${file}:${line_number}: `${copy}` ${${rule}_rule}: use ${${rule}_name} from records/layout_limits.h")
  math(EXPR faults "${faults} + 1")
  set(faults ${faults} PARENT_SCOPE)
endfunction()

function(check_named_rules file)
  if(file STREQUAL "records/layout_limits.h")
    return()
  endif()
  read_lines("${file}" lines)
  set(line_number 0)
  set(previous "")
  foreach(line IN LISTS lines)
    math(EXPR line_number "${line_number} + 1")
    restore_line(line)
    if(line MATCHES "^[ \t]*//")
      continue()
    endif()
    foreach(rule IN LISTS rules)
      foreach(form IN LISTS ${rule}_forms)
        if(line MATCHES "${form}")
          report_copy("${file}" ${line_number} ${rule} "${CMAKE_MATCH_0}")
          break()
        endif()
      endforeach()
    endforeach()
    if(previous MATCHES "\\+[ \t]*$" AND line MATCHES "${field_reach_start}")
      string(STRIP "${CMAKE_MATCH_0}" copy)
      report_copy("${file}" ${line_number} field_reach "+ ${copy}")
    endif()
    set(previous "${line}")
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
elseif(CHECK STREQUAL "named_rules")
  foreach(file IN LISTS files)
    check_named_rules("${file}")
  endforeach()
else()
  message(FATAL_ERROR "CHECK must be layers, failure_numbers or named_rules, not \"${CHECK}\"")
endif()

if(faults GREATER 0)
  message(FATAL_ERROR "${CHECK}: ${faults} found")
endif()
message("${CHECK}: clean")
