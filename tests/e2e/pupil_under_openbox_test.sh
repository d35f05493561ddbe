#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program under a real window manager: openbox, with the test's own configuration, on
# a virtual X display of its own. A pupil takes the bundled sample test and the run checks what
# only a window manager shows: where the frames stand, which title-bar actions each window
# gets, the keyboard, the look of the disabled main window, and every way out of the finished
# state. Every check is reported; the run fails at the end if any did.
#
# Usage: pupil_under_openbox_test.sh MODE KVARTOL SAMPLE_FOLDER [SPLIT_MONITORS]
#   finished   keyboard through the first questions, then the finished state and its close rules
#   TERM, HUP, INT
#              the finished state ended by that signal, which must give exit status 0
#   monitors   two monitors side by side (SPLIT_MONITORS divides the screen): the frames
#              centred on both together, and the About window following the active one
source "$(dirname "$0")/x_session.sh"

mode=$1
program=$(realpath "$2")
sample=$(realpath "$3")
splitter=${4:+$(realpath "$4")}

# --- Frames and title-bar actions ----------------------------------------------------------

# Window $2 gets of the title-bar actions RESIZE and MAXIMIZE exactly those in $3, as openbox
# reports them. Openbox lets no hint take away minimising or closing (only a window type
# could), so for those the Motif hints below are what the program can be held to.
allowed_actions_are() {
  local actions action have want status=0
  actions=$(allowed_actions_of "$2")
  echo "  $1: _NET_WM_ALLOWED_ACTIONS = $actions"
  for action in RESIZE MAXIMIZE; do
    have=no want=no
    [[ " $actions " == *" $action"* ]] && have=yes # MAXIMIZE stands for MAXIMIZE_HORZ and _VERT
    [[ " $3 " == *" $action "* ]] && want=yes
    [ "$have" = "$want" ] || { echo "    $action: allowed $have, wanted $want"; status=1; }
  done
  return $status
}

# The Motif hints of window $2 ask for exactly the functions in $3 of MINIMIZE CLOSE RESIZE
# MAXIMIZE, and for title-bar buttons only for those. Openbox honours only their resize and
# move functions and "no title bar"; other window managers honour all.
motif_hints_ask_for() {
  local hints flags functions decorations name bit have want status=0
  hints=$(xprop -id "$2" _MOTIF_WM_HINTS | sed -n 's/.* = //p')
  echo "  $1: _MOTIF_WM_HINTS = ${hints:-none}"
  read -r flags functions decorations _ <<<"${hints//,/ }"
  ((${flags:-0} & 1)) || functions=1 # no functions hint: all of them
  ((${flags:-0} & 2)) || decorations=1
  for name in RESIZE:2:0 MINIMIZE:8:32 MAXIMIZE:16:64 CLOSE:32:0; do
    IFS=: read -r name bit button <<<"$name"
    want=no
    [[ " $3 " == *" $name "* ]] && want=yes
    have=no
    if ((functions & 1)); then ((functions & bit)) || have=yes; else ((functions & bit)) && have=yes; fi
    [ "$have" = "$want" ] || { echo "    function $name: asked $have, wanted $want"; status=1; }
    ((button)) || continue
    have=no
    if ((decorations & 1)); then ((decorations & button)) || have=yes; else ((decorations & button)) && have=yes; fi
    [ "$have" = "$want" ] || { echo "    $name button: asked $have, wanted $want"; status=1; }
  done
  return $status
}

title_bar_rules() {
  check "$1 allowed actions (${3:-none})" allowed_actions_are "$1" "$2" "$3"
  check "$1 Motif hints (${3:-none})" motif_hints_ask_for "$1" "$2" "$3"
}

# The About window with its frame stands with its top-left corner at 187, 120 when first shown.
about_at_its_place() {
  local fx fy
  read -r fx fy _ < <(frame_geometry_of "$about")
  echo "  About window: frame at $fx,$fy, client $(geometry_of "$about")"
  [ "$fx" -eq 187 ] && [ "$fy" -eq 120 ]
}

# --- The program's windows -----------------------------------------------------------------

# Panel7 (the question number) changes with every question drawn.
remember_panel7() {
  shoot "$main" "$scratch/now.png"
  crop_control "$scratch/now.png" "$main_height" Panel7 "$scratch/panel7-before.png"
}
drawn() {
  shoot "$main" "$scratch/now.png"
  crop_control "$scratch/now.png" "$main_height" Panel7 "$scratch/panel7-now.png"
  ! same_image "$scratch/panel7-now.png" "$scratch/panel7-before.png"
}
nothing_pressed() { ! drawn; }
judged() { verdict_is '#008000|#FF0000'; }

