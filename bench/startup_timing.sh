#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Time from exec to the open dialog being mapped, KVARTOL against a bare Qt program with the same
# dialog, in alternating runs on the X display in $DISPLAY (no window manager). Prints each
# program's median in milliseconds and the median of the per-round ratios.
#   startup_timing.sh BUILD_DIR [ROUNDS]
set -euo pipefail
build="$(realpath "$1")"
rounds="${2:-15}"
watch="$build/bench/map_watch"
kvartol="$build/app/KVARTOL"
bare="$build/bench/bare_dialog"

source "$(dirname "$0")/startup_session.sh"

# Without a session bus address the bare program has libdbus autolaunch one through X11 (where
# dbus-x11 is installed), each round; KVARTOL points its clients at no bus instead. The bare
# program is also timed with the address KVARTOL would set, to show what that costs.
busOff=(env "DBUS_SESSION_BUS_ADDRESS=${DBUS_SESSION_BUS_ADDRESS:-disabled:}")

# One untimed run of each fills the page cache and the font cache.
"$watch" "$title" "$kvartol" >/dev/null
"$watch" "$title" "$bare" >/dev/null
"$watch" "$title" "${busOff[@]}" "$bare" >/dev/null

ours=()
theirs=()
quiet=()
for ((i = 0; i < rounds; i++)); do
  ours+=("$("$watch" "$title" "$kvartol")")
  theirs+=("$("$watch" "$title" "$bare")")
  quiet+=("$("$watch" "$title" "${busOff[@]}" "$bare")")
done

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratios=()
quietRatios=()
for ((i = 0; i < rounds; i++)); do
  ratios+=("$(awk -v a="${ours[i]}" -v b="${theirs[i]}" 'BEGIN { printf "%.3f", a / b }')")
  quietRatios+=("$(awk -v a="${ours[i]}" -v b="${quiet[i]}" 'BEGIN { printf "%.3f", a / b }')")
done

echo "start-up to the open dialog, $rounds alternating rounds (ms):"
echo "  KVARTOL     ${ours[*]}"
echo "  bare_dialog ${theirs[*]}"
echo "  bus off     ${quiet[*]}"
printf '  median KVARTOL %s ms, bare Qt dialog %s ms, median ratio %s (target <= 1.05)\n' \
  "$(median "${ours[@]}")" "$(median "${theirs[@]}")" "$(median "${ratios[@]}")"
printf '  bare Qt dialog with the session bus off as KVARTOL keeps it: %s ms, median ratio %s\n' \
  "$(median "${quiet[@]}")" "$(median "${quietRatios[@]}")"
