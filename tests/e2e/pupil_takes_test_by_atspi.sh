#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A pupil takes the sample test with a screen reader's tools: atspi_pupil.py drives the real
# program through the accessibility tree alone. The test sets up a desktop session of its own,
# as a screen reader finds it: a virtual X display, a private D-Bus session bus, the
# accessibility bus from at-spi-bus-launcher with the screen reader marked as running, and the
# AT-SPI registry. Nothing tells the program to turn its accessibility on; Qt finds the bus and
# the screen-reader flag on the session bus.
#
# Usage: pupil_takes_test_by_atspi.sh KVARTOL SAMPLE_FOLDER
# E2E_KEEP_SCRATCH=1 keeps the scratch folder (logs) for a look afterwards.
source "$(dirname "$0")/x_session.sh"

program=$(realpath "$1")
sample=$(realpath "$2")
client=$e2e_dir/atspi_pupil.py

start_display -screen 0 1280x1024x24
unset AT_SPI_BUS_ADDRESS QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_ACCESSIBILITY

# --- The session's services ----------------------------------------------------------------
# They run as the desktop's, with a home and runtime folder of their own, so that what they
# keep (the accessibility bus's socket) is not taken for the program's. GSettings in memory:
# the launcher reads the screen-reader setting and must not start dconf for it.

step "starting the session bus, the accessibility bus and the registry"
desktop=$scratch/desktop
mkdir -p "$desktop/home" "$desktop/bus"
mkdir -m 700 "$desktop/runtime"
# A command, not a function: started in the background, $! must be the service itself.
as_desktop=(env HOME="$desktop/home" XDG_RUNTIME_DIR="$desktop/runtime" GSETTINGS_BACKEND=memory)
client_seconds=90

# A session bus that activates nothing: every service on it is started here, and ended here.
cat >"$desktop/session.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$desktop/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
"${as_desktop[@]}" "${as_service[@]}" dbus-daemon --config-file="$desktop/session.conf" --nofork --print-address=3 \
  3>"$desktop/address" >"$scratch/session-bus.log" 2>&1 &
pids+=("$!")
within 30 grep -q '^unix:' "$desktop/address" || fail "the session bus gave no address"
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$desktop/address")
export DBUS_SESSION_BUS_ADDRESS

# The launcher owns org.a11y.Bus on the session bus and starts the accessibility bus as its
# child; --screen-reader=1 is what a screen reader sets as it starts.
"${as_desktop[@]}" "${as_service[@]}" /usr/libexec/at-spi-bus-launcher --launch-immediately --screen-reader=1 \
  >"$scratch/launcher.log" 2>&1 &
pids+=("$!")
a11y_address() {
  a11y_bus=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
    org.a11y.Bus.GetAddress 2>/dev/null | tr -d ' ') && [[ $a11y_bus == unix:* ]]
}
within 30 a11y_address || fail "at-spi-bus-launcher gave no accessibility bus"
a11y_call() { dbus-send --bus="$a11y_bus" --print-reply=literal --dest=org.freedesktop.DBus / "$@"; }
# Not our child, but ours to end: the launcher's own end takes it along only if it gets the time.
pids+=("$(a11y_call org.freedesktop.DBus.GetConnectionUnixProcessID string:org.freedesktop.DBus |
  awk '{ print $2 }')")

# Started here rather than by activation on the accessibility bus, so that it is ours to end.
"${as_desktop[@]}" "${as_service[@]}" /usr/libexec/at-spi2-registryd >"$scratch/registryd.log" 2>&1 &
pids+=("$!")
registry_up() {
  a11y_call org.freedesktop.DBus.NameHasOwner string:org.a11y.atspi.Registry 2>/dev/null | grep -q true
}
within 30 registry_up || fail "the AT-SPI registry did not take its name"

# --- The run -------------------------------------------------------------------------------

step "copying the sample test"
copy_sample "$sample"

step "starting KVARTOL in $elsewhere"
(cd "$elsewhere" && exec "$program") >"$scratch/program.log" 2>&1 &
program_pid=$!
pids+=("$program_pid")

# The client is a tool of the desktop's, with the desktop's home. In the background, so that a
# signal to this script is taken at once.
"${as_desktop[@]}" timeout -k 5 "$client_seconds" /usr/bin/python3 "$client" "$program_pid" "$title_file" 3 >"$scratch/client.log" 2>&1 &
client_pid=$!
pids+=("$client_pid")
client_status=0
wait "$client_pid" || client_status=$?
forget "$client_pid"
[ "$client_status" -ne 124 ] || fail "the accessibility client did not finish within $client_seconds seconds"
[ "$client_status" -eq 0 ] || fail "the accessibility client failed"
cat "$scratch/client.log"
expect_exit_0 60 "after the results window's exit button"
check_nothing_written

# Every service of the session must end when asked; none may be left behind.
step "ending the session's services"
for ((i = ${#pids[@]} - 1; i > 0; i--)); do # all but the display, newest first
  kill "${pids[i]}" 2>/dev/null || true
  within 10 ended "${pids[i]}" || fail "process ${pids[i]} ($(ps -o args= -p "${pids[i]}")) did not end"
  wait "${pids[i]}" 2>/dev/null || true
  forget "${pids[i]}"
done
echo "PASS: the whole run through the accessibility tree, exit status 0, nothing written"
