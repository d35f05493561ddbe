#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The pupil's program under any of the window managers x_session.sh knows, each with the test's
# own configuration on a virtual X display of its own. The sample is taken to the finished
# state with the About window opened before the last answer and left open; then each window is
# read as the window manager sees it (frame, allowed actions, task-bar entries) and the window
# manager is asked, by request and by its own default keys, to minimise, maximise and full-screen
# each one. Every check is reported as pass, FAIL, n/a (with why it cannot be tried here) or
# known (what the window manager does whatever the program asks, and where that shows); the run
# fails at the end if any failed. window_manager_table.sh puts the runs side by side.
#
# Usage: pupil_under_window_manager_test.sh WINDOW_MANAGER KVARTOL SAMPLE_FOLDER [ROUNDS]
#   ROUNDS (default 3): how many times the finished state is reached, for the focus after the
#   About window closes, which went wrong only now and then.
source "$(dirname "$0")/x_session.sh"

wm_name=$1
program=$(realpath "$2")
sample=$(realpath "$3")
rounds=${4:-3}

# Each window's client size: the main window's height, menu bar included, is read at start.
about_size="346 313"
results_size="296 328"

# The window manager's own keys, by default, for minimise, maximise and full-screen.
declare -A wm_key
case $wm_name in
kwin_x11) wm_key=([minimise]=super+Next [maximise]=super+Prior) ;;
xfwm4 | fluxbox | icewm) wm_key=([minimise]=alt+F9 [maximise]=alt+F10 [fullscreen]=alt+F11) ;;
marco) wm_key=([minimise]=alt+F9 [maximise]=alt+F10) ;;
metacity | mutter) wm_key=([minimise]=super+h [maximise]=alt+F10) ;;
muffin) wm_key=([maximise]=alt+F10) ;;
esac

# What a window manager allows a window whatever the window asks for: reported as "known",
# with where that shows (the window manager's source, or what these runs measured), not failed.
motif_ignored="openbox lets no Motif hint take away minimise or close (openbox/client.c, client_setup_decor_and_functions)"
openbox_fullscreen="openbox lets every normal and dialog window go full-screen (openbox/client.c, client_setup_decor_and_functions)"
kwin_minimise="kwin lets every dialog that takes the focus be minimised and reads no Motif hint for it (src/x11window.cpp, X11Window::isMinimizable)"
measured_fullscreen="measured: $wm_name offers full-screen to a fixed-size dialog or normal window with the hints the program sets"
declare -A cannot_be_told=(
  [openbox|About window: no minimise action]=$motif_ignored
  [openbox|results window: no minimise action]=$motif_ignored
  [openbox|results window: no close action]=$motif_ignored
  [kwin_x11|About window: no minimise action]=$kwin_minimise
  [kwin_x11|results window: no minimise action]=$kwin_minimise
  [xfwm4|results window: no close action]="measured: xfwm4 offers closing though the Motif hints ask for no close function"
)
for name in "main window" "About window" "results window"; do
  cannot_be_told[openbox|$name: no resize, maximise or full-screen action]=$openbox_fullscreen
  cannot_be_told[xfwm4|$name: no resize, maximise or full-screen action]=$measured_fullscreen
  cannot_be_told[icewm|$name: no resize, maximise or full-screen action]=$measured_fullscreen
done

# --- What the window manager shows ---------------------------------------------------------

net_states_of() { xprop -id "$1" _NET_WM_STATE | sed -n 's/.* = //p' | sed 's/_NET_WM_STATE_//g; s/,//g'; }
wm_state_of() { xprop -id "$1" WM_STATE | sed -n 's/.*window state: //p'; }
# Window $1 stands on screen: mapped, in the normal state, not hidden by the window manager.
on_screen() { mapped "$1" && [ "$(wm_state_of "$1")" = Normal ] && [[ " $(net_states_of "$1") " != *" HIDDEN "* ]]; }
describe() {
  echo "    $1: $(xwininfo -id "$2" | sed -n 's/.*Map State: //p'), WM_STATE $(wm_state_of "$2")," \
    "_NET_WM_STATE = $(net_states_of "$2"), client $(geometry_of "$2")"
}

# Each window by name: its id and client size ("width height"); those that must be on screen now.
declare -A window_id window_size
shown_windows=()
# Those of the windows named that are on screen now, one a line.
on_screen_now() {
  local name
  for name in "$@"; do on_screen "${window_id[$name]}" && echo "$name"; done
  return 0
}
all_on_screen() { [ "$(on_screen_now "${shown_windows[@]}")" = "$(printf '%s\n' "${shown_windows[@]}")" ]; }
# Brings back any window a failed check left down, so that the next checks start as they should.
restore_windows() {
  local name id
  for name in "${shown_windows[@]}"; do
    id=${window_id[$name]}
    on_screen "$id" && continue
    wmctrl -i -a "$id" || true
    within 5 on_screen "$id" || xdotool windowmap "$id" || true
    within 5 on_screen "$id" || echo "    could not bring the $name back"
  done
}

