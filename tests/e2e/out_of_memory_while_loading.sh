#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program runs out of memory while it loads a test whose title line is 200 MB: while
# its open dialog is up, its address space is limited to 100 MB more than it has then. It must
# show the error box, go on to the main window and end with status 0 when the pupil leaves:
# no abort, so no core file, and nothing written anywhere. (What the box says is checked by
# tests/ui/out_of_memory_test, which can read it.)
#
# Usage: out_of_memory_while_loading.sh KVARTOL
# Exit status 77: skipped, as under AddressSanitizer, which maps more than any limit allows.
source "$(dirname "$0")/x_session.sh"

program=$(realpath "$1")
if grep -q libasan < <(ldd "$program"); then # not a pipe: ldd may still write when grep has its match
  echo "skipped: no address-space limit under AddressSanitizer"
  exit 77
fi

mkdir "$copy"
: >"$copy/test.tst"
truncate -s 200000000 "$copy/test.tst" # a hole: one line of NULs that takes no disk
printf '1\r\n' >"$copy/kod.txt"
printf 'Q\r\n' >"$copy/vop.txt"
printf 'a\r\nb\r\nc\r\nd\r\ne\r\n' >"$copy/otv.txt"
lock_copy

start_display -screen 0 1280x1024x24

step "starting KVARTOL in $elsewhere"
(cd "$elsewhere" && exec "$program") >"$scratch/program.log" 2>&1 &
program_pid=$!
pids+=("$program_pid")
dialog=$(window_of "$program_pid" '^Завантаження теми тесту$' 60) || fail "the open dialog did not appear"

step "limiting its address space to 100 MB more than it has"
mapped=$(($(awk '{ print $1 }' "/proc/$program_pid/statm") * $(getconf PAGESIZE)))
prlimit --pid "$program_pid" --as=$((mapped + 100 * 1024 * 1024)): || fail "could not limit the program's memory"

step "choosing $title_file"
xdotool windowfocus "$dialog"
within 10 has_focus "$dialog" || fail "the open dialog did not take the focus"
xdotool type --delay 20 "$title_file"
xdotool key Return

# The box's caption is the application title; the main window comes only after it.
box=$(window_of "$program_pid" '^Kvartol$' 30) || fail "no error box came up"
sleep 0.3
shoot "$box" "$shots/2-error-box.png"
xdotool windowfocus "$box"
within 10 has_focus "$box" || fail "the error box did not take the focus"
xdotool key Return

main=$(window_of "$program_pid" '^KVARTOL$' 30) || fail "the main window did not come after the box"
sleep 0.3
shoot "$main" "$shots/3-main-window.png"
step "leaving by Вихід"
click_control "$main" BitBtn1
expect_exit_0 10 "after Вихід"
check_nothing_written
echo "PASS: out of memory while loading ended in the error box, and the program in status 0"
