#!/usr/bin/env bash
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
set -euo pipefail

program=$(realpath "$1")
reference=$(realpath "$2")
sample=$(realpath "$3")
checker=${4:+$(realpath "$4")}

scratch=$(mktemp -d "${TMPDIR:-/tmp}/kvartol-e2e.XXXXXX")
shots=$scratch/shots
copy=$scratch/test
elsewhere=$scratch/elsewhere
mkdir -p "$shots" "$elsewhere" "$scratch/home" "$scratch/config" "$scratch/cache"
mkdir -m 700 "$scratch/runtime"

pids=() # processes this script started and has not yet reaped

forget() {
  local kept=() pid
  for pid in "${pids[@]}"; do [ "$pid" = "$1" ] || kept+=("$pid"); done
  pids=("${kept[@]}")
}

cleanup() {
  local status=$? i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do wait "${pids[i]}" 2>/dev/null || true; done
  if [ -n "${E2E_KEEP_SCRATCH:-}" ]; then
    echo "scratch folder kept: $scratch"
  else
    chmod -R u+w "$scratch"
    rm -rf "$scratch"
  fi
  exit "$status"
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP

fail() {
  echo "FAIL: $*" >&2
  local log
  for log in "$scratch"/*.log; do
    [ -s "$log" ] && { echo "--- ${log##*/}" >&2; tail -n 40 "$log" >&2; }
  done
  exit 1
}

step() { echo "== $*"; }

# Runs the command until it succeeds, for at most $1 seconds.
within() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

running() {
  local state
  state=$(ps -o stat= -p "$1") && [[ $state != Z* ]]
}
ended() { ! running "$1"; }
has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }

# --- The display ---------------------------------------------------------------------------

# -displayfd lets the server pick a free display: several tests may run at once.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
  3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
pids+=("$!")
within 30 grep -q '^[0-9]' "$scratch/display" || fail "Xvfb gave no display number"
DISPLAY=":$(head -n 1 "$scratch/display")"
export DISPLAY
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb HOME=$scratch/home XDG_CONFIG_HOME=$scratch/config \
  XDG_CACHE_HOME=$scratch/cache XDG_RUNTIME_DIR=$scratch/runtime
within 10 xdotool getmouselocation >/dev/null 2>&1 || fail "display $DISPLAY does not answer"
# Keep the pointer off the windows' title banner while it is captured.
xdotool mousemove 1279 1023

# The first mapped window of process $1 whose name matches the regex $2, within $3 seconds.
window_of() {
  local deadline=$((SECONDS + $3)) id
  until id=$(xdotool search --all --onlyvisible --pid "$1" --name "$2" 2>/dev/null | head -n 1) && [ -n "$id" ]; do
    ((SECONDS < deadline)) && running "$1" || return 1
    sleep 0.1
  done
  echo "$id"
}

# "left top width height" of a window on the screen; with no window manager there is no frame.
geometry_of() {
  xdotool getwindowgeometry --shell "$1" |
    awk -F= '{ v[$1] = $2 } END { print v["X"], v["Y"], v["WIDTH"], v["HEIGHT"] }'
}

shoot() { import -silent -window "$1" "$2"; }

# The colour "#RRGGBB" of pixel ($2, $3) of image $1.
pixel() { convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | sed -n 2p | grep -o '#[0-9A-F]\{6\}'; }

# The main window's controls (left, top, width, height), measured from its control area, which
# has a 10-pixel band around it and the menu bar above: its top is 507 pixels above the
# window's bottom edge.
declare -A control=(
  [Panel1]="0 0 769 33" [Panel3]="240 40 273 33" [Label1]="8 152 753 25"
  [Button1]="32 184 697 41" [Button2]="32 232 697 41" [Button3]="32 280 697 41"
  [Button4]="32 328 697 41" [Button6]="32 376 697 41" [Button5]="0 456 641 41"
)
area_top() { echo $(($1 - 507)); }

