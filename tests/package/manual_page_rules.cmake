# What every rendered manual page must show, whatever its program:
# check_manual_page(program rendered help programs) takes the page as `man`
# renders it, the program's --help text and every program of the project,
# and stops with a message naming the page's fault:
# - every option of the help's option lines begins a line of its own in
#   OPTIONS, at the tags' indentation ("--branch rising|falling" begins a
#   line, not the middle of the --fields item's text);
# - SEE ALSO names every other program;
# - EXIT STATUS gives status 2, a usage error.
# An option line of the help begins with "-" after its indentation; its
# options are the words beginning with "-" and a letter before the first two
# blanks (or on the whole line, when it has none):
#   "  --demag N --density RHO write ..." -> --demag, --density

# The rendered page's sections: the text of section NAME in `out`, empty
# when the page has none. A section heading (and the footer) begins at the
# first column, the section's text deeper.
function(page_section rendered name out)
  string(REPLACE ";" "," rendered "${rendered}")
  string(REPLACE "\n" ";" lines "${rendered}")
  set(inside FALSE)
  set(text "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[^ ]")
      if(line STREQUAL "${name}")
        set(inside TRUE)
        continue()
      endif()
      set(inside FALSE)
    endif()
    if(inside)
      string(APPEND text "${line}\n")
    endif()
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The options of the help's option lines, in `out`.
function(help_options help out)
  string(REPLACE "\r" "" help "${help}")
  string(REPLACE ";" "," help "${help}")
  string(REPLACE "\n" ";" lines "${help}")
  set(options "")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^[ \t]+(-.*)$")
      continue()
    endif()
    set(term "${CMAKE_MATCH_1}")
    string(REGEX REPLACE "  .*$" "" term "${term}")
    string(REGEX MATCHALL "(^|[ ,])--?[A-Za-z][-A-Za-z0-9]*" words "${term}")
    foreach(word IN LISTS words)
      string(REGEX REPLACE "^[ ,]" "" word "${word}")
      list(APPEND options "${word}")
    endforeach()
  endforeach()
  set(${out} "${options}" PARENT_SCOPE)
endfunction()

function(check_manual_page program rendered help programs)
  page_section("${rendered}" OPTIONS options_text)
  # The tags stand at the section's own indentation, the text deeper.
  string(REGEX MATCH "^ *" indentation "${options_text}")
  help_options("${help}" options)
  foreach(option IN LISTS options)
    if(NOT "\n${options_text}" MATCHES "\n${indentation}${option}( |\n)")
      message(FATAL_ERROR "${program}'s page: ${option} does not begin an item of OPTIONS "
                          "(it runs on inside another's text):\n${options_text}")
    endif()
  endforeach()

  page_section("${rendered}" "SEE ALSO" see_also)
  foreach(other IN LISTS programs)
    if(NOT other STREQUAL program AND NOT see_also MATCHES "(^|[ ,])${other}\\(1\\)")
      message(FATAL_ERROR "${program}'s page: SEE ALSO does not name ${other}(1):\n${see_also}")
    endif()
  endforeach()

  # man hyphenates running text: "us-" at a line end and "age" below it.
  page_section("${rendered}" "EXIT STATUS" exit_status)
  string(REGEX REPLACE "([a-z])(-|‐)\n +([a-z])" "\\1\\3" exit_status "${exit_status}")
  string(REGEX REPLACE "[ \n]+" " " exit_status "${exit_status}")
  if(NOT exit_status MATCHES "[ ;,(]2[ ,] *[^;.]*usage")
    message(FATAL_ERROR "${program}'s page: EXIT STATUS does not give 2 for a usage error:${exit_status}")
  endif()
endfunction()

# Run as a script, it checks one rendered page:
#   cmake -DPROGRAM=<program> -DPROGRAMS=<a,b,c> -DRENDERED_FILE=<text> -DHELP_FILE=<text> -P manual_page_rules.cmake
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  file(READ "${RENDERED_FILE}" rendered)
  file(READ "${HELP_FILE}" help)
  string(REPLACE "," ";" programs "${PROGRAMS}")
  check_manual_page("${PROGRAM}" "${rendered}" "${help}" "${programs}")
  message("${PROGRAM}: clean")
endif()
