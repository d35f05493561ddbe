#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The session helpers the runs share never wait for what does not come: a window that is gone or
# was never named, and a tool that does not answer, each end a helper within seconds with a
# failure, and the pointer is free for xdotool's clicks afterwards.
#
# Usage: x_session_limits_test.sh
source "$(dirname "$0")/x_session.sh"

start_display -screen 0 640x480x24

# A window that was there and is gone.
timeout -k 5 60 xmessage -name kvartol-gone gone >"$scratch/xmessage.log" 2>&1 &
xmessage_pid=$!
pids+=("$xmessage_pid")
found_gone() { gone=$(xdotool search --onlyvisible --classname '^kvartol-gone$' 2>/dev/null | head -n 1) && [ -n "$gone" ]; }
within 30 found_gone || fail "xmessage showed no window"
kill "$xmessage_pid"
wait "$xmessage_pid" 2>/dev/null || true
forget "$xmessage_pid"
within 10 eval '! window_exists "$gone"' || fail "window $gone stayed after xmessage ended"

# A tool on the path that never answers.
mkdir "$scratch/stuck"
printf '#!/bin/sh\nexec sleep 1000\n' >"$scratch/stuck/xdotool"
chmod +x "$scratch/stuck/xdotool"

# name | command, run with the helpers in a shell of its own: each must fail, and within 10
# seconds (the limit kills what the case started, an import waiting for its click too).
cases=(
  "a shot of a window that is gone|shoot $gone $scratch/gone.png"
  "a shot of no window|shoot '' $scratch/none.png"
  "the geometry of no window|geometry_of ''"
  "whether no window is mapped|mapped ''"
  "a tool that never answers|tool_seconds=1 PATH=$scratch/stuck:\$PATH has_focus 1"
)
failures=0
for row in "${cases[@]}"; do
  name=${row%%|*} command=${row#*|}
  step "$name"
  status=0
  timeout -k 1 10 bash -c "source '$e2e_dir/x_session.sh'; $command" >"$scratch/case.log" 2>&1 </dev/null || status=$?
  case $status in
    0) echo "FAIL: $name: succeeded" >&2; failures=$((failures + 1)) ;;
    124 | 137) echo "FAIL: $name: still waiting after 10 seconds" >&2; failures=$((failures + 1)) ;;
  esac
done
((failures == 0)) || fail "$failures cases did not hold"
echo "PASS: every helper ended at once on a missing window or a stuck tool"
