# Writes a program's manual page from its own `--help` and `--version` text
# and the page's hand-written part, so that the page and `--help` cannot
# drift apart:
#   cmake -DPROGRAM=<executable> -DPART=<program>.1.in -DOUTPUT=<program>.1 -P man_page.cmake
# (or -DHELP_FILE=<text> -DVERSION_TEXT=<text> in place of PROGRAM, to try
# the conversion on a given text).
#
# The help text is read as the usual layout of a usage text:
#   Usage: PROGRAM ARGUMENTS           -> SYNOPSIS
#   plain lines, blank-line paragraphs -> DESCRIPTION
#     TERM  description                -> a tagged paragraph (two or more blanks
#         continued description           after TERM; deeper lines continue it)
# Inside such a list, a line at the terms' indentation that begins with "-"
# is a new item even without two blanks after its term: its description
# begins at the list's description column when a word begins there
# ("  --branch rising|falling the branch..."), else on the lines below it
# ("  --temperature-column NAME, --field-column NAME"). Each option of a term
# gets its own tag line ("-h, --help" and "--demag N --density RHO" name
# two), so that no option begins inside another's text.
# A paragraph made of tagged lines whose terms all begin with "-" goes under
# OPTIONS. The hand-written part holds the NAME section and whatever the help
# does not say (files, exit status, examples), with one line "@HELP@" where
# the generated sections go. With -DPROGRAMS=a,b,c (every program of the
# project), SEE ALSO names every other program first, then whatever else the
# part's own SEE ALSO names (its lines naming one of PROGRAMS give way to the
# list). The page's header names the version that `--version` prints and the
# date of the build (or of SOURCE_DATE_EPOCH).
cmake_minimum_required(VERSION 3.25)

foreach(variable PART OUTPUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "${variable} is not set")
  endif()
endforeach()

# The bytes a program prints for one argument; it must end with status 0.
function(program_text argument out)
  execute_process(COMMAND "${PROGRAM}" ${argument} INPUT_FILE /dev/null OUTPUT_VARIABLE text
                  ERROR_VARIABLE errors RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} ${argument} ended with status ${status}: ${errors}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

if(DEFINED PROGRAM)
  program_text(--help help)
  program_text(--version version)
else()
  file(READ "${HELP_FILE}" help)
  set(version "${VERSION_TEXT}")
endif()
string(REPLACE "\r" "" help "${help}")
string(REPLACE "\r" "" version "${version}")
string(REGEX REPLACE "\n.*$" "" version "${version}")
if(version STREQUAL "")
  message(FATAL_ERROR "no version text")
endif()

