# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Sourced by the scripts: how they report, who installs, what is installed, the project's version,
# and apt-get update and install that wait for another package manager (on a school PC, the daily
# upgrade) instead of failing at once on its locks.

fail() { echo "${0##*/}: $*" >&2; exit 1; }
step() { echo "== $(date +%T) $*"; }

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

# The version a configured build folder was made with.
project_version() { sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$1/CMakeCache.txt"; }

# How long to wait for another apt, in seconds.
lock_seconds=${KVARTOL_APT_LOCK_SECONDS:-600}

# "PID (NAME)" of a process that holds a lock on file $1; nothing while it is free. Read from the
# kernel's list of locks, which needs no tool that a fresh system may lack.
lock_holder() {
  local inode
  inode=$(stat -c %i "$1" 2>/dev/null) || return 0
  awk -v inode="$inode" '{
      for (i = 2; i <= NF; i++)
        if ($i ~ /^[0-9a-f]+:[0-9a-f]+:[0-9]+$/ && $i ~ (":" inode "$")) { print $(i - 1); exit }
    }' /proc/locks | while read -r pid; do echo "$pid ($(cat "/proc/$pid/comm" 2>/dev/null || echo gone))"; done
}

# apt-get takes these without waiting (the option below covers only dpkg's own lock).
wait_for_lock() {
  local file=$1 deadline=$((SECONDS + lock_seconds)) holder told=no
  while holder=$(lock_holder "$file") && [ -n "$holder" ]; do
    if ((SECONDS >= deadline)); then
      echo "Another package manager, process $holder, still holds $file after" \
        "$lock_seconds seconds; run this again once it is done." >&2
      exit 1
    fi
    [ "$told" = yes ] || { echo "Waiting for process $holder to release $file..."; told=yes; }
    sleep 2
  done
}

apt_waiting() {
  local lists archives
  eval "$(apt-config shell lists Dir::State::lists/d archives Dir::Cache::archives/d)"
  export DEBIAN_FRONTEND=noninteractive
  case $1 in
    update) wait_for_lock "${lists}lock" ;;
    *) wait_for_lock "${archives}lock" ;;
  esac
  $SUDO apt-get "$@" -o DPkg::Lock::Timeout="$lock_seconds" ||
    { echo "apt-get $1 failed (see above)" >&2; return 1; }
}
