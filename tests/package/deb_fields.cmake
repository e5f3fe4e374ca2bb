# The .deb's control fields: name, version, architecture, section,
# maintainer, description; dependencies computed from the programs.
include(${CMAKE_CURRENT_LIST_DIR}/package_support.cmake)
require_package("${DEB}")
run_command(info "${DPKG_DEB}" --info "${DEB}")
message("${info}")
string(REPLACE "\\" "\\\\" maintainer_pattern "${MAINTAINER}")
string(REGEX REPLACE "([][.+*?()^$|])" "\\\\\\1" maintainer_pattern "${MAINTAINER}")
foreach(field IN ITEMS
    "Package: korvenal"
    "Version: ${VERSION}"
    "Architecture: ${ARCHITECTURE}"
    "Section: science"
    "Priority: optional"
    "Description: magnetic entropy change from magnetisation isotherms")
  string(REGEX REPLACE "([][.+*?()^$|])" "\\\\\\1" pattern "${field}")
  if(NOT info MATCHES "\n ${pattern}\n")
    message(FATAL_ERROR "the control fields lack \"${field}\"")
  endif()
endforeach()
if(NOT info MATCHES "\n Maintainer: ${maintainer_pattern}\n")
  message(FATAL_ERROR "the control fields lack \"Maintainer: ${MAINTAINER}\"")
endif()
# An extended description follows the summary.
if(NOT info MATCHES "\n Description: [^\n]+\n  korvenal computes")
  message(FATAL_ERROR "the description has no extended text")
endif()
# The extended description names every program.
# (its summary and the lines indented deeper, up to the next field)
string(REGEX MATCH "\n Description: [^\n]*(\n  [^\n]*)*" description "${info}")
foreach(program IN LISTS PROGRAMS)
  if(NOT description MATCHES "[ \n]${program}[ ,.;:]")
    message(FATAL_ERROR "the description does not name ${program}:\n${description}")
  endif()
endforeach()
# No homepage: the project has none.
if(info MATCHES "\n Homepage:")
  message(FATAL_ERROR "the control fields name a homepage")
endif()
# The programs need the C and C++ runtimes at most.
if(info MATCHES "\n Depends: ([^\n]*)")
  string(REGEX REPLACE " *\\([^)]*\\)" "" depends "${CMAKE_MATCH_1}")
  string(REPLACE ", " ";" depends "${depends}")
  list(REMOVE_ITEM depends libc6 libgcc-s1 libstdc++6)
  if(depends)
    message(FATAL_ERROR "the package depends on more than the C and C++ runtimes: ${depends}")
  endif()
endif()
