# The lines of a text, one at a time, for the scripts that convert a text
# line by line: next_line() takes the first line of `rest` into `line`,
# without its line end, and leaves the lines after it in `rest`.
macro(next_line)
  string(FIND "${rest}" "\n" end)
  if(end EQUAL -1)
    set(line "${rest}")
    set(rest "")
  else()
    string(SUBSTRING "${rest}" 0 ${end} line)
    math(EXPR end "${end} + 1")
    string(SUBSTRING "${rest}" ${end} -1 rest)
  endif()
endmacro()
