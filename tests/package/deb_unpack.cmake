# Installs the .deb into a scratch root (dpkg -x) for the tests after it.
include(${CMAKE_CURRENT_LIST_DIR}/package_support.cmake)
require_package("${DEB}")
fresh_folder("${SCRATCH}/deb")
run_command(output "${DPKG_DEB}" -x "${DEB}" "${SCRATCH}/deb")
