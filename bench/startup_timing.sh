#!/usr/bin/env bash
# Time from exec to the open dialog being mapped, KVARTOL against a bare Qt program with the same
# dialog, in alternating runs on the X display in $DISPLAY (no window manager). Prints each
# program's median in milliseconds and the median of the per-round ratios.
#   startup_timing.sh BUILD_DIR [ROUNDS]
set -euo pipefail
build="$(realpath "$1")"
rounds="${2:-15}"
here="$(cd "$(dirname "$0")" && pwd)"
title="Завантаження теми тесту"
watch="$build/bench/map_watch"
kvartol="$build/app/KVARTOL"
bare="$build/bench/bare_dialog"

# Both dialogs list the same folder: the sample test's, as a pupil would open it.
cd "$here/../samples/heohrafiia"
export LC_ALL=C.UTF-8 LANG=C.UTF-8 QT_ACCESSIBILITY=0 QT_QPA_PLATFORM=xcb
XDG_RUNTIME_DIR="$(mktemp -d)"
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT

# One untimed run of each fills the page cache and the font cache.
"$watch" "$title" "$kvartol" >/dev/null
"$watch" "$title" "$bare" >/dev/null

ours=()
theirs=()
for ((i = 0; i < rounds; i++)); do
  ours+=("$("$watch" "$title" "$kvartol")")
  theirs+=("$("$watch" "$title" "$bare")")
done

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratios=()
for ((i = 0; i < rounds; i++)); do
  ratios+=("$(awk -v a="${ours[i]}" -v b="${theirs[i]}" 'BEGIN { printf "%.3f", a / b }')")
done

echo "start-up to the open dialog, $rounds alternating rounds (ms):"
echo "  KVARTOL     ${ours[*]}"
echo "  bare_dialog ${theirs[*]}"
printf '  median KVARTOL %s ms, bare Qt dialog %s ms, median ratio %s (target <= 1.05)\n' \
  "$(median "${ours[@]}")" "$(median "${theirs[@]}")" "$(median "${ratios[@]}")"