# Text made safe for roff: a backslash, a hyphen (so that options and names
# come out as typed, not as typographic hyphens), and a control character at
# the start of a line.
function(roff_text text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  if(text MATCHES "^[.']")
    set(text "\\&${text}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Every character beyond ASCII as groff's \[uXXXX], so that the page reads
# the same whatever input encoding groff assumes. The text must be UTF-8.
function(roff_unicode text out)
  string(HEX "${text}" hex)
  if(NOT hex MATCHES "^(..)*[89a-f]")
    set(${out} "${text}" PARENT_SCOPE)
    return()
  endif()
  string(REGEX MATCHALL ".." bytes "${hex}")
  set(result "")
  set(code 0)
  set(pending 0)
  foreach(byte IN LISTS bytes)
    math(EXPR value "0x${byte}")
    if(pending GREATER 0)
      if(value LESS 128 OR value GREATER_EQUAL 192)
        message(FATAL_ERROR "the help text is not UTF-8")
      endif()
      math(EXPR code "(${code} << 6) | (${value} & 63)")
      math(EXPR pending "${pending} - 1")
      if(pending EQUAL 0)
        math(EXPR code "${code}" OUTPUT_FORMAT HEXADECIMAL)
        string(REGEX REPLACE "^0x" "" code "${code}")
        string(TOUPPER "${code}" code)
        string(LENGTH "${code}" length)
        while(length LESS 4)
          string(PREPEND code "0")
          math(EXPR length "${length} + 1")
        endwhile()
        string(APPEND result "\\[u${code}]")
      endif()
    elseif(value LESS 128)
      string(ASCII ${value} character)
      string(APPEND result "${character}")
    elseif(value GREATER_EQUAL 240 AND value LESS 248)
      math(EXPR code "${value} & 7")
      set(pending 3)
    elseif(value GREATER_EQUAL 224)
      math(EXPR code "${value} & 15")
      set(pending 2)
    elseif(value GREATER_EQUAL 192)
      math(EXPR code "${value} & 31")
      set(pending 1)
    else()
      message(FATAL_ERROR "the help text is not UTF-8")
    endif()
  endforeach()
  if(pending GREATER 0)
    message(FATAL_ERROR "the help text is not UTF-8")
  endif()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# The help text's lines, one at a time, without the blanks at their ends:
# `line` and whether any are left.
include(${CMAKE_CURRENT_LIST_DIR}/text_lines.cmake)
set(rest "${help}")
macro(next_help_line)
  next_line()
  string(REGEX REPLACE "[ \t]+$" "" line "${line}")
endmacro()

# SYNOPSIS: the usage line, the program in bold and words in capitals (the
# values to give) in italics.
set(line "")
while(line STREQUAL "" AND NOT rest STREQUAL "")
  next_help_line()
endwhile()
if(NOT line MATCHES "^[Uu]sage: +([^ ]+) *(.*)$")
  message(FATAL_ERROR "the help text does not begin with a usage line: \"${line}\"")
endif()
set(program_name "${CMAKE_MATCH_1}")
roff_text("${CMAKE_MATCH_1}" program)
roff_text("${CMAKE_MATCH_2}" arguments)
string(REGEX REPLACE "([A-Z][A-Z0-9_]+)" "\\\\fI\\1\\\\fR" arguments "${arguments}")
set(synopsis ".SH SYNOPSIS\n.B ${program}\n${arguments}\n")

# The paragraphs: each goes to DESCRIPTION, or to OPTIONS when it is a list
# of options only.
set(description "")
set(options "")
set(paragraph "")
set(only_options TRUE)
set(in_list FALSE)
set(after_break TRUE)
set(term_indent -1)
set(description_column -1)
macro(end_paragraph)
  if(NOT paragraph STREQUAL "")
    if(only_options AND in_list)
      string(APPEND options "${paragraph}")
    else()
      string(APPEND description "${paragraph}")
    endif()
  endif()
  set(paragraph "")
  set(only_options TRUE)
  set(in_list FALSE)
  set(after_break TRUE)
  set(term_indent -1)
  set(description_column -1)
endmacro()

# A tagged paragraph of TERM and its first line of description (may be
# empty): each option of an option term on a tag line of its own, the first
# after .TP, the others after .TQ.
#   "-o, --out DIR" -> "-o" and "--out DIR";  "--demag N --density RHO" -> "--demag N" and "--density RHO"
function(tagged_paragraph term text out)
  set(tags "${term}")
  if(term MATCHES "^-")
    string(REGEX REPLACE ",? (-[-A-Za-z]|/[?A-Za-z])" "\n\\1" tags "${term}")
  endif()
  string(REPLACE "\n" ";" tags "${tags}")
  set(result "")
  set(request ".TP")
  foreach(tag IN LISTS tags)
    roff_text("${tag}" tag)
    string(APPEND result "${request}\n\\fB${tag}\\fR\n")
    set(request ".TQ")
  endforeach()
  if(NOT text STREQUAL "")
    roff_text("${text}" text)
    string(APPEND result "${text}\n")
  endif()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

while(NOT rest STREQUAL "")
  next_help_line()
  # The indentation of the line below, when it holds text (else 0).
  set(next_indent 0)
  if(rest MATCHES "^([ \t]+)[^ \t\n]")
    string(LENGTH "${CMAKE_MATCH_1}" next_indent)
  endif()
  if(line STREQUAL "")
    end_paragraph()
  elseif(line MATCHES "^([ \t]+)([^ \t].*)$")
    string(LENGTH "${CMAKE_MATCH_1}" indent)
    set(indented "${CMAKE_MATCH_2}")
    set(term "")
    if(indented MATCHES "^([^ \t]+( [^ \t]+)*)[ \t][ \t]+([^ \t].*)$")
      # "  TERM  description": a tagged paragraph; the list's description
      # column is where its description begins.
      set(term "${CMAKE_MATCH_1}")
      set(text "${CMAKE_MATCH_3}")
      string(LENGTH "${line}" length)
      string(LENGTH "${text}" text_length)
      math(EXPR description_column "${length} - ${text_length}")
      set(term_indent ${indent})
    elseif(indented MATCHES "^-" AND ((in_list AND indent EQUAL term_indent) OR next_indent GREATER indent))
      # An option whose term fills the column: "  --repeat first|last which..."
      # or "  --temperature-column NAME, --field-column NAME" with its
      # description on the deeper lines below (which then give the list's
      # description column, if no line has given it yet).
      set(term "${indented}")
      set(text "")
      set(term_indent ${indent})
      math(EXPR before "${description_column} - 1")
      string(LENGTH "${line}" length)
      if(description_column EQUAL -1)
        # The first item of its list: the description is below.
        set(description_column ${next_indent})
      elseif(description_column GREATER indent AND length GREATER description_column)
        string(SUBSTRING "${line}" ${before} 2 boundary)
        if(boundary MATCHES "^ [^ ]$")
          math(EXPR term_length "${before} - ${indent}")
          string(SUBSTRING "${line}" ${indent} ${term_length} term)
          string(SUBSTRING "${line}" ${description_column} -1 text)
          string(REGEX REPLACE " +$" "" term "${term}")
        endif()
      endif()
    endif()
    if(NOT term STREQUAL "")
      if(NOT term MATCHES "^-")
        set(only_options FALSE)
      endif()
      tagged_paragraph("${term}" "${text}" item)
      string(APPEND paragraph "${item}")
      set(in_list TRUE)
    elseif(in_list)
      # A deeper line continues the description above it.
      roff_text("${indented}" text)
      string(APPEND paragraph "${text}\n")
    else()
      # An indented line of its own, such as an example command.
      roff_text("${indented}" text)
      if(after_break)
        string(APPEND paragraph ".PP\n")
      endif()
      string(APPEND paragraph ".RS\n${text}\n.RE\n")
      set(only_options FALSE)
      set(after_break FALSE)
    endif()
  else()
    roff_text("${line}" text)
    if(after_break OR in_list)
      string(APPEND paragraph ".PP\n")
    endif()
    string(APPEND paragraph "${text}\n")
    set(only_options FALSE)
    set(in_list FALSE)
    set(after_break FALSE)
  endif()
endwhile()
end_paragraph()

set(generated "${synopsis}")
if(NOT description STREQUAL "")
  string(APPEND generated ".SH DESCRIPTION\n${description}")
endif()
if(NOT options STREQUAL "")
  string(APPEND generated ".SH OPTIONS\n${options}")
endif()
# The first paragraph of a section needs no paragraph request of its own.
string(REPLACE ".SH DESCRIPTION\n.PP\n" ".SH DESCRIPTION\n" generated "${generated}")
roff_unicode("${generated}" generated)

# The page: header, the hand-written part around the generated sections.
file(READ "${PART}" part)
# The part's opening comment speaks of the part, not of the page.
string(REGEX REPLACE "^(\\.\\\\\"[^\n]*\n)+" "" part "${part}")
string(FIND "${part}" "\n@HELP@\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${PART} has no line @HELP@ where the sections from --help go")
endif()
string(REPLACE "\n@HELP@\n" "\n${generated}" part "${part}")

# SEE ALSO: every other program of the project, then the part's own further
# references. The part's SEE ALSO runs to the next section or to its end.
function(program_reference name out)
  roff_text("${name}" name)
  set(${out} ".BR ${name} (1)" PARENT_SCOPE)
endfunction()
if(DEFINED PROGRAMS)
  string(REPLACE "," ";" programs "${PROGRAMS}")
  set(own_lines "")
  set(after "")
  string(FIND "${part}" "\n.SH \"SEE ALSO\"\n" at)
  if(at EQUAL -1)
    string(REGEX REPLACE "\n*$" "\n" part "${part}")
  else()
    math(EXPR section_start "${at} + 16")
    string(SUBSTRING "${part}" ${section_start} -1 section)
    math(EXPR at "${at} + 1")
    string(SUBSTRING "${part}" 0 ${at} part)
    string(FIND "${section}" "\n.SH " end)
    if(NOT end EQUAL -1)
      math(EXPR end "${end} + 1")
      string(SUBSTRING "${section}" ${end} -1 after)
      string(SUBSTRING "${section}" 0 ${end} section)
    endif()
    set(rest "${section}")
    while(NOT rest STREQUAL "")
      next_line()
      set(named FALSE)
      foreach(program IN LISTS programs)
        program_reference("${program}" reference)
        string(FIND "${line}" "${reference}" found)
        if(found EQUAL 0)
          set(named TRUE)
        endif()
      endforeach()
      if(NOT named AND NOT line STREQUAL "")
        string(APPEND own_lines "${line}\n")
      endif()
    endwhile()
  endif()
  list(REMOVE_ITEM programs "${program_name}")
  # No hyphenation from here on: a program's name broken over two lines
  # ("korve-" / "nal-critical(1)") is no name a reader can type or search.
  set(see_also ".SH \"SEE ALSO\"\n.nh\n")
  list(LENGTH programs count)
  set(index 0)
  foreach(program IN LISTS programs)
    math(EXPR index "${index} + 1")
    program_reference("${program}" reference)
    if(index LESS count OR NOT own_lines STREQUAL "")
      string(APPEND reference ",")
    endif()
    string(APPEND see_also "${reference}\n")
  endforeach()
  string(APPEND part "${see_also}${own_lines}${after}")
endif()
string(TOUPPER "${program_name}" title)
roff_text("${title}" title)
roff_text("${version}" version)
string(TIMESTAMP date "%Y-%m-%d" UTC)
get_filename_component(part_name "${PART}" NAME)
set(page ".\\\" Made from the program's --help and ${part_name} by man_page.cmake; change those.\n")
string(APPEND page ".TH ${title} 1 \"${date}\" \"${version}\" \"User Commands\"\n${part}")
file(WRITE "${OUTPUT}" "${page}")
