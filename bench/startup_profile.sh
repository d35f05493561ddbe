#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Instructions from exec to the open dialog's map request, counted by callgrind, for KVARTOL and
# for the bare Qt program with the same dialog. Counts are repeatable on a loaded machine where
# times are not. Prints both totals and their ratio; the profiles stay in OUT_DIR.
#   startup_profile.sh BUILD_DIR [OUT_DIR]     (on an X display, e.g. under xvfb-run)
set -euo pipefail
if ! command -v valgrind >/dev/null; then
  echo "start-up instructions: valgrind is not installed, not counted"
  exit 0
fi
build="$(realpath "$1")"
out="$(realpath -m "${2:-$build/results}")"
mkdir -p "$out"
source "$(dirname "$0")/startup_session.sh"

# Neither program maps a window before its dialog, so the profile dumped before the first map
# request is the start-up; map_watch ends the program once the dialog is on screen.
count() {
  local name="$1" program="$2"
  rm -f "$out/callgrind.$name"*
  "$build/bench/map_watch" "$title" valgrind --tool=callgrind --quiet --dump-before=xcb_map_window \
    --callgrind-out-file="$out/callgrind.$name" "$program" >/dev/null
  awk '/^(summary|totals):/ { print $2; exit }' "$out/callgrind.$name.1"
}

# One run of each first, so both find the font cache filled.
"$build/bench/map_watch" "$title" "$build/app/KVARTOL" >/dev/null
"$build/bench/map_watch" "$title" "$build/bench/bare_dialog" >/dev/null
ours="$(count KVARTOL "$build/app/KVARTOL")"
theirs="$(count bare_dialog "$build/bench/bare_dialog")"
echo "start-up to the open dialog, instructions (callgrind, profiles in $out):"
awk -v a="$ours" -v b="$theirs" 'BEGIN {
  printf "  KVARTOL %.1f M, bare Qt dialog %.1f M, ratio %.3f (beside the timing; the goal is on time)\n", a / 1e6, b / 1e6, a / b }'
