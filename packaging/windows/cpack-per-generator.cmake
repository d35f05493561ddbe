# SPDX-License-Identifier: GPL-3.0-or-later
# Read by cpack for each generator: the zip unpacks into one folder named like the installer.
if(CPACK_GENERATOR STREQUAL "ZIP")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
endif()