# Question $1 by keyboard alone from the focus in Memo1: Tab to Start/Next, key $2 draws; Tab to
# an answer, key $2 answers. Esc presses neither. The mouse stands in where a key fails.
answer_by_keyboard() {
  remember_panel7
  xdotool key Tab Tab Escape
  check "question $1: Esc on Start/Next presses nothing" stays 1 nothing_pressed
  xdotool key "$2"
  check "question $1: $2 presses the focused Start/Next" within 5 drawn
  if [ "$checked" = failed ]; then
    click_control "$main" Button5
    within 5 drawn || fail "question $1: Start/Next drew no question"
  fi
  xdotool key Tab Escape
  check "question $1: Esc on an answer button presses nothing" stays 1 verdict_is '#D4D0C8'
  xdotool key "$2"
  check "question $1: $2 presses the focused answer button" within 5 judged
  if [ "$checked" = failed ]; then
    click_control "$main" Button3
    within 5 judged || fail "question $1: the answer got no verdict"
  fi
}

# Answers every question still open; the keys on the first ones when $1 is "keyboard". Leaves
# the main window as it stood before the last answer in $shots/before-last-answer.png.
answer_all() {
  local q=1 key
  if [ "$1" = keyboard ]; then
    step "the first questions by keyboard"
    within 10 has_focus "$main" || fail "openbox did not give the main window the focus"
    for key in Return KP_Enter space; do
      # The focus starts in Memo1; later a click puts it back there.
      ((q == 1)) || click_control "$main" Memo1
      answer_by_keyboard "$q" "$key"
      q=$((q + 1))
    done
  fi
  step "the other questions by mouse"
  for (( ; q < question_count; q++)); do answer_by_mouse "$q" Button3; done
  click_control "$main" Button5
  within 15 verdict_is '#D4D0C8' || fail "question $q: Start/Next did not clear the verdict"
  shoot "$main" "$shots/before-last-answer.png"
  click_control "$main" Button3
  await_results
}

# The boxes of the main window that the last answer may change, as "left top width height".
changed_by_the_answer() {
  local name
  for name in Panel3 Gauge1 Gauge2 ProgressBar1 Button1 Button2 Button3 Button4 Button6 Button5; do
    control_box "$main_height" "$name"
  done
}

# Main-window image $1 into $2 with boxes painted black: those the answer may change, and where
# the results window covers the main window.
masked() {
  local draws=() left top width height mx my rx ry rw rh
  while read -r left top width height; do
    draws+=(-draw "rectangle $left,$top $((left + width - 1)),$((top + height - 1))")
  done < <(changed_by_the_answer)
  read -r mx my _ < <(geometry_of "$main")
  read -r rx ry rw rh < <(frame_geometry_of "$results")
  draws+=(-draw "rectangle $((rx - mx)),$((ry - my)) $((rx - mx + rw - 1)),$((ry - my + rh - 1))")
  convert "$1" -fill black "${draws[@]}" "$2"
}

# The disabled main window looks as it did before the last answer, but for what the answer set.
main_window_unchanged() {
  shoot "$main" "$shots/after-last-answer.png"
  masked "$shots/before-last-answer.png" "$scratch/before-masked.png"
  masked "$shots/after-last-answer.png" "$scratch/after-masked.png"
  same_image "$scratch/before-masked.png" "$scratch/after-masked.png"
}
# Which parts differ, for the report.
changed_parts() {
  local name box left top width height differing
  for name in "menu bar" Panel1 Label2 Panel7 Label3 Panel8 Panel2 Label1 StaticText1 StaticText2 \
    StaticText3 StaticText4 Label4 BitBtn1; do
    if [ "$name" = "menu bar" ]; then box="0 0 $main_width $((main_height - 517))"; else box=$(control_box "$main_height" "$name"); fi
    read -r left top width height <<<"$box"
    convert "$scratch/before-masked.png" -crop "${width}x$height+$left+$top" +repage "$scratch/part-before.png"
    convert "$scratch/after-masked.png" -crop "${width}x$height+$left+$top" +repage "$scratch/part-after.png"
    differing=$(compare -metric AE "$scratch/part-before.png" "$scratch/part-after.png" null: 2>&1) || true
    [ "$differing" = 0 ] || echo "    $name ($box): $differing pixels differ"
  done
  compare "$scratch/before-masked.png" "$scratch/after-masked.png" "$shots/disabled-main-difference.png" 2>/dev/null || true
}
disabled_main_unchanged() {
  within 5 main_window_unchanged && return 0
  echo "  the disabled main window differs from its look before the last answer" \
    "(shots: before-last-answer.png, after-last-answer.png, disabled-main-difference.png):"
  changed_parts
  return 1
}

