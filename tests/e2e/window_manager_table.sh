#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# By hand, not in CTest: pupil_under_window_manager_test.sh under each of the nine window
# managers, and a table of its checks (rows) by window manager (columns), pass, FAIL, n/a or
# known, written as Markdown, with why each n/a or known is so. Each run's whole output stays
# in the output folder for the details (what xprop showed where a check failed). The window
# managers not in the test dependencies come from Debian: bash scripts/install-deps test marco
# metacity mutter muffin mate-settings-daemon-common cinnamon-settings-daemon
#
# Usage: window_manager_table.sh KVARTOL SAMPLE_FOLDER [OUTPUT_FOLDER [WINDOW_MANAGER...]]
#   E2E_TABLE_JOBS (default 3): runs at once.
set -euo pipefail

program=$(realpath "$1")
sample=$(realpath "$2")
out=${3:-$(mktemp -d "${TMPDIR:-/tmp}/kvartol-wm-table.XXXXXX")}
shift $(($# < 3 ? $# : 3))
here=$(dirname "$(realpath "$0")")
# shellcheck disable=SC2207
managers=("$@")
((${#managers[@]})) || managers=(openbox kwin_x11 xfwm4 fluxbox icewm marco metacity mutter muffin)
jobs=${E2E_TABLE_JOBS:-3}
mkdir -p "$out"
export LC_ALL=C.UTF-8 LANG=C.UTF-8 QT_ACCESSIBILITY=0

run() {
  local started=$SECONDS status=0
  timeout -k 5 400 bash "$here/pupil_under_window_manager_test.sh" "$1" "$program" "$sample" \
    >"$out/$1.log" 2>&1 || status=$?
  echo "$1: status $status after $((SECONDS - started)) s" | tee "$out/$1.status"
}
running_jobs=0
for wm in "${managers[@]}"; do
  if ((running_jobs >= jobs)); then wait -n || true; running_jobs=$((running_jobs - 1)); fi
  run "$wm" &
  running_jobs=$((running_jobs + 1))
done
wait

# Rows in the order the checks ran, without what they add in brackets (the key pressed, the
# reason for n/a, the rounds), which the cell keeps in short.
awk -v managers="${managers[*]}" -v out="$out" '
  BEGIN {
    n = split(managers, wm, " ")
    for (i = 1; i <= n; i++) {
      file = out "/" wm[i] ".log"
      while ((getline line < file) > 0) {
        if (!match(line, /^(pass|FAIL|n\/a|known): /)) continue
        result = substr(line, 1, RLENGTH - 2)
        row = substr(line, RLENGTH + 1)
        if (row ~ /^[0-9]+ checks did not hold/) continue
        extra = ""
        if (match(row, / \(([0-9]+) of ([0-9]+) rounds\)$/)) extra = " " substr(row, RSTART + 2, RLENGTH - 10)
        full = row
        sub(/ \([^()]*(\([^()]*\)[^()]*)*\)$/, "", row)
        # Why a check could not be tried, once for each window manager and reason.
        if (result == "n/a" || result == "known") {
          why = substr(full, length(row) + 3, length(full) - length(row) - 3)
          if (!((i, why) in told)) { told[i, why] = 1; reasons[++k] = wm[i] ": " why }
        }
        if (!(row in seen)) { seen[row] = 1; rows[++m] = row }
        cell[row, i] = result extra
      }
      close(file)
      if ((getline status < (out "/" wm[i] ".status")) > 0) finished[i] = status
    }
    printf "| check |"; for (i = 1; i <= n; i++) printf " %s |", wm[i]; print ""
    printf "| --- |"; for (i = 1; i <= n; i++) printf " --- |"; print ""
    for (r = 1; r <= m; r++) {
      printf "| %s |", rows[r]
      for (i = 1; i <= n; i++) printf " %s |", ((rows[r], i) in cell) ? cell[rows[r], i] : "-"
      print ""
    }
    print ""
    for (r = 1; r <= k; r++) print "- n/a or known under " reasons[r]
    for (i = 1; i <= n; i++) print "- " finished[i]
  }'
echo "the runs'"' output: '"$out"
