# SPDX-License-Identifier: GPL-3.0-or-later
# The licences folder of the Windows bundle: the project's licence, and for every part shipped
# from others (Qt, the compiler's runtime, the mingw-w64 runtime, the Liberation fonts) the
# Debian copyright file it was built from and the licence texts that file names, with a notice
# of which versions they are and where their source is found. Read from the build machine's
# Debian packages, so that the notice names what was really built.

# The Debian package that installed FILE: its own name, its source package and version, and
# the other sources it was built with (Built-Using), a list.
function(kvartol_debian_origin file out_package out_source out_version out_built_using)
  file(REAL_PATH ${file} real)
  execute_process(COMMAND dpkg-query -S ${real} OUTPUT_VARIABLE owner RESULT_VARIABLE status
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "no Debian package owns ${real}")
  endif()
  string(REGEX REPLACE "^([^:,]+)(:[^:]+)?: .*$" "\\1" package "${owner}")
  execute_process(COMMAND dpkg-query -W -f=\${source:Package}\t\${source:Version}\t\${Built-Using} ${package}
    OUTPUT_VARIABLE origin COMMAND_ERROR_IS_FATAL ANY)
  string(REPLACE "\t" ";" origin "${origin}")
  list(GET origin 0 source)
  list(GET origin 1 version)
  list(GET origin 2 built_using)
  set(${out_built_using} ${built_using} PARENT_SCOPE)
  set(${out_package} ${package} PARENT_SCOPE)
  set(${out_source} ${source} PARENT_SCOPE)
  set(${out_version} ${version} PARENT_SCOPE)
endfunction()

# A text file as Windows' own editors read it: CRLF line ends, and a byte order mark that tells
# UTF-8 from the local code page.
function(kvartol_windows_text from to)
  file(READ ${from} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  string(ASCII 239 187 191 bom)
  file(WRITE ${to} "${bom}${text}")
endfunction()

set(KVARTOL_LICENCES ${CMAKE_CURRENT_BINARY_DIR}/licences)
file(REMOVE_RECURSE ${KVARTOL_LICENCES})
kvartol_windows_text(${PROJECT_SOURCE_DIR}/LICENSE ${KVARTOL_LICENCES}/GPL-3.0.txt)
kvartol_windows_text(/usr/share/common-licenses/LGPL-3 ${KVARTOL_LICENCES}/LGPL-3.0.txt)
kvartol_windows_text(/usr/share/common-licenses/GPL-2 ${KVARTOL_LICENCES}/GPL-2.0.txt)

# Each part by a file of it on this machine: the GCC runtime by libstdc++, the mingw-w64 one by
# its threads DLL, the fonts by one face.
set(part_names gcc mingw fonts)
foreach(dll ${KVARTOL_MINGW_RUNTIME_DLLS})
  if(dll MATCHES "/libstdc\\+\\+-[0-9]+\\.dll$")
    set(gcc_file ${dll})
  elseif(dll MATCHES "/libwinpthread-[0-9]+\\.dll$")
    set(mingw_file ${dll})
  endif()
endforeach()
if(NOT gcc_file OR NOT mingw_file)
  message(FATAL_ERROR "libstdc++ or libwinpthread is not among ${KVARTOL_MINGW_RUNTIME_DLLS}")
endif()
set(fonts_file /usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf)
foreach(part ${part_names})
  kvartol_debian_origin(${${part}_file} package source version built_using)
  set(KVARTOL_${part}_SOURCE ${source})
  if(built_using)
    set(KVARTOL_${part}_BUILT_USING "\n    with the sources of ${built_using}")
  endif()
  set(KVARTOL_${part}_VERSION ${version})
  kvartol_windows_text(/usr/share/doc/${package}/copyright ${KVARTOL_LICENCES}/${source}.copyright.txt)
endforeach()

# Qt is Debian's qt6-base source, built for Windows by scripts/windows: the version its stamp
# names, whose copyright file the build machine's own Qt of that version carries.
set(qt_stamp ${KVARTOL_WINDOWS_CACHE}/qt6-base/kvartol-stamp)
file(STRINGS ${qt_stamp} qt_built LIMIT_COUNT 1)
if(NOT qt_built MATCHES "^qt6-base (.+)$")
  message(FATAL_ERROR "${qt_stamp} does not name the qt6-base version built")
endif()
set(KVARTOL_qt_SOURCE qt6-base)
set(KVARTOL_qt_VERSION ${CMAKE_MATCH_1})
kvartol_debian_origin(/usr/share/doc/libqt6core6/copyright package source version built_using)
if(NOT source STREQUAL "qt6-base" OR NOT version STREQUAL KVARTOL_qt_VERSION)
  message(FATAL_ERROR "the Windows Qt was built from qt6-base ${KVARTOL_qt_VERSION}, but this "
    "machine has ${source} ${version}: its copyright file may not be that Qt's")
endif()
kvartol_windows_text(/usr/share/doc/libqt6core6/copyright ${KVARTOL_LICENCES}/qt6-base.copyright.txt)

# Where each source is kept for good: Debian's snapshot archive, by source name and version.
foreach(part qt ${part_names})
  string(REPLACE ":" "%3A" escaped ${KVARTOL_${part}_VERSION})
  set(KVARTOL_${part}_SNAPSHOT "https://snapshot.debian.org/package/${KVARTOL_${part}_SOURCE}/${escaped}/")
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/licences-README.txt.in ${CMAKE_CURRENT_BINARY_DIR}/licences-README.txt @ONLY)
kvartol_windows_text(${CMAKE_CURRENT_BINARY_DIR}/licences-README.txt ${KVARTOL_LICENCES}/README.txt)

install(DIRECTORY ${KVARTOL_LICENCES}/ DESTINATION licences)

# The installer's licence page in each of its languages: a preface in that language, then the
# licence itself, which is English only.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
foreach(language en uk)
  file(READ ${CMAKE_CURRENT_LIST_DIR}/licence-preface.${language}.txt preface)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/licence-page.${language}.in "${preface}${licence}")
  kvartol_windows_text(${CMAKE_CURRENT_BINARY_DIR}/licence-page.${language}.in
    ${CMAKE_CURRENT_BINARY_DIR}/licence-page.${language}.txt)
endforeach()
set(CPACK_KVARTOL_LICENCE_EN ${CMAKE_CURRENT_BINARY_DIR}/licence-page.en.txt)
set(CPACK_KVARTOL_LICENCE_UK ${CMAKE_CURRENT_BINARY_DIR}/licence-page.uk.txt)
