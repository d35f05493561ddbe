# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (the posix thread model, which
# std::thread and std::mutex need), for the project and for the Qt it is built against.
# scripts/windows builds that Qt and GoogleTest into the folder KVARTOL_WINDOWS_CACHE names.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KVARTOL_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KVARTOL_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KVARTOL_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${KVARTOL_MINGW_TRIPLE}-windres)

if(DEFINED ENV{KVARTOL_WINDOWS_CACHE})
  set(KVARTOL_WINDOWS_CACHE $ENV{KVARTOL_WINDOWS_CACHE})
elseif(EXISTS /var/cache/kvartol-windows)
  set(KVARTOL_WINDOWS_CACHE /var/cache/kvartol-windows)
else()
  set(KVARTOL_WINDOWS_CACHE $ENV{HOME}/.cache/kvartol-windows)
endif()

set(CMAKE_FIND_ROOT_PATH /usr/${KVARTOL_MINGW_TRIPLE}
  ${KVARTOL_WINDOWS_CACHE}/qt6-base ${KVARTOL_WINDOWS_CACHE}/googletest)
# Programs (moc, rcc, uic, wine) come from the build machine, everything linked from the targets.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config must not offer the build machine's own libraries (xcb, say) to a Windows program.
set(ENV{PKG_CONFIG_LIBDIR} /usr/${KVARTOL_MINGW_TRIPLE}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
