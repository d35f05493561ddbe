#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A pupil takes the bundled sample test in the real program, by keyboard and mouse from outside:
# the open dialog, every question, the results window and its exit button. The program runs on
# a virtual X display of its own, with no window manager, from a directory that is not the
# test's; the test folder is a read-only copy that must come out unchanged.
#
# Usage: pupil_takes_sample_test.sh KVARTOL TITLE_BANNER_REFERENCE SAMPLE_FOLDER [KVARTOL_CHECK]
# With KVARTOL_CHECK the pupil takes instead the sample as a teacher's editor might have saved
# it (UTF-8, LF line ends, blanks around a key, an empty last line in kod.txt), put right by
# `kvartol-check --fix`: the mended copy must equal the sample byte for byte.
# E2E_KEEP_SCRATCH=1 keeps the scratch folder (screenshots, logs) for a look afterwards.
source "$(dirname "$0")/x_session.sh"

program=$(realpath "$1")
reference=$(realpath "$2")
sample=$(realpath "$3")
checker=${4:+$(realpath "$4")}

start_display -screen 0 1280x1024x24

# --- 1. A read-only copy of the sample test ------------------------------------------------

if [ -z "$checker" ]; then
  step "copying the sample test"
  copy_sample "$sample"
else
  step "spoiling the sample as an editor might, and mending it with kvartol-check --fix"
  spoilt=$scratch/spoilt
  mkdir "$spoilt"
  for file in "$sample"/*; do
    iconv -f CP1251 -t UTF-8 "$file" | tr -d '\r' >"$spoilt/${file##*/}"
  done
  sed -i '2s/.*/ & /' "$spoilt/kod.txt"
  echo >>"$spoilt/kod.txt"
  limited "$tool_seconds" "$checker" "$spoilt" >"$scratch/check-spoilt.log" 2>&1 && fail "kvartol-check found nothing wrong in the spoilt copy"
  fix_status=0
  limited "$tool_seconds" "$checker" --fix "$copy" "$spoilt" >"$scratch/fix.log" 2>&1 || fix_status=$?
  [ "$fix_status" -eq 0 ] || fail "kvartol-check --fix ended with status $fix_status"
  diff -r "$sample" "$copy" >&2 || fail "the mended copy differs from the sample"
  lock_copy
fi

# The title as the pupil should read it, decoded here without the program's own code.
title=$(head -n 1 "$title_file" | tr -d '\r' | iconv -f CP1251 -t UTF-8)
[ -n "$title" ] || fail "the sample's title is empty"
# Every question is answered with the same choice, so the number judged right does not depend
# on the random order of the draw.

# --- The title banner as it should look ----------------------------------------------------
# The helper builds the same main window from our own widget code on this same display (same
# fonts, style and palette), with only the banner's caption set, to the title decoded above.
# The program's banner must match its screenshot pixel for pixel.

step "rendering the reference title banner"
# The helper is no part of what is checked here: it gets no bus to look for.
DBUS_SESSION_BUS_ADDRESS=disabled: "$reference" "$title" >"$scratch/reference.log" 2>&1 &
reference_pid=$!
pids+=("$reference_pid")
reference_window=$(window_of "$reference_pid" '^KVARTOL title reference$' 60) ||
  fail "the reference window did not appear"
reference_banner_ready() {
  local height
  read -r _ _ _ height < <(geometry_of "$reference_window")
  shoot "$reference_window" "$shots/reference.png"
  crop_control "$shots/reference.png" "$height" Panel1 "$scratch/banner-reference.png"
  if [ "$(colour_pixels "$scratch/banner-reference.png" '#00FF00')" -gt 100 ] &&
    same_image "$scratch/banner-reference.png" "$scratch/banner-previous.png"; then
    return 0
  fi
  cp "$scratch/banner-reference.png" "$scratch/banner-previous.png"
  return 1
}
within 30 reference_banner_ready || fail "the reference banner never settled with a title in it"
kill "$reference_pid"
wait "$reference_pid" 2>/dev/null || true
forget "$reference_pid"

# --- 2. Start-up, the open dialog, the main window and its title --------------------------

start_program

step "checking the title banner"
banner_shows_title() {
  shoot "$main" "$shots/2-main-window.png"
  crop_control "$shots/2-main-window.png" "$main_height" Panel1 "$scratch/banner-program.png"
  same_image "$scratch/banner-program.png" "$scratch/banner-reference.png"
}
within 20 banner_shows_title ||
  fail "the title banner differs from the reference in $(compare -metric AE "$scratch/banner-program.png" \
    "$scratch/banner-reference.png" null: 2>&1) pixels"
# The control area is where the table puts it: the answer heading's navy stands at its place.
navy=$(pixel "$shots/2-main-window.png" $((10 + 12)) $(($(area_top "$main_height") + 160)))
[ "$navy" = "#000080" ] || fail "the answer heading is not where the control table puts it (found $navy)"

# --- 3. Every question, answered with the same choice --------------------------------------

first_answer_shot() { cp "$scratch/now.png" "$shots/3-first-answer.png"; }
take_whole_test first_answer_shot

# --- 5. Nothing written --------------------------------------------------------------------

check_nothing_written
echo "PASS: $question_count questions, $greens right, exit status 0, test folder unchanged"
