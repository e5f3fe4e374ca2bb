# The manual page of every program: made at build time from the program's own
# --help and --version text and its hand-written part man/<program>.1.in (see
# man_page.cmake), then gzipped for installing into share/man/man1. Every
# page's SEE ALSO names every other program.
set(KORVENAL_MANUAL_PAGES)
list(JOIN KORVENAL_PROGRAMS "," every_program)
foreach(program IN LISTS KORVENAL_PROGRAMS)
  set(part ${PROJECT_SOURCE_DIR}/man/${program}.1.in)
  if(NOT EXISTS ${part})
    # A new program's page, until its part is written: what --help says.
    message(WARNING "man/${program}.1.in is missing: the manual page of ${program} has only what --help says")
    set(part ${PROJECT_BINARY_DIR}/man/${program}.1.in)
    set(help_line "@HELP@")
    string(REPLACE "-" "\\-" name "${program}")
    file(CONFIGURE OUTPUT ${part} @ONLY CONTENT [[
.SH NAME
@name@ \- a companion of korvenal
@help_line@
]])
  endif()
  set(page ${PROJECT_BINARY_DIR}/man/${program}.1)
  add_custom_command(OUTPUT ${page} ${page}.gz
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}> -DPART=${part} -DOUTPUT=${page}
            -DPROGRAMS=${every_program} -P ${PROJECT_SOURCE_DIR}/cmake/man_page.cmake
    # -n: no name or time stamp in the gzip header, so the same page gives the same bytes.
    COMMAND ${KORVENAL_GZIP} -9 -n -f -k ${page}
    DEPENDS ${program} ${part} ${PROJECT_SOURCE_DIR}/cmake/man_page.cmake
            ${PROJECT_SOURCE_DIR}/cmake/text_lines.cmake
    COMMENT "Manual page of ${program}"
    VERBATIM)
  list(APPEND KORVENAL_MANUAL_PAGES ${page})
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
add_custom_target(manual_pages ALL DEPENDS ${KORVENAL_MANUAL_PAGES})