# After the attempt "$@" on window $1 it is on screen within a few seconds, and so is every
# window that was before it (a window manager may take them down with it); one that an earlier
# check left down is not held against this one.
stays_up_after() {
  local before
  before=$({ on_screen_now "${shown_windows[@]}"; echo "$1"; } | sort -u)
  shift
  "$@" || echo "    the attempt itself failed: $*"
  sleep 0.5
  back() {
    local name
    while read -r name; do [ -z "$name" ] || on_screen "${window_id[$name]}" || return 1; done <<<"$before"
  }
  if within 5 back && stays 1 back; then return 0; fi
  local name
  for name in "${shown_windows[@]}"; do describe "$name" "${window_id[$name]}"; done
  restore_windows
  return 1
}

size_kept() {
  local width height
  read -r _ _ width height < <(geometry_of "$1")
  [ "$width $height" = "${window_size[$2]}" ] || return 1
  [[ ! " $(net_states_of "$1") " =~ \ (MAXIMIZED_VERT|MAXIMIZED_HORZ|FULLSCREEN)\  ]]
}
# After the attempt "$@" on window $1 its client keeps its size and no such state stays.
keeps_size_after() {
  local name=$1 id=${window_id[$1]}
  shift
  "$@" || echo "    the attempt itself failed: $*"
  sleep 0.5
  if within 5 size_kept "$id" "$name" && stays 1 size_kept "$id" "$name"; then return 0; fi
  describe "$name" "$id"
  wmctrl -i -r "$id" -b remove,maximized_vert,maximized_horz || true
  wmctrl -i -r "$id" -b remove,fullscreen || true
  within 5 size_kept "$id" "$name" || echo "    the $name kept its new size"
  restore_windows
  return 1
}

# The key check of kind $1 (minimise, maximise, fullscreen) on window $2 with checker $3.
key_check() {
  local kind=${1/fullscreen/full-screen} name=$2 checker=$3 key=${wm_key[$1]:-} what
  what="$name: $kind by the window manager's key"
  if [ -z "$key" ]; then
    not_applicable "$what" "$wm_name binds no key to $kind by default"
    return
  fi
  wmctrl -i -a "${window_id[$name]}"
  if ! within 3 is_active "${window_id[$name]}"; then
    not_applicable "$what" "$key not pressed: $wm_name would not make it active, the active window is $(active_window)"
    return
  fi
  check "$what ($key)" "$checker" "$name" xdotool key "$key"
}

# --- Allowed actions and task-bar entries --------------------------------------------------

# Of the actions $2 allowed window $1, those in $4... are all there ($3 yes) or none ($3 no);
# MAXIMIZE stands for MAXIMIZE_HORZ and _VERT.
actions_are() {
  local actions=$1 want=$2 action have
  shift 2
  for action in "$@"; do
    have=no
    [[ " $actions " == *" $action"* ]] && have=yes
    [ "$have" = "$want" ] || { echo "    _NET_WM_ALLOWED_ACTIONS = $actions"; return 1; }
  done
}
actions_check() {
  local what=$1 id=$2
  shift 2
  if ! xprop -id "$id" _NET_WM_ALLOWED_ACTIONS | grep -q ' = '; then
    not_applicable "$what" "$wm_name sets no _NET_WM_ALLOWED_ACTIONS"
    return
  fi
  local actions known=${cannot_be_told[$wm_name|$what]:-}
  actions=$(allowed_actions_of "$id")
  if [ -n "$known" ] && ! actions_are "$actions" "$@" >/dev/null; then
    echo "known: $what ($known)"
    echo "    _NET_WM_ALLOWED_ACTIONS = $actions"
    return
  fi
  check "$what" actions_are "$actions" "$@"
}

# The program's windows among the window manager's clients.
program_clients() {
  local id
  for id in $(xprop -root _NET_CLIENT_LIST | sed -n 's/.*# //p' | tr -d ,); do
    [ "$(xprop -id "$id" _NET_WM_PID | sed -n 's/.* = //p')" = "$program_pid" ] && printf '%d\n' "$id"
  done
  return 0
}
# Of the program's clients only the main window lacks SKIP_TASKBAR.
one_taskbar_entry() {
  local id status=0 states
  for id in $(program_clients); do
    states=$(net_states_of "$id")
    if [ "$id" = "$main" ]; then
      [[ " $states " != *" SKIP_TASKBAR "* ]] || { echo "    the main window skips the task bar"; status=1; }
    elif [[ " $states " != *" SKIP_TASKBAR "* ]]; then
      echo "    window $id ($(xprop -id "$id" WM_NAME | sed -n 's/.* = //p')) has a task-bar entry: _NET_WM_STATE = $states"
      status=1
    fi
  done
  return $status
}
skip_pager() {
  local name states status=0
  for name in "About window" "results window"; do
    states=$(net_states_of "${window_id[$name]}")
    [[ " $states " == *" SKIP_PAGER "* ]] || { echo "    $name: _NET_WM_STATE = $states"; status=1; }
  done
  return $status
}

