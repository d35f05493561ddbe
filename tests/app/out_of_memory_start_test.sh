#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The pupils' program and the teachers' window started with too little address space for their
# toolkit and windows: each must say so on standard error (no box can be made yet) and end with
# status 1, soon: no abort or crash (so no core file), no "no display" where the display is
# there, no blank window waiting for ever, and nothing written. The limits span what this
# machine's libraries need, from just past the dynamic loader's share to past the point where
# the windows are built.
#
# Usage: out_of_memory_start_test.sh KVARTOL KVARTOL-TEACHER
# Exit status 77: skipped, as under AddressSanitizer, which maps more than any limit allows.
source "$(dirname "$0")/../e2e/x_session.sh"

pupil=$(realpath "$1")
teacher=$(realpath "$2")
if grep -q libasan < <(ldd "$pupil"); then # not a pipe: ldd may still write when grep has its match
  echo "skipped: no address-space limit under AddressSanitizer"
  exit 77
fi
message="Недостатньо пам'яті, щоб відкрити вікна програми"

mkdir "$copy"
printf 'Test\r\n1\r\n' >"$copy/test.tst"
printf '1\r\n' >"$copy/kod.txt"
printf 'Q\r\n' >"$copy/vop.txt"
printf 'a\r\nb\r\nc\r\nd\r\ne\r\n' >"$copy/otv.txt"
lock_copy

start_display -screen 0 1280x1024x24
ulimit -c unlimited # a core file would land in the working folder

failures=0
# row PROGRAM MIB [ARGUMENT]
row() {
  local program=$1 mib=$2 name status=0
  shift 2
  name="${program##*/} under $mib MiB"
  step "$name"
  (cd "$elsewhere" && exec timeout -k 5 30 prlimit --as=$((mib * 1024 * 1024)) "$program" "$@") \
    >"$scratch/out.log" 2>"$scratch/err.log" || status=$?
  if [ "$status" -ne 1 ]; then
    echo "FAIL: $name: status $status, expected 1 (124: still running; 128 and more: a signal)" >&2
    tail -n 5 "$scratch/err.log" >&2
    failures=$((failures + 1))
  elif ! grep -qxF "$message" "$scratch/err.log"; then
    echo "FAIL: $name: standard error does not say so:" >&2
    tail -n 5 "$scratch/err.log" >&2
    failures=$((failures + 1))
  fi
}

for mib in 80 85 90 95 100 105 110 115 120; do row "$pupil" "$mib"; done
for mib in 80 100 120 130; do row "$teacher" "$mib" "$copy"; done
check_nothing_written
[ "$failures" -eq 0 ] || exit 1
echo "PASS: every start short of memory said so and ended with status 1"