# Crops control $3 out of main-window screenshot $1 (window height $2) into $4.
crop_control() {
  local left top width height
  read -r left top width height <<<"${control[$3]}"
  convert "$1" -crop "${width}x${height}+$((10 + left))+$(($(area_top "$2") + top))" +repage "$4"
}

# Clicks the middle of control $2 of main window $1.
click_control() {
  local wx wy wh left top width height
  read -r wx wy _ wh < <(geometry_of "$1")
  read -r left top width height <<<"${control[$2]}"
  xdotool mousemove --sync $((wx + 10 + left + width / 2)) $((wy + $(area_top "$wh") + top + height / 2)) click 1
}

same_image() { compare -metric AE "$1" "$2" null: 2>/dev/null; }
colour_pixels() { convert "$1" -depth 8 txt:- | grep -c "$2" || true; }

# --- 1. A read-only copy of the sample test ------------------------------------------------

if [ -z "$checker" ]; then
  step "copying the sample test"
  cp -r "$sample" "$copy"
else
  step "spoiling the sample as an editor might, and mending it with kvartol-check --fix"
  spoilt=$scratch/spoilt
  mkdir "$spoilt"
  for file in "$sample"/*; do
    iconv -f CP1251 -t UTF-8 "$file" | tr -d '\r' >"$spoilt/${file##*/}"
  done
  sed -i '2s/.*/ & /' "$spoilt/kod.txt"
  echo >>"$spoilt/kod.txt"
  "$checker" "$spoilt" >"$scratch/check-spoilt.log" 2>&1 && fail "kvartol-check found nothing wrong in the spoilt copy"
  fix_status=0
  "$checker" --fix "$copy" "$spoilt" >"$scratch/fix.log" 2>&1 || fix_status=$?
  [ "$fix_status" -eq 0 ] || fail "kvartol-check --fix ended with status $fix_status"
  diff -r "$sample" "$copy" >&2 || fail "the mended copy differs from the sample"
