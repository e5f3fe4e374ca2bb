# What `cmake --install` puts where, and the packages `cpack` makes of it:
#   korvenal_<version>_<arch>.deb           the programs in /usr/bin, their manual
#                                           pages, README (with docs/guide.md and
#                                           docs/development.md), licence and
#                                           example
#   korvenal-<version>-linux-x86_64.tar.gz  the same in one top folder, for users
#                                           without root
#   korvenal-<version>-win64.zip            the Windows programs from the mingw
#                                           build, README.txt (the user's guide
#                                           as plain text), LICENSE.txt and
#                                           example\ (with KORVENAL_WINDOWS)
# Every program of KORVENAL_PROGRAMS is in each of them.
include(GNUInstallDirs)

# The maintainer is a setting, for a lab that builds its own packages.
set(KORVENAL_PACKAGE_MAINTAINER "korvenal developers <korvenal@example.org>"
    CACHE STRING "The Debian package's maintainer, Name <address>")

# The sections of the user's guide (docs/guide.md) that the Windows README
# carries after the guide's introduction: all but the example run, which
# builds from the sources. A program's new section is named here too.
set(KORVENAL_USAGE_SECTIONS
  "Running it on your own data"
  "When the run fails"
  "The companions' command line and their files"
  "Checking the files first: korvenal-check"
  "Plot and figures: korvenal-report"
  "Data from newer instruments: korvenal-import"
  "Critical exponents: korvenal-critical"
  "On Windows")

if(WIN32)
  # The zip's layout: the programs at the top, beside the README and the
  # licence as Windows text files, and the example in example\.
  install(TARGETS ${KORVENAL_PROGRAMS} RUNTIME DESTINATION .)
  set(head ${PROJECT_BINARY_DIR}/windows_head.txt)
  set(programs ${KORVENAL_PROGRAMS})
  list(TRANSFORM programs APPEND .exe)
  list(JOIN programs ", " programs)
  file(CONFIGURE OUTPUT ${head} @ONLY CONTENT [[
This folder holds @programs@, this README, the licence (LICENSE.txt,
the MIT licence) and an example data set in example\.

To try them on the example, open a command prompt in example\ and run

    ..\korvenal-check.exe
    ..\korvenal.exe < NUL
    ..\korvenal-report.exe

korvenal writes KORVENAL.dat there, the same table as example\expected\KORVENAL.dat;
korvenal-report writes its plot, KORVENAL.svg, which any web browser shows.
Copy the programs next to your data or into a folder on PATH.
]])
  add_custom_command(OUTPUT README.txt
    COMMAND ${CMAKE_COMMAND} -DREADME=${PROJECT_SOURCE_DIR}/docs/guide.md "-DSECTIONS=${KORVENAL_USAGE_SECTIONS}"
            "-DTITLE=korvenal ${PROJECT_VERSION} for 64-bit Windows" -DHEAD=${head}
            -DOUTPUT=${PROJECT_BINARY_DIR}/README.txt -P ${PROJECT_SOURCE_DIR}/cmake/readme_text.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/docs/guide.md ${head} ${PROJECT_SOURCE_DIR}/cmake/readme_text.cmake
            ${PROJECT_SOURCE_DIR}/cmake/text_lines.cmake
    VERBATIM)
  add_custom_command(OUTPUT LICENSE.txt
    COMMAND ${CMAKE_COMMAND} -DINPUT=${PROJECT_SOURCE_DIR}/LICENSE -DOUTPUT=${PROJECT_BINARY_DIR}/LICENSE.txt
            -P ${PROJECT_SOURCE_DIR}/cmake/crlf_text.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/cmake/crlf_text.cmake
    VERBATIM)
  add_custom_target(windows_files ALL DEPENDS README.txt LICENSE.txt)
  install(FILES ${PROJECT_BINARY_DIR}/README.txt ${PROJECT_BINARY_DIR}/LICENSE.txt DESTINATION .)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION example PATTERN ".*" EXCLUDE)