# Lines of text in Memo2 (at 8, 16, 265 x 113 in GroupBox2 at 8, 136): runs of pixel rows that
# hold its aqua text colour, at least 5 rows high so that accents standing apart do not count.
statistics_lines() {
  shoot "$results" "$scratch/results-now.png"
  convert "$scratch/results-now.png" -crop 265x113+16+152 +repage -depth 8 txt:- |
    awk -F'[,:]' '/#00FFFF/ { rows[$2] = 1 }
      END { for (y = 0; y <= 113; y++) if (y in rows) run++; else { if (run >= 5) lines++; run = 0 }
            print lines + 0 }'
}
four_statistics_lines() { [ "$(statistics_lines)" -eq 4 ]; }
statistics_still_four() {
  stays 1 four_statistics_lines && return 0
  echo "  Memo2 shows $(statistics_lines) lines of statistics (shot: statistics-after-click.png)"
  cp "$scratch/results-now.png" "$shots/statistics-after-click.png"
  return 1
}

program_and_windows_stay() { running "$program_pid" && mapped "$results" && mapped "$main"; }
# Clicks the disabled main window beside the results window, on "Запитання №".
click_disabled_main() {
  click_control "$main" Label2
  if within 3 is_active "$main"; then
    echo "  openbox made the disabled main window active; stacking now: $(stacking)"
  else
    echo "  openbox left the active window at $(active_window) after the click"
    return 1
  fi
}

# --- The finished state and its ways out ---------------------------------------------------

finished_run() {
  step "the main window, the About window"
  check "main window frame centred on the desktop" frame_centred "main window" "$main" "$(desktop_area)"
  title_bar_rules "main window" "$main" "MINIMIZE CLOSE"
  open_about
  check "About window frame at 187,120" about_at_its_place
  title_bar_rules "About window" "$about" "CLOSE"
  wmctrl -i -c "$about"
  check "the About window hides on a close request" within 5 eval '! mapped "$about"'

  answer_all keyboard

  step "the finished state"
  check "results window frame centred on the desktop" frame_centred "results window" "$results" "$(desktop_area)"
  title_bar_rules "results window" "$results" ""
  check "the disabled main window unchanged" disabled_main_unchanged
  check "the first activation writes 4 statistics lines" within 5 four_statistics_lines

  step "a click on the disabled main window, then back into the results window"
  local main_raised=no
  click_disabled_main && main_raised=yes
  if above "$results" "$main"; then
    # The mark panel, away from the exit button.
    xdotool mousemove --sync $((results_x + 150)) $((results_y + 70)) click 1
  else
    echo "  the results window is covered by the main window: activating it as a task bar would"
    wmctrl -i -a "$results"
  fi
  within 5 has_focus "$results" || echo "  the results window did not get the focus back"
  check "no more statistics after coming back from the disabled main window" statistics_still_four

  step "close requests in the finished state"
  wmctrl -i -c "$main"
  check "a close request to the disabled main window is ignored" stays 1 program_and_windows_stay
  if [ "$main_raised" = yes ] && click_disabled_main; then
    xdotool key alt+F4
    check "Alt+F4 on the disabled main window is ignored" stays 1 program_and_windows_stay
  else
    echo "  Alt+F4 not tried: the disabled main window could not be made active"
  fi
  wmctrl -i -c "$results"
  check "a close request hides the results window" within 5 eval '! mapped "$results"'
  check "the main window stays after the results window is hidden" stays 1 eval 'running "$program_pid" && mapped "$main"'
  wmctrl -i -c "$main"
  check "then a close request to the main window ends the program" within 10 ended "$program_pid"
  [ "$checked" = held ] || kill -KILL "$program_pid"
  local status=0
  wait "$program_pid" || status=$?
  forget "$program_pid"
  check "exit status 0 after the close request (it was $status)" [ "$status" -eq 0 ]
}

signal_run() {
  answer_all mouse
  step "SIG$1 in the finished state"
  kill -s "$1" "$program_pid"
  expect_exit_0 10 "on SIG$1"
}

# --- Two monitors --------------------------------------------------------------------------

# "left top width height" of the monitor that holds point ($1, $2), as Xinerama tells it.
monitor_at() {
  xdpyinfo -ext XINERAMA | awk -v x="$1" -v y="$2" '/head #/ {
    split($3, size, "x"); split($5, origin, ",")
    if (x >= origin[1] && x < origin[1] + size[1] && y >= origin[2] && y < origin[2] + size[2])
      print origin[1], origin[2], size[1], size[2] }'
}

# Window $1 with its frame lies wholly on the monitor $2.
lies_on() {
  local fx fy fw fh left top width height
  read -r fx fy fw fh < <(frame_geometry_of "$1")
  read -r left top width height <<<"$2"
  ((fx >= left && fy >= top && fx + fw <= left + width && fy + fh <= top + height))
}

