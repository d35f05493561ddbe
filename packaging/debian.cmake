# SPDX-License-Identifier: GPL-3.0-or-later
# CPack settings for the Debian package: `cpack -G DEB` in the build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kvartol)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "KVARTOL")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "multiple-choice test for pupils with an instant mark")
set(CPACK_PACKAGE_DESCRIPTION [[
KVARTOL shows a teacher's multiple-choice test question by question,
judges each answer at once and gives the pupil a mark at the end.
A test is a folder of four Windows-1251 text files; a sample test on
the geography of Ukraine is included. The interface is in Ukrainian.]])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_NAME kvartol)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "KVARTOL maintainers <kvartol@example.org>")
# dpkg-shlibdeps finds the Qt 6 libraries; what is loaded at run time but not linked is named here:
# the xcb platform plugin, the Liberation faces that stand in for the Windows fonts and Qt's
# Ukrainian texts for its open dialog and message box.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, qt6-qpa-plugins, qt6-translations-l10n")
# Wayland's plugin serves only a session without XWayland, where the program falls back to it;
# it brings Qt Quick and the compositor libraries along.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "qt6-wayland")

include(CPack)