fi
title_files=("$copy"/*.tst)
if [ ${#title_files[@]} -ne 1 ] || [ ! -f "${title_files[0]}" ]; then
  fail "the sample needs exactly one .tst file"
fi
title_file=${title_files[0]}
chmod a-w "$copy"/* "$copy"
folder_state() {
  (cd "$1" && find . -printf '%y %m %s %T@ %p\n' | LC_ALL=C sort && find . -type f -exec sha256sum {} + | LC_ALL=C sort -k 2)
}
folder_state "$copy" >"$scratch/before"

# The title as the pupil should read it, decoded here without the program's own code.
title=$(head -n 1 "$title_file" | tr -d '\r' | iconv -f CP1251 -t UTF-8)
[ -n "$title" ] || fail "the sample's title is empty"
# Every question is answered with the same choice, so the number judged right does not depend
# on the random order of the draw.
answer_number=3 answer_button=Button3
right_keys=$(tr -d '\r' <"$copy/kod.txt" | grep -c "^$answer_number\$" || true)
question_count=$(grep -c '' "$copy/vop.txt")

# --- The title banner as it should look ----------------------------------------------------
# The helper builds the same main window from our own widget code on this same display (same
# fonts, style and palette), with only the banner's caption set, to the title decoded above.
# The program's banner must match its screenshot pixel for pixel.

step "rendering the reference title banner"
"$reference" "$title" >"$scratch/reference.log" 2>&1 &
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

# --- 2. Start-up and the open dialog -------------------------------------------------------

step "starting KVARTOL in $elsewhere"
(cd "$elsewhere" && exec "$program") >"$scratch/program.log" 2>&1 &
program_pid=$!
pids+=("$program_pid")

dialog=$(window_of "$program_pid" '^Завантаження теми тесту$' 60) || fail "the open dialog did not appear"
sleep 0.5 # let it paint before the screenshot
shoot "$dialog" "$shots/1-open-dialog.png"
xdotool windowfocus "$dialog" # no window manager hands out the keyboard focus
within 10 has_focus "$dialog" || fail "the open dialog did not take the focus"
xdotool type --delay 20 "$title_file"
sleep 0.3
# The whole screen: the name completer's list is a window of its own.
import -silent -window root "$shots/1-path-typed.png"
xdotool key Return

# --- 3. The main window and its title ------------------------------------------------------

step "checking the title banner"
main=$(window_of "$program_pid" '^KVARTOL$' 30) || fail "the main window did not appear"
read -r _ _ main_width main_height < <(geometry_of "$main")
if [ "$main_width" -ne 789 ] || [ "$main_height" -le 517 ]; then
  fail "main window is ${main_width}x$main_height, expected 789 wide and 517 plus a menu bar high"
fi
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

# --- 4. Every question, answered with the same choice --------------------------------------

# Panel3's colour away from its centred caption: grey before an answer, then the verdict's.
verdict_colour() {
  local left top width height
  read -r left top width height <<<"${control[Panel3]}"
  shoot "$main" "$scratch/now.png"
  pixel "$scratch/now.png" $((10 + left + 6)) $(($(area_top "$main_height") + top + height / 2))
}
verdict_is() {
  verdict=$(verdict_colour)
  [[ $verdict =~ ^($1)$ ]]
}

step "answering $question_count questions"
greens=0
for ((q = 1; q <= question_count; q++)); do
  click_control "$main" Button5
  within 15 verdict_is '#D4D0C8' || fail "question $q: Start/Next did not clear the verdict"
  click_control "$main" "$answer_button"
  within 15 verdict_is '#008000|#FF0000' || fail "question $q: the answer got no verdict"
  [ "$verdict" = "#008000" ] && greens=$((greens + 1))
  if [ "$q" -eq 1 ]; then cp "$scratch/now.png" "$shots/3-first-answer.png"; fi
done
cp "$scratch/now.png" "$shots/4-last-answer.png"
[ "$greens" -eq "$right_keys" ] ||
  fail "$greens answers of choice $answer_number were judged right, the key holds $right_keys"

# --- 5. The results window and the end -----------------------------------------------------

step "leaving from the results window"
results=$(window_of "$program_pid" '^ВАШІ РЕЗУЛЬТАТИ$' 30) || fail "the results window did not appear"
read -r results_x results_y results_width results_height < <(geometry_of "$results")
if [ "$results_width" -ne 296 ] || [ "$results_height" -ne 328 ]; then
  fail "results window is ${results_width}x$results_height, expected 296x328"
fi
# The mark panel (Panel1 at 8, 24, 265 x 97 in GroupBox1 at 8, 0) shows the mark in red digits.
mark_shown() {
  shoot "$results" "$shots/5-results.png"
  convert "$shots/5-results.png" -crop 265x97+16+24 +repage "$scratch/mark.png"
  [ "$(colour_pixels "$scratch/mark.png" '#FF0000')" -gt 100 ]
}
within 20 mark_shown || fail "the results window shows no mark"
# BitBtn1 is at 8, 280, 281 x 41 in the client area.
xdotool mousemove --sync $((results_x + 8 + 140)) $((results_y + 280 + 20)) click 1

within 60 ended "$program_pid" || fail "KVARTOL did not end after its exit button"
status=0
wait "$program_pid" || status=$?
forget "$program_pid"
[ "$status" -eq 0 ] || fail "KVARTOL ended with status $status"

# --- 6. Nothing written --------------------------------------------------------------------

step "checking that nothing was written"
folder_state "$copy" >"$scratch/after"
diff -u "$scratch/before" "$scratch/after" >&2 || fail "the test folder changed"
[ -z "$(ls -A "$elsewhere")" ] || fail "files appeared in the start directory: $(ls -A "$elsewhere")"
# Qt's file dialog would keep its history in the user's settings; the program keeps nothing.
written=$(find "$scratch/config" "$scratch/home" -mindepth 1 -print)
[ -z "$written" ] || fail "files appeared in the user's folders: $written"
echo "PASS: $question_count questions, $greens right, exit status 0, test folder unchanged"
