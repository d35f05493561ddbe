#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The teachers' window under openbox on a virtual X display of its own: its file dialog and its
# error box belong to it (transient for it, off the task bar and the pager), and when each has
# gone the keyboard is back on the window, on the button the teacher pressed.
#
# Usage: teacher_under_openbox_test.sh KVARTOL_TEACHER
source "$(dirname "$0")/x_session.sh"

teacher=$(realpath "$1")

# Window $1 is a window of $2's own: transient for it, and listed on no task bar or pager.
belongs_to() {
  xprop -id "$1" WM_TRANSIENT_FOR | grep -q "window id # $2\$" || fail "window $1 is not transient for $2"
  local state
  state=$(xprop -id "$1" _NET_WM_STATE)
  [[ $state == *_NET_WM_STATE_SKIP_TASKBAR* && $state == *_NET_WM_STATE_SKIP_PAGER* ]] ||
    fail "window $1 would be listed on its own: $state"
}

start_display -screen 0 1280x1024x24
start_window_manager openbox

step "starting kvartol-teacher"
(cd "$elsewhere" && exec "$teacher") >"$scratch/teacher.log" 2>&1 &
teacher_pid=$!
pids+=("$teacher_pid")
main=$(window_of "$teacher_pid" '^KVARTOL: перевірка тестів' 60) || fail "the teachers' window did not appear"
within 10 has_focus "$main" || fail "the teachers' window did not take the focus"
# Printed as xprop prints it, to compare with WM_TRANSIENT_FOR.
main=$(printf '0x%x' "$main")

step "the folder dialog, from the button by the keyboard"
xdotool key Tab space # from the test's path to its button
dialog=$(window_of "$teacher_pid" '^Тека з тестом' 30) || fail "the folder dialog did not appear"
belongs_to "$dialog" "$main"

step "a folder without a test: the error box"
xdotool type --delay 20 "$elsewhere"
xdotool key Return
box=$(window_of "$teacher_pid" '^Не зроблено' 30) || fail "the error box did not appear"
belongs_to "$box" "$main"
shoot root "$shots/teacher-error-box.png"

step "the box closed: back on the window and its button"
within 10 has_focus "$box" || fail "the error box did not take the focus"
xdotool key Return
within 10 has_focus "$(printf '%d' "$main")" || fail "the focus did not come back to the teachers' window"
# Space presses the focused button: the dialog comes again if the focus is back on it.
xdotool key space
dialog=$(window_of "$teacher_pid" '^Тека з тестом' 30) || fail "the focus was not back on the button pressed"
xdotool key Escape
within 10 has_focus "$(printf '%d' "$main")" || fail "the focus did not come back after the dialog"

step "closing the window ends kvartol-teacher"
wmctrl -i -c "$main"
within 20 ended "$teacher_pid" || fail "kvartol-teacher did not end"
status=0
wait "$teacher_pid" || status=$?
forget "$teacher_pid"
[ "$status" -eq 0 ] || fail "kvartol-teacher ended with status $status"
echo "PASS: the teachers' dialogs and box belong to its window, and the focus comes back"
