# SPDX-License-Identifier: GPL-3.0-or-later
# A Windows cross build runs its programs (tests, GoogleTest's discovery) under Wine through a
# wrapper that gives them a Wine prefix of this build's own and the DLLs they load. Only ctest
# runs them: the build itself runs nothing under Wine and needs none.

find_program(KVARTOL_WINE wine)
if(NOT KVARTOL_WINE)
  set(KVARTOL_WINE wine) # looked for when a test runs
endif()
# The test lists are read from the test programs when ctest runs, not when they are built.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)

# The compiler's runtime DLLs, which every program here and Qt itself load.
set(KVARTOL_MINGW_RUNTIME_DLLS)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
    OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  if(NOT IS_ABSOLUTE "${found}" OR NOT EXISTS "${found}")
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER} has no ${dll}")
  endif()
  list(APPEND KVARTOL_MINGW_RUNTIME_DLLS ${found})
endforeach()

# Wine's drive Z: is the build machine's root.
set(dll_folders)
foreach(dll ${KVARTOL_MINGW_RUNTIME_DLLS})
  get_filename_component(folder ${dll} DIRECTORY)
  list(APPEND dll_folders ${folder})
endforeach()
foreach(root ${CMAKE_FIND_ROOT_PATH})
  if(EXISTS ${root}/bin)
    list(APPEND dll_folders ${root}/bin)
  endif()
endforeach()
list(REMOVE_DUPLICATES dll_folders)
set(KVARTOL_WINEPATH)
foreach(folder ${dll_folders})
  string(REPLACE "/" "\\" folder "Z:${folder}")
  list(APPEND KVARTOL_WINEPATH "${folder}")
endforeach()

set(KVARTOL_WINEPREFIX ${CMAKE_BINARY_DIR}/wine)
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.in ${CMAKE_BINARY_DIR}/wine-run @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)

# scripts/windows runs this beside the tests under Wine (see the source for why).
add_executable(kvartol-wine-desktop-keeper WIN32 ${CMAKE_CURRENT_LIST_DIR}/wine_desktop_keeper.cpp)
target_link_libraries(kvartol-wine-desktop-keeper PRIVATE shell32)
