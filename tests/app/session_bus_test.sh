#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program (or the teachers' window) on an X display of its own, with Qt's accessibility bridge on. Without a
# session bus address it must start no bus daemon (dbus-x11's autolaunch would, and leave it
# running) and write nothing under the user's folders; where a session bus is there, named by
# the address or at XDG_RUNTIME_DIR/bus as a systemd user session keeps it, the program must
# still connect to it, as screen readers need.
#
# Usage: session_bus_test.sh PROGRAM [FIRST_WINDOW_TITLE]: KVARTOL, whose open dialog comes
# first, or kvartol-teacher with its window's title.
source "$(dirname "$0")/../e2e/x_session.sh"

program=$(realpath "$1")
first_window=${2:-'^Завантаження теми тесту$'}

# Every process the program or a test bus started carries this mark in its environment, so that
# what they leave behind can be found (and ended) without touching anything else on the machine.
mark=KVARTOL_BUS_TEST_RUN
marked() {
  local proc
  for proc in /proc/[0-9]*; do
    tr '\0' '\n' <"$proc/environ" 2>/dev/null | grep -q "^$mark=$scratch/$1\$" && echo "${proc#/proc/}"
  done
  return 0
}
end_own_processes() {
  local pid
  for pid in $(marked '.*'); do kill "$pid" 2>/dev/null || true; done
}

command -v dbus-launch >/dev/null || fail "dbus-launch (dbus-x11) is not installed: nothing to keep off"

start_display -screen 0 1024x768x24
unset QT_QPA_PLATFORM XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME XDG_STATE_HOME
export QT_ACCESSIBILITY=1

dialog_shown() { xdotool search --onlyvisible --pid "$program_pid" --name "$first_window" >/dev/null 2>&1; }

# start_case CASE [VARIABLE=VALUE...]: the program with its own home and runtime folders,
# its open dialog on screen.
start_case() {
  local case=$1
  shift
  mkdir -p "$scratch/$case/home" "$scratch/$case/cwd"
  mkdir -m 700 -p "$scratch/$case/runtime"
  (cd "$scratch/$case/cwd" && exec env -u DBUS_SESSION_BUS_ADDRESS HOME="$scratch/$case/home" \
    XDG_RUNTIME_DIR="$scratch/$case/runtime" "$mark=$scratch/$case/program" "$@" "$program") \
    >"$scratch/program.log" 2>&1 &
  program_pid=$!
  pids+=("$program_pid")
  within 60 dialog_shown || fail "$case: the first window did not appear"
}

stop_program() {
  kill "$program_pid" 2>/dev/null || true
  within 20 eval '! running "$program_pid"' || fail "the program did not end on SIGTERM"
  wait "$program_pid" 2>/dev/null || true
}

# A private session bus listening on socket $2, marked as case $1.
start_bus() {
  env "$mark=$scratch/$1/bus" "${as_service[@]}" dbus-daemon --session --nofork --address="unix:path=$2" \
    >"$scratch/$1-bus.log" 2>&1 &
  pids+=("$!")
  within 20 test -S "$2" || fail "$1: the test's session bus did not start"
}

# Whether the program has a connection of its own on the bus at address $1.
program_on_bus() {
  local name pid
  for name in $(dbus-send --bus="$1" --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.ListNames 2>/dev/null | grep -o '":[0-9.]*"' | tr -d '"'); do
    pid=$(dbus-send --bus="$1" --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.GetConnectionUnixProcessID "string:$name" 2>/dev/null | awk '/uint32/ { print $2 }')
    [ "$pid" = "$program_pid" ] && return 0
  done
  return 1
}

step "no session bus: nothing launched, nothing written"
start_case none
# The bridge asks for the bus as the first window shows; give an autolaunch time to appear.
sleep 3
running "$program_pid" || fail "the program ended on its own"
others=$(marked none/program | grep -vx "$program_pid" || true)
[ -z "$others" ] || fail "the program started $(ps -o args= -p "$(echo $others | tr ' ' ',')")"
stop_program
left=$(marked none/program)
[ -z "$left" ] || fail "processes outlived the program: $(ps -o args= -p "$(echo $left | tr ' ' ',')")"
written=$(find "$scratch/none/home" "$scratch/none/runtime" "$scratch/none/cwd" -mindepth 1 -print)
[ -z "$written" ] || fail "files appeared in the user's folders: $written"

step "a session bus named by the address"
start_bus given "$scratch/given-bus"
start_case given DBUS_SESSION_BUS_ADDRESS="unix:path=$scratch/given-bus"
within 30 program_on_bus "unix:path=$scratch/given-bus" || fail "the program did not connect to the given bus"
stop_program

step "the user's bus in XDG_RUNTIME_DIR, with no address"
mkdir -m 700 -p "$scratch/user/runtime"
start_bus user "$scratch/user/runtime/bus"
start_case user
within 30 program_on_bus "unix:path=$scratch/user/runtime/bus" || fail "the program did not connect to the user's bus"
stop_program

echo "PASS: no bus daemon started or files written without a bus; given and user buses used"
