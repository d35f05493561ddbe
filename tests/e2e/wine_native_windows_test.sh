#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window tests that need Windows' own windows (frames, styles, places, fonts through the
# system's font list) under Wine, on a virtual X display of their own and in a Wine prefix of
# their own, where Wine's bitmap "MS Sans Serif" (fonts-wine) is the design face.
#
# Usage: wine_native_windows_test.sh TEST_PROGRAM   (its DLLs on WINEPATH)
source "$(dirname "$0")/x_session.sh"

[ $# -eq 1 ] || fail "usage: $0 TEST_PROGRAM"
program=$(realpath "$1")
bitmap_face=/usr/share/wine/fonts/sserifer.fon # its Cyrillic code page's cells
[ -f "$bitmap_face" ] || fail "Wine's bitmap MS Sans Serif is missing (install fonts-wine)"

start_display -screen 0 1280x1024x24
export WINEPREFIX=$scratch/wine WINEDEBUG=-all WINEARCH=win64 MESA_SHADER_CACHE_DISABLE=true
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
end_own_processes() { wineserver -k >/dev/null 2>&1 || true; wineserver -w >/dev/null 2>&1 || true; }

step "making the Wine prefix"
mkdir "$WINEPREFIX"
wine cmd /c exit </dev/null >>"$scratch/wine.log" 2>&1 || fail "Wine does not start in $WINEPREFIX"
wineserver -w
step "installing the bitmap MS Sans Serif in the prefix"
cp "$bitmap_face" "$WINEPREFIX/drive_c/windows/Fonts/"
wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\Fonts' /v 'MS Sans Serif 8,10,12,14,18,24' \
  /d "${bitmap_face##*/}" /f </dev/null >>"$scratch/wine.log" 2>&1 || fail "the font could not be registered"
wineserver -w

step "the windows under Wine"
# Qt Test's report into a file: a console program under Wine may have no console to write to.
status=0
timeout 150 wine "$program" -o "Z:${scratch//\//\\}\\result.txt,txt" </dev/null >"$scratch/wine-run.log" 2>&1 || status=$?
cat "$scratch/result.txt" 2>/dev/null || true
[ "$status" -eq 0 ] || fail "the window tests failed (status $status)"
