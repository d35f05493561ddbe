#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/install-deps while another package manager holds apt's locks: it waits for them, and
# when one stays held past its limit it names the lock and its holder and fails, running no
# apt-get that would fail on it. Each purpose asks for what it needs and not what only another
# needs. apt-get, apt-config, dpkg-query and sudo are stand-ins on the path: nothing is installed
# and apt's own locks are never touched.
#
# Usage: install_deps_test.sh INSTALL_DEPS
set -euo pipefail

script=$(realpath "$1")
scratch=$(mktemp -d "${TMPDIR:-/tmp}/kvartol-install-deps.XXXXXX")
holders=()
end_holders() {
  local pid
  for pid in "${holders[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  holders=()
}
trap 'end_holders; rm -rf "$scratch"' EXIT

fakes=$scratch/bin
mkdir -p "$fakes" "$scratch/lists" "$scratch/archives"
: >"$scratch/lists/lock"
: >"$scratch/archives/lock"
# Nothing is installed.
printf '#!/bin/sh\nexit 1\n' >"$fakes/dpkg-query"
printf '#!/bin/sh\necho "lists=%s/lists/"; echo "archives=%s/archives/"\n' "$scratch" "$scratch" >"$fakes/apt-config"
printf '#!/bin/sh\nexec "$@"\n' >"$fakes/sudo"
# A lock as apt takes it (fcntl's, which names its holder), on the file named first.
posix_lock='import fcntl, sys, time; lock = open(sys.argv[1], "w"); fcntl.lockf(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)'
# Fails as apt-get does when the lock it takes without waiting is held.
cat >"$fakes/apt-get" <<FAKE
#!/bin/sh
echo "\$*" >>"$scratch/apt-get.log"
case " \$* " in
  *" update "*) lock=$scratch/lists/lock ;;
  *) lock=$scratch/archives/lock ;;
esac
python3 -c '$posix_lock' "\$lock" 2>/dev/null || { echo "E: Could not get lock \$lock" >&2; exit 100; }
FAKE
chmod +x "$fakes"/*

failures=0
fail() { echo "FAIL: $name: $*" >&2; failures=$((failures + 1)); }

# name | lock held (lists, archives or none) | for seconds | the script's limit | status |
# apt-get runs, as "update install"
cases=(
  "locks free|none|0|5|0|update install"
  "update waits for the lists lock|lists|3|30|0|update install"
  "install waits for the archives lock|archives|3|30|0|update install"
  "the lists lock held past the limit|lists|60|2|1|"
  "the archives lock held past the limit|archives|60|2|1|update"
)
for row in "${cases[@]}"; do
  IFS='|' read -r name lock hold limit want_status want_runs <<<"$row"
  echo "== $name"
  rm -f "$scratch/apt-get.log"
  if [ "$lock" != none ]; then
    python3 -c "$posix_lock"'; time.sleep(float(sys.argv[2]))' "$scratch/$lock/lock" "$hold" &
    holders+=("$!")
    inode=$(stat -c %i "$scratch/$lock/lock")
    timeout 10 bash -c "until grep -q ':$inode ' /proc/locks; do sleep 0.1; done" ||
      { fail "the stand-in could not take the $lock lock"; end_holders; continue; }
  fi
  status=0
  PATH=$fakes:$PATH KVARTOL_APT_LOCK_SECONDS=$limit timeout -k 5 60 bash "$script" test \
    >"$scratch/out" 2>"$scratch/err" || status=$?
  end_holders
  [ "$status" -eq "$want_status" ] || fail "status $status, expected $want_status; it said: $(cat "$scratch/out" "$scratch/err")"
  runs=$( (awk '{ print $1 }' "$scratch/apt-get.log" 2>/dev/null || true) | tr '\n' ' ')
  [ "${runs% }" = "$want_runs" ] || fail "apt-get ran as '${runs% }', expected '$want_runs'"
  if [ -s "$scratch/apt-get.log" ] && grep -qv -- "-o DPkg::Lock::Timeout=$limit" "$scratch/apt-get.log"; then
    fail "apt-get ran without waiting for dpkg's lock: $(cat "$scratch/apt-get.log")"
  fi
  if [ "$lock" != none ]; then
    grep -q "Waiting for process [0-9]* (python3) to release $scratch/$lock/lock" "$scratch/out" ||
      fail "it did not say what it waits for: $(cat "$scratch/out")"
  fi
  if [ "$want_status" -ne 0 ]; then
    grep -q "process [0-9]* (python3), still holds $scratch/$lock/lock after $limit seconds" "$scratch/err" ||
      fail "the message does not name the lock and its holder: $(cat "$scratch/err")"
  fi
done

# name | arguments | status | packages it must ask for | packages it must not
purposes=(
  "run: build and start|run|0|g++ qt6-base-dev libxcb1-dev fonts-liberation xvfb|clang openbox libgtest-dev kwin-x11"
  "test: all that ctest needs|test|0|libgtest-dev qt6-base-private-dev libbenchmark-dev openbox kwin-x11 kwin-style-breeze xfwm4 fluxbox icewm python3-pyatspi|clang libclang-rt-14-dev nsis"
  "fuzz: clang's libFuzzer|fuzz|0|clang libclang-rt-14-dev cmake|qt6-base-dev xvfb openbox"
  "bench: with callgrind|bench|0|libbenchmark-dev valgrind xvfb|clang openbox libgtest-dev"
  "package: the .deb checked|package|0|dpkg-dev desktop-file-utils appstream python3-debian|clang openbox"
  "windows: cross build and Wine|windows|0|g++-mingw-w64-x86-64-posix wine64-preloader nsis libgtest-dev unzip xdotool|clang openbox kwin-x11"
  "pictures: the painter and the .ico|pictures|0|g++ qt6-base-dev imagemagick|wine nsis openbox libgtest-dev"
  "format: the layout check|format|0|clang-format-14 git|clang qt6-base-dev openbox"
  "packages named after the purpose|test marco|0|marco openbox|"
  "no purpose|-|1||"
  "an unknown purpose|tests|1||"
)
for row in "${purposes[@]}"; do
  IFS='|' read -r name args want_status wanted unwanted <<<"$row"
  echo "== $name"
  rm -f "$scratch/apt-get.log"
  [ "$args" != - ] || args=""
  status=0
  # shellcheck disable=SC2086 # the arguments are words
  PATH=$fakes:$PATH timeout -k 5 60 bash "$script" $args >"$scratch/out" 2>"$scratch/err" || status=$?
  [ "$status" -eq "$want_status" ] || fail "status $status, expected $want_status; it said: $(cat "$scratch/out" "$scratch/err")"
  asked=" $(sed -n 's/^install -y -q --no-install-recommends \(.*\) -o DPkg.*/\1/p' "$scratch/apt-get.log" 2>/dev/null || true) "
  for p in $wanted; do [[ $asked = *" $p "* ]] || fail "it did not ask for $p"; done
  for p in $unwanted; do [[ $asked != *" $p "* ]] || fail "it asked for $p"; done
  if [ "$want_status" -ne 0 ]; then
    [ ! -s "$scratch/apt-get.log" ] || fail "apt-get ran: $(cat "$scratch/apt-get.log")"
    grep -q "run, test, fuzz, bench, package, windows, pictures or format" "$scratch/err" ||
      fail "the message does not name the purposes: $(cat "$scratch/err")"
  fi
done

((failures == 0)) || exit 1
echo "PASS: install-deps waits for apt's locks, names the one held too long, and asks for each purpose's packages"