# --- The rounds ----------------------------------------------------------------------------

# Starts the program and takes it to the finished state with the About window opened before
# the last answer and left open; sets window_id and window_size.
to_finished_state() {
  copy_sample "$sample"
  start_program
  window_id=([main window]=$main) window_size=([main window]="$main_width $main_height")
  shown_windows=("main window")
  [ "$1" = first ] && check "main window frame centred on the desktop" frame_centred "main window" "$main" "$(desktop_area)"
  local q
  step "answering $question_count questions, the About window opened before the last"
  for ((q = 1; q < question_count; q++)); do answer_by_mouse "$q" Button3; done
  click_control "$main" Button5
  within 15 verdict_is '#D4D0C8' || fail "question $q: Start/Next did not clear the verdict"
  open_about
  window_id[About window]=$about
  window_size[About window]=$about_size
  click_control "$main" Button3
  await_results
  window_id[results window]=$results
  window_size[results window]=$results_size
  shown_windows+=("About window" "results window")
}

# Closing the About window in the finished state, as a pupil would when it is active, leaves
# the results window active.
focus_after_about() {
  wmctrl -i -a "$about"
  within 3 is_active "$about" || echo "    the About window did not become active (active: $(active_window))"
  wmctrl -i -c "$about"
  within 5 eval '! mapped "$about"' || { echo "    the About window did not hide"; return 1; }
  within 5 is_active "$results" && return 0
  echo "    active window $(active_window), results window $results, main window $main"
  return 1
}

# Out by the results window's exit button (BitBtn1 at 8, 280, 281 x 41 in its client area).
leave_by_button() {
  local status=0
  click_results_exit
  within 30 ended "$program_pid" || { echo "    KVARTOL did not end"; kill -KILL "$program_pid"; }
  wait "$program_pid" || status=$?
  forget "$program_pid"
  echo "    exit status $status"
  [ "$status" -eq 0 ]
}

# A close request to the disabled main window, made active first where the window manager lets
# it, leaves everything up and makes the results window active.
main_close_refused() {
  wmctrl -i -a "$main"
  within 3 is_active "$main" || echo "    the main window was not made active (active: $(active_window))"
  wmctrl -i -c "$main"
  stays 1 eval 'running "$program_pid" && all_on_screen' || { echo "    the program or a window went"; return 1; }
  within 3 is_active "$results" && return 0
  echo "    active window $(active_window), stacking $(stacking)"
  return 1
}

first_round() {
  to_finished_state first
  step "the finished state: frames, actions and task-bar entries"
  check "results window frame centred on the desktop" frame_centred "results window" "$results" "$(desktop_area)"
  local name id
  for name in "main window" "About window" "results window"; do
    actions_check "$name: no resize, maximise or full-screen action" "${window_id[$name]}" no RESIZE MAXIMIZE FULLSCREEN
  done
  actions_check "About window: no minimise action" "$about" no MINIMIZE
  actions_check "results window: no minimise action" "$results" no MINIMIZE
  actions_check "main window: close action" "$main" yes CLOSE
  actions_check "About window: close action" "$about" yes CLOSE
  actions_check "results window: no close action" "$results" no CLOSE
  check "one task-bar entry: only the main window lacks SKIP_TASKBAR" one_taskbar_entry
  check "About and results windows: SKIP_PAGER" skip_pager

  for name in "results window" "About window" "main window"; do
    id=${window_id[$name]}
    step "minimise, maximise and full-screen attempts on the $name"
    check "$name: minimise by WM_CHANGE_STATE" stays_up_after "$name" xdotool windowminimize "$id"
    key_check minimise "$name" stays_up_after
    check "$name: maximise by _NET_WM_STATE" keeps_size_after "$name" wmctrl -i -r "$id" -b add,maximized_vert,maximized_horz
    key_check maximise "$name" keeps_size_after
    check "$name: full-screen by _NET_WM_STATE" keeps_size_after "$name" wmctrl -i -r "$id" -b add,fullscreen
    key_check fullscreen "$name" keeps_size_after
  done

  step "focus, then the ways out"
  focus_after_about && focus_held=$((focus_held + 1))
  shown_windows=("main window" "results window")
  check "a close request to the disabled main window is refused, the results window made active" main_close_refused
  check "the results window's button ends the program with status 0" leave_by_button
}

# Once more to the finished state, for the focus alone.
focus_round() {
  to_finished_state again
  step "focus after the About window closes, round $1"
  focus_after_about && focus_held=$((focus_held + 1))
  leave_by_button >/dev/null || fail "round $1: the results window's button did not end the program with status 0"
}

start_display -screen 0 1280x1024x24
start_window_manager "$wm_name"
focus_held=0
first_round
for ((round = 2; round <= rounds; round++)); do
  chmod -R u+w "$copy" && rm -rf "$copy"
  focus_round "$round"
done
check "closing the About window leaves the results window active ($focus_held of $rounds rounds)" [ "$focus_held" -eq "$rounds" ]
check "nothing written, no bus daemon left" nothing_written
finish "the pupil under $wm_name"
