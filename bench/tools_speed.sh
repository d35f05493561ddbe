#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The teachers' command line against iconv over the same bytes, in alternating rounds: the Aiken
# import of a 3.2 MB file (refused at its 41st question) and of 3.2 MB in 40 questions, and the
# check and the three exports of a test of 40 long questions. Prints each tool's median time, the
# median of the rounds' ratios to iconv, and its peak memory beside the input's size.
#   bash bench/tools_speed.sh BUILD_DIR [ROUNDS]     (default 11 rounds)
set -euo pipefail
build="$1"
rounds="${2:-11}"
check="$build/checker/kvartol-check"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Ukrainian words, the same every run.
words() {
  awk -v n="$1" -v seed="$2" 'BEGIN {
    split("Столиця України річка місто область гори море Дніпро Київ Львів Одеса Харків площа населення клімат", w, " ")
    srand(seed); s = ""
    for (i = 0; i < n; i++) s = s (i ? " " : "") w[int(rand() * 15) + 1]
    print s }'
}
aiken() { # questions, words a line
  awk -v q="$1" -v n="$2" 'BEGIN {
    split("Столиця України річка місто область гори море Дніпро Київ Львів Одеса Харків площа населення клімат", w, " ")
    srand(7)
    for (k = 0; k < q; k++) {
      for (l = 0; l < 6; l++) {
        s = ""
        for (i = 0; i < n; i++) s = s (i ? " " : "") w[int(rand() * 15) + 1]
        if (l == 0) print k + 1 ". " s "?"; else print substr("ABCDE", l, 1) ". " s
      }
      print "ANSWER: C"; print ""
    } }'
}
aiken 9000 6 >"$work/all.txt"
head -c 3200000 "$work/all.txt" >"$work/refused.txt"
aiken 40 1150 >"$work/forty.txt"
test="$work/test"
mkdir "$test"
printf 'Велика\r\n40 питань\r\n' | iconv -f UTF-8 -t CP1251 >"$test/velyka.tst"
for k in $(seq 40); do
  words 2000 "$k" | iconv -f UTF-8 -t CP1251 | sed 's/$/\r/' >>"$test/vop.txt"
  for c in 1 2 3 4 5; do words 1500 "$k$c" | iconv -f UTF-8 -t CP1251 | sed 's/$/\r/' >>"$test/otv.txt"; done
  printf '%d\r\n' $(((k % 5) + 1)) >>"$test/kod.txt"
done
testFiles=("$test/velyka.tst" "$test/kod.txt" "$test/vop.txt" "$test/otv.txt")

now() { date +%s%N; }
# The wall time of one run in microseconds; the output goes where iconv's goes, to /dev/null.
timed() {
  local start end
  start=$(now)
  "$@" >/dev/null 2>&1 || true
  end=$(now)
  echo $(((end - start) / 1000))
}
peakKiB() {
  if [ -x /usr/bin/time ]; then
    { /usr/bin/time -f %M "$@" 2>&1 >/dev/null || true; } | tail -1
  else
    echo "?"
  fi
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

names=(import-refused import-forty check export-aiken export-gift export-moodle-xml)
# The tool's command for a name, in cmd; a fresh output each time.
commandOf() {
  local out="$work/out"
  rm -rf "$out" "$out.txt"
  case "$1" in
  import-refused) cmd=("$check" --import-aiken "$work/refused.txt" "$out") ;;
  import-forty) cmd=("$check" --import-aiken "$work/forty.txt" "$out") ;;
  check) cmd=("$check" "$test") ;;
  export-*) cmd=("$check" --export "${1#export-}" "$test" "$out.txt") ;;
  esac
}
tool() {
  commandOf "$1"
  "${cmd[@]}"
}
floor() {
  case "$1" in
  import-*) iconv -f UTF-8 -t CP1251 "$work/${1#import-}.txt" 2>/dev/null | wc -c ;;
  *) iconv -f CP1251 -t UTF-8 "${testFiles[@]}" | wc -c ;;
  esac
}
sizeOf() {
  case "$1" in
  import-refused) stat -c %s "$work/refused.txt" ;;
  import-forty) stat -c %s "$work/forty.txt" ;;
  *) cat "${testFiles[@]}" | wc -c ;;
  esac
}
for name in "${names[@]}"; do
  : >"$work/$name.tool"
  : >"$work/$name.floor"
  : >"$work/$name.ratio"
done
for round in $(seq "$rounds"); do
  for name in "${names[@]}"; do
    # Alternating which goes first, so that neither always meets a warm cache.
    if [ $((round % 2)) -eq 0 ]; then
      a=$(timed tool "$name")
      b=$(timed floor "$name")
    else
      b=$(timed floor "$name")
      a=$(timed tool "$name")
    fi
    echo "$a" >>"$work/$name.tool"
    echo "$b" >>"$work/$name.floor"
    awk -v a="$a" -v b="$b" 'BEGIN { printf "%.4f\n", a / b }' >>"$work/$name.ratio"
  done
done

echo "== teachers' tools against iconv over the same bytes, medians of $rounds alternating rounds =="
printf '%-18s %10s %10s %7s %10s %10s %8s\n' tool "time ms" "iconv ms" ratio "input MiB" "peak MiB" "over MiB"
for name in "${names[@]}"; do
  t=$(median <"$work/$name.tool")
  f=$(median <"$work/$name.floor")
  r=$(median <"$work/$name.ratio")
  size=$(sizeOf "$name")
  commandOf "$name"
  peak=$(peakKiB "${cmd[@]}")
  awk -v n="$name" -v t="$t" -v f="$f" -v r="$r" -v s="$size" -v p="$peak" 'BEGIN {
    over = p == "?" ? "?" : sprintf("%.2f", p / 1024 - s / 1048576)
    printf "%-18s %10.2f %10.2f %7.3f %10.2f %10s %8s\n", n, t / 1000, f / 1000, r, s / 1048576, p == "?" ? "?" : sprintf("%.2f", p / 1024), over }'
done