# Moves window $1 by the window manager so that its frame's top-left corner stands at $2, $3.
move_frame() {
  local l t
  read -r l _ t _ < <(frame_extents_of "$1")
  wmctrl -i -r "$1" -e "0,$(($2 + l)),$(($3 + t)),-1,-1"
  at_frame() { local fx fy; read -r fx fy _ < <(frame_geometry_of "$1"); ((fx == $2 && fy == $3)); }
  within 5 at_frame "$@" || fail "openbox did not move window $1 to $2,$3 (it stands at $(frame_geometry_of "$1"))"
}

# The About window, shown while the active main window lies on monitor $2, stands there at the
# offset $1 ("x y", from its old monitor's top-left corner), pulled left or up to stay on it.
about_follows() {
  local dx dy left top width height fx fy fw fh want_x want_y
  read -r dx dy <<<"$1"
  read -r left top width height <<<"$2"
  read -r fx fy fw fh < <(frame_geometry_of "$about")
  want_x=$((left + dx)) want_y=$((top + dy))
  ((want_x + fw <= left + width)) || want_x=$((left + width - fw))
  ((want_y + fh <= top + height)) || want_y=$((top + height - fh))
  ((want_x >= left)) || want_x=$left
  ((want_y >= top)) || want_y=$top
  expected_x=$want_x expected_y=$want_y
  ((fx == want_x && fy == want_y))
}
about_followed() {
  local status=0
  within 5 about_follows "$@" || status=1
  echo "  About window: frame $(frame_geometry_of "$about") (left top width height); from offset $1 on" \
    "monitor $2 it should stand at $expected_x,$expected_y"
  return $status
}

# The About window's offset from the top-left corner of the monitor it lies on.
about_offset() {
  local fx fy left top
  read -r fx fy _ < <(frame_geometry_of "$about")
  read -r left top _ < <(monitor_at "$fx" "$fy")
  echo $((fx - left)) $((fy - top))
}

monitors_run() {
  local first second offset
  first=$(monitor_at 0 0)
  second=$(monitor_at $((screen_width - 1)) 0)
  step "two monitors: $first and $second (left top width height)"
  check "main window frame centred on both monitors together" frame_centred "main window" "$main" "$(desktop_area)"
  open_about
  check "About window frame at 187,120" about_at_its_place
  offset=$(about_offset)
  wmctrl -i -c "$about"
  within 5 eval '! mapped "$about"' || fail "the About window did not hide"

  step "the main window on the second monitor, the About window shown from there"
  read -r left top _ <<<"$second"
  move_frame "$main" $((left + 6)) $((top + 10))
  click_control "$main" Label2
  within 5 is_active "$main" || fail "the main window did not become active"
  open_about
  check "About window moves to the active window's monitor at the same offset" about_followed "$offset" "$second"

  step "the About window left far right and low on the first monitor, shown from the second"
  move_frame "$main" 0 0
  move_frame "$about" 700 400
  offset=$(about_offset)
  wmctrl -i -c "$about"
  within 5 eval '! mapped "$about"' || fail "the About window did not hide"
  move_frame "$main" $((left + 6)) $((top + 10))
  click_control "$main" Label2
  within 5 is_active "$main" || fail "the main window did not become active"
  open_about
  check "About window pulled left and up onto the active window's monitor" about_followed "$offset" "$second"
  wmctrl -i -c "$about"
  within 5 eval '! mapped "$about"' || fail "the About window did not hide"

  answer_all mouse
  check "results window frame centred on both monitors together" frame_centred "results window" "$results" "$(desktop_area)"
  # BitBtn1 is at 8, 280, 281 x 41 in the client area.
  xdotool mousemove --sync $((results_x + 8 + 140)) $((results_y + 280 + 20)) click 1
  expect_exit_0 30 "after the results window's exit button"
}

# --- The run -------------------------------------------------------------------------------

case $mode in
finished | TERM | HUP | INT) start_display -screen 0 1280x1024x24 ;;
monitors)
  [ -n "$splitter" ] || fail "the monitors run needs SPLIT_MONITORS"
  start_display -screen 0 1824x768x24
  limited "$tool_seconds" "$splitter" 1024x768+0+0 800x600+1024+0 >"$scratch/split.log" 2>&1 || fail "could not split the screen into monitors"
  ;;
*) fail "unknown mode $mode" ;;
esac
start_window_manager openbox
copy_sample "$sample"
start_program

case $mode in
finished) finished_run ;;
monitors) monitors_run ;;
*) signal_run "$mode" ;;
esac
step "checking that nothing was written"
check "nothing written, no bus daemon left" nothing_written
finish "$mode run under openbox"