else()
  find_program(KORVENAL_GZIP gzip REQUIRED)
  install(TARGETS ${KORVENAL_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
  # Beside the README as in the sources, so that its links hold.
  install(FILES docs/guide.md docs/development.md DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
  # Debian's name for the licence of a package.
  install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples
          PATTERN ".*" EXCLUDE)
  # The changelog a Debian package carries: one entry per version.
  string(TIMESTAMP changelog_date "%a, %d %b %Y 00:00:00 +0000" UTC)
  file(CONFIGURE OUTPUT debian/changelog @ONLY CONTENT [[
korvenal (@PROJECT_VERSION@) unstable; urgency=medium

  * korvenal @PROJECT_VERSION@: korvenal, its companions, their manual pages
    and the example data set.

 -- @KORVENAL_PACKAGE_MAINTAINER@  @changelog_date@
]])
  add_custom_command(OUTPUT debian/changelog.gz
    COMMAND ${KORVENAL_GZIP} -9 -n -f -k debian/changelog
    DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog
    VERBATIM)
  add_custom_target(debian_changelog ALL DEPENDS debian/changelog.gz)
  install(FILES ${PROJECT_BINARY_DIR}/debian/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
  # korvenal is linked statically on purpose (a run is short; loading the
  # shared C++ runtime took longer than reading a campaign of data files):
  # the .deb says so to lintian. Only the .deb has this file (cpack names
  # its component).
  file(WRITE ${PROJECT_BINARY_DIR}/debian/lintian-overrides
       "# Linked statically on purpose: start-up cost dominates a short run.\n"
       "korvenal: statically-linked-binary [usr/bin/korvenal]\n")
  install(FILES ${PROJECT_BINARY_DIR}/debian/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
          RENAME korvenal COMPONENT debian EXCLUDE_FROM_ALL)
  # Manual pages, made from each program's --help by running it, so only
  # where the programs run as built.
  if(NOT CMAKE_CROSSCOMPILING AND NOT KORVENAL_FUZZ)
    include(cmake/manual_pages.cmake)
  endif()
endif()

set(KORVENAL_PACKAGE_DIR ${PROJECT_BINARY_DIR}/packages CACHE PATH "Where cpack leaves the packages")
set(CPACK_PACKAGE_NAME korvenal)
set(CPACK_PACKAGE_VENDOR "korvenal developers")
set(CPACK_PACKAGE_DIRECTORY ${KORVENAL_PACKAGE_DIR})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "magnetic entropy change from magnetisation isotherms")
# The extended description names every program (package.deb_fields checks
# it): one sentence each, a new program's after korvenal-import's
# (korvenal-critical's goes there).
set(CPACK_PACKAGE_DESCRIPTION [[
korvenal computes the isothermal magnetic entropy change of a magnetic
material from a series of magnetisation isotherms, one magnetometer data
file per temperature, and writes it as the fixed-column table KORVENAL.dat:
one row per pair of neighbouring temperatures, one column per field.
korvenal-check tells what a run will do with the files before it runs.
korvenal-report plots a table and works out its figures (peak, FWHM,
relative cooling power, refrigerant capacity, TEC, field exponent) and the
order of the transition.
korvenal-import turns the exports of newer magnetometers ([Header] and
[Data], many isotherms in one file) into korvenal's control file and data
files.
korvenal-critical works out the critical exponents beta, gamma, delta and
the Curie temperature from the isotherms, with their uncertainties.]])
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB TGZ)
if(KORVENAL_WINDOWS)
  list(APPEND CPACK_GENERATOR ZIP)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KORVENAL_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Each generator's own file name and contents: the zip takes the mingw
# build's programs and layout.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/cpack_generators.cmake)
file(CONFIGURE OUTPUT ${CPACK_PROJECT_CONFIG_FILE} @ONLY CONTENT [[
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_INSTALL_CMAKE_PROJECTS "@PROJECT_BINARY_DIR@;korvenal;Unspecified;/;@PROJECT_BINARY_DIR@;korvenal;debian;/")
elseif(CPACK_GENERATOR STREQUAL "TGZ")
  set(CPACK_PACKAGE_FILE_NAME "korvenal-@PROJECT_VERSION@-linux-@CMAKE_SYSTEM_PROCESSOR@")
elseif(CPACK_GENERATOR STREQUAL "ZIP")
  set(CPACK_PACKAGE_FILE_NAME "korvenal-@PROJECT_VERSION@-win64")
  set(CPACK_INSTALL_CMAKE_PROJECTS "@KORVENAL_WINDOWS_DIR@;korvenal;ALL;/")
endif()
]])
include(CPack)

# Everything the packages take, built by the package preset before cpack
# runs (cpack itself builds nothing).
add_custom_target(package_files)
add_dependencies(package_files ${KORVENAL_PROGRAMS})
foreach(part IN ITEMS manual_pages debian_changelog korvenal_windows windows_files)
  if(TARGET ${part})
    add_dependencies(package_files ${part})
  endif()
endforeach()
