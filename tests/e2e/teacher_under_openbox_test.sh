#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The teachers' window under openbox on a virtual X display of its own: its file dialog and its
# error box belong to it (transient for it, off the task bar and the pager), and when each has
# gone the keyboard is back on the window, where the teacher was; then a test of three questions
# written from nothing by the keyboard alone, saved, and checked ready for the pupils' program.
#
# Usage: teacher_under_openbox_test.sh KVARTOL_TEACHER KVARTOL_CHECK
source "$(dirname "$0")/x_session.sh"

teacher=$(realpath "$1")
check=$(realpath "$2")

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
main=$(window_of "$teacher_pid" 'KVARTOL: редактор тестів' 60) || fail "the teachers' window did not appear"
within 10 has_focus "$main" || fail "the teachers' window did not take the focus"
# Printed as xprop prints it, to compare with WM_TRANSIENT_FOR.
main=$(printf '0x%x' "$main")

step "the folder dialog, from Файл > Відкрити by the keyboard"
xdotool key ctrl+o
dialog=$(window_of "$teacher_pid" '^Тека з тестом' 30) || fail "the folder dialog did not appear"
belongs_to "$dialog" "$main"

step "a folder without a test: the error box"
xdotool type --delay 20 "$elsewhere"
xdotool key Return
box=$(window_of "$teacher_pid" '^Не зроблено' 30) || fail "the error box did not appear"
belongs_to "$box" "$main"
shoot root "$shots/teacher-error-box.png"

step "the box closed: back on the window"
within 10 has_focus "$box" || fail "the error box did not take the focus"
xdotool key Return
within 10 has_focus "$(printf '%d' "$main")" || fail "the focus did not come back to the teachers' window"
xdotool key ctrl+o
dialog=$(window_of "$teacher_pid" '^Тека з тестом' 30) || fail "the folder dialog did not come again"
xdotool key Escape
within 10 has_focus "$(printf '%d' "$main")" || fail "the focus did not come back after the dialog"

step "a test of three questions, by the keyboard alone"
# The focus is on the test's title, where a new test starts.
xdotool type --delay 20 "Test by keyboard"
xdotool key Tab Tab Tab # past the second line and the list, to the question's text
for q in 1 2 3; do
  [ "$q" -eq 1 ] || { xdotool key ctrl+shift+n; sleep 0.5; }
  xdotool type --delay 20 "Question $q"
  for c in 1 2 3 4 5; do
    xdotool key Tab
    xdotool type --delay 20 "choice $q.$c"
  done
  xdotool key Tab space # the right choice: the one the focus is on
done
xdotool key ctrl+s
saveas=$(window_of "$teacher_pid" '^Нова тека для тесту' 30) || fail "the save dialog did not appear"
belongs_to "$saveas" "$main"
written="$scratch/written"
xdotool key ctrl+a
xdotool type --delay 20 "$written"
xdotool key Return
within 20 test -f "$written/written.tst" || fail "the test was not saved"
within 20 test -f "$written/otv.txt" || fail "the test was not saved whole"
[ "$(grep -c . "$written/vop.txt")" -eq 3 ] || fail "the saved test has not three questions: $(cat "$written/vop.txt")"
"$check" "$written" >"$scratch/check.log" 2>&1 || fail "the saved test is not ready: $(cat "$scratch/check.log")"

step "closing the window ends kvartol-teacher"
wmctrl -i -c "$main"
within 20 ended "$teacher_pid" || fail "kvartol-teacher did not end"
status=0
wait "$teacher_pid" || status=$?
forget "$teacher_pid"
[ "$status" -eq 0 ] || fail "kvartol-teacher ended with status $status"
echo "PASS: the teachers' dialogs and box belong to its window, and the focus comes back"
