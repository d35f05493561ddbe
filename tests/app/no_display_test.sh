#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program where it can open no windows: a clear message on standard error, Ukrainian
# then English, and status 1, without an abort or a core file. A platform that needs no display
# (offscreen, as the tests use) still starts.
#
# Usage: no_display_test.sh KVARTOL
set -euo pipefail

program=$(realpath "$1")
scratch=$(mktemp -d "${TMPDIR:-/tmp}/kvartol-no-display.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/runtime" "$scratch/compositor"
# A socket file that no compositor listens on.
timeout -k 5 30 /usr/bin/python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' \
  "$scratch/compositor/wayland-0"
ulimit -c unlimited # a core file would land in the program's working folder

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# run NAME SECONDS [VARIABLE=VALUE] [-- ARGUMENTS]: the program in a working folder of its own,
# with no display variables but the one given; sets status, out, err and left (files left).
run() {
  local name=$1 seconds=$2 variables=() arguments=()
  shift 2
  [ $# -gt 0 ] && [ "$1" != -- ] && { variables=("$1"); shift; }
  [ "${1:-}" = -- ] && { shift; arguments=("$@"); }
  local where=$scratch/${name// /-}
  mkdir "$where"
  out=$where.out err=$where.err status=0
  (cd "$where" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u QT_QPA_PLATFORM \
    XDG_RUNTIME_DIR="$scratch/runtime" "${variables[@]}" \
    timeout -k 5 "$seconds" "$program" "${arguments[@]}") >"$out" 2>"$err" || status=$?
  left=$(find "$where" -mindepth 1 -print)
}

# no_display NAME PLATFORMS QT_MAY_SPEAK_FIRST [VARIABLE=VALUE] [-- ARGUMENTS]
no_display() {
  local name=$1 platforms=$2 qt_first=$3
  shift 3
  echo "== $name"
  run "$name" 30 "$@"
  local uk="KVARTOL: немає дисплея, на якому програма може відкрити вікна (платформа Qt: $platforms). Запустіть її в графічному сеансі X11 або Wayland."
  local en="KVARTOL: no display the program can open its windows on (Qt platform: $platforms). Start it in an X11 or Wayland graphical session."
  [ "$status" -eq 1 ] || fail "$name: status $status, expected 1"
  [ -z "$left" ] || fail "$name: files left in the working folder: $left"
  [ ! -s "$out" ] || fail "$name: output on standard output: $(cat "$out")"
  [ "$(tail -n 2 "$err")" = "$uk"$'\n'"$en" ] ||
    fail "$name: standard error does not end in the message:"$'\n'"$(cat "$err")"
  if [ "$qt_first" = no ] && [ "$(wc -l <"$err")" -ne 2 ]; then
    fail "$name: Qt started although no display was there:"$'\n'"$(cat "$err")"
  fi
  ! grep -q 'Reinstalling' "$err" || fail "$name: Qt's abort message came through"
}

# Found before Qt starts.
no_display "nothing chosen" "xcb;wayland" no
no_display "the user's xcb" xcb no QT_QPA_PLATFORM=xcb
no_display "the user's xcb as an argument" xcb no QT_QPA_PLATFORM=offscreen -- -platform xcb
# Found by Qt, which reports on each platform it tried before the message.
no_display "a display that does not answer" xcb yes DISPLAY=:3999
no_display "Wayland alone, with no plugin or no compositor answering" wayland yes WAYLAND_DISPLAY="$scratch/compositor/wayland-0"

echo "== offscreen still starts"
run offscreen 3 QT_QPA_PLATFORM=offscreen
# The open dialog waits for the pupil until timeout ends the program.
[ "$status" -eq 124 ] || fail "offscreen: status $status, expected the program still running"
! grep -q '^KVARTOL: ' "$err" || fail "offscreen: $(cat "$err")"

[ "$failures" -eq 0 ] || exit 1
echo "PASS: no display gives the message and status 1; offscreen starts"
