#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A pupil takes the bundled sample test in the Windows program under Wine, by keyboard and mouse
# from outside: the system's open dialog (Wine's own), every question, the results window and
# its exit button, status 0. The program runs on a virtual X display of its own, in a Wine
# prefix of its own, from a folder that is not the test's; the test folder is a read-only copy
# that must come out unchanged, and the prefix's registry and user folders must come out as
# they went in.
#
# Usage: wine_pupil_takes_sample_test.sh [--folder NAME] [--installer] PROGRAM SAMPLE_FOLDER
#   PROGRAM      KVARTOL.exe of a build (its DLLs on WINEPATH), or with --installer the
#                installer, which installs silently into the prefix's Program Files; each
#                Start-menu entry must start its program, the installed KVARTOL.exe takes the
#                test, and after the uninstaller the prefix must be as before the install
#   --folder     the test's copy sits in a folder of that name ("Тести з історії", say)
# E2E_KEEP_SCRATCH=1 keeps the scratch folder (screenshots, logs, prefix) for a look afterwards.
source "$(dirname "$0")/x_session.sh"

folder=test installer=no also=
while [ $# -gt 2 ]; do
  case $1 in
    --folder) folder=$2; shift 2 ;;
    --installer) installer=yes; shift ;;
    *) fail "unknown option $1" ;;
  esac
done
[ $# -eq 2 ] || fail "usage: $0 [--folder NAME] [--installer] PROGRAM SAMPLE_FOLDER"
given=$(realpath "$1")
sample=$(realpath "$2")

start_display -screen 0 1280x1024x24

# --- Wine: a prefix of this run's own --------------------------------------------------------

export WINEPREFIX=$scratch/wine WINEDEBUG=-all WINEARCH=win64
# Wine's Direct3D, which Qt asks about the graphics adapter, runs on the host's Mesa; its shader
# cache would land in the host's cache folder, no place of the Windows program's.
export MESA_SHADER_CACHE_DISABLE=true
# No prompts to install Mono or Gecko, and no menu entries written into the host's home.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# Wine's own work on a prefix (making it, the services it starts) runs alongside the programs;
# a server started without -p ends once the prefix is idle, with the registry written out.
wine_settle() {
  wine cmd /c exit </dev/null >>"$scratch/wine.log" 2>&1 || fail "Wine does not start in $WINEPREFIX"
  wineserver -w
}
# For the run, a server of its own that waits for nobody to end it; it keeps the registry in
# memory until then.
wine_up() { wineserver -p </dev/null >/dev/null 2>&1; }
wine_down() { wineserver -k >/dev/null 2>&1 || true; wineserver -w >/dev/null 2>&1 || true; }
end_own_processes() { wine_down; }
# Every Wine command here but the program's own run ends within a limit: a prefix is made in
# under a minute even on a loaded machine.
wine() { limited 150 wine "$@"; }
wineserver() { limited 60 wineserver "$@"; }
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# The path's letters beyond ASCII on spare keys of the keymap's one group, before Wine starts
# and reads the keymap: xdotool then types each with one key press. With the letters in a second
# group xdotool switches groups around each key, and Wine takes the group in force when it gets
# to the key, not the one it was pressed in: on a loaded machine some came through as Latin.
limited "$tool_seconds" /usr/bin/python3 "$e2e_dir/spare_keys.py" "$(windows_path "$scratch/$folder")\\$(ls "$sample")" ||
  fail "could not put the path's letters on the keyboard"

step "making the Wine prefix"
mkdir "$WINEPREFIX"
wine_settle
# Once the prefix is made, without Wine's USB and HID bus drivers, which the program does not
# use: each start of Wine's services loads them in a driver host that may start their root
# devices before its own PnP manager exists, and on a loaded machine that host now and then
# crashes (a read at 0x8 in ntoskrnl's IoCreateDevice); Wine's debugger then writes its keys
# into the registry under comparison. Making the prefix still loads them: without them it
# leaves part of the user's registry (the theme's colours and sizes) for the run to write.
WINEDLLOVERRIDES+=";winebus.sys,wineusb.sys=d"

# The registry as files, without the times Wine stamps on every key it touches, and without the
# display adapter and monitor, which Wine registers anew each time a desktop starts on X.
prefix_state() {
  local hive
  for hive in system.reg user.reg userdef.reg; do
    echo "### $hive"
    sed -E -e '/^#time=/d' -e 's/^(\[.*\]) [0-9]+$/\1/' "$WINEPREFIX/$hive" | awk '
      /^\[/ { skip = /^\[System\\\\CurrentControlSet\\\\(Control\\\\Class|Enum)\\\\/ }
      !skip'
  done
  echo "### drive_c"
  (cd "$WINEPREFIX/drive_c" && find . -path ./windows -prune -o -printf '%y %s %p\n' | LC_ALL=C sort)
}
# Waits, for at most $1 seconds, until every program in the prefix has ended.
wine_idle() { timeout "$1" wineserver -w || fail "Wine's programs did not end within $1 seconds"; }
# Starts a Start-menu entry as the shell does, and waits for a window of the program it names,
# titled as $3; then ends that program.
start_entry() {
  local entry="$smprograms/$1.lnk" exe=$2 title=$3 window pid
  [ -f "$entry" ] || fail "the installer made no Start-menu entry \"$1\""
  step "starting the Start-menu entry \"$1\""
  timeout 60 wine start /unix "$entry" >>"$scratch/wine.log" 2>&1 || fail "the entry \"$1\" does not start (status $?)"
  entry_window() { xdotool search --all --onlyvisible --name "$title" 2>/dev/null | head -n 1; }
  entry_shown() { [ -n "$(entry_window)" ]; }
  within 60 entry_shown || fail "the entry \"$1\" showed no window \"$title\""
  window=$(entry_window)
  pid=$(xdotool getwindowpid "$window") || fail "the window of the entry \"$1\" names no process"
  tr '\0' '\n' <"/proc/$pid/cmdline" | grep -qiF "\\$exe" || fail "the entry \"$1\" started $(tr '\0' ' ' <"/proc/$pid/cmdline")"
  kill "$pid"
  within 30 ended "$pid" || fail "$exe did not end"
  wine_idle 60
}

target='C:\Program Files\KVARTOL' installed="$WINEPREFIX/drive_c/Program Files/KVARTOL"
smprograms="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
# A restart of the prefix, as of Windows: what was left to do at the next start is done.
wine_restart() {
  timeout 120 wineboot -r >>"$scratch/wine.log" 2>&1 || fail "wineboot could not restart the prefix"
  wine_idle 120
}

if [ "$installer" = yes ]; then
  # Compared with the prefix after the uninstall and a restart; restarted too, so that what a
  # restart changes in Wine's own keys is on both sides.
  wine_restart
  prefix_state >"$scratch/prefix-before-install"
  step "installing silently where a school's installation goes"
  timeout 300 wine "$given" /S >>"$scratch/wine.log" 2>&1 || fail "the installer failed (status $?)"
  wine_idle 120
  # An update: the installer finds the installation, uninstalls it first and installs anew.
  step "installing again over the installation"
  timeout 300 wine "$given" /S >>"$scratch/wine.log" 2>&1 || fail "the installer failed over an installation (status $?)"
  wine_idle 120
  for file in KVARTOL.exe kvartol-check.exe kvartol-teacher.exe Qt6Core.dll plugins/platforms/qwindows.dll \
    libstdc++-6.dll translations/qtbase_uk.qm fonts/LiberationSans-Regular.ttf \
    samples/heohrafiia/heohrafiia.tst TEACHERS.md Uninstall.exe \
    licences/{README.txt,GPL-3.0.txt,LGPL-3.0.txt,GPL-2.0.txt} \
    licences/{qt6-base,gcc-mingw-w64,mingw-w64,fonts-liberation}.copyright.txt; do
    [ -f "$installed/$file" ] || fail "the installer did not install $file"
  done
  # The notice names each part's copyright file and the source version it was built from.
  for notice in "$installed"/licences/*.copyright.txt; do
    grep -qF "${notice##*/}" "$installed/licences/README.txt" || fail "licences/README.txt does not name ${notice##*/}"
  done
  ! grep '@[A-Za-z_]*@' "$installed/licences/README.txt" || fail "licences/README.txt has an unfilled name"
  start_entry KVARTOL KVARTOL.exe '^Завантаження теми тесту$'
  # Qt adds the program's display name to its titles on Windows.
  start_entry "KVARTOL для вчителя" kvartol-teacher.exe '^Новий тест — KVARTOL: редактор тестів( - KVARTOL для вчителя)?$'
  wine "$installed/kvartol-check.exe" "$target\\samples\\heohrafiia" >"$scratch/check.log" 2>&1 ||
    fail "the installed kvartol-check rejects the installed sample (status $?)"
  wineserver -w
  exe=$installed/KVARTOL.exe
else
  exe=$given
fi
# start_program runs what it is given in the start folder, without arguments.
program=$scratch/kvartol
printf '#!/bin/sh\nexec wine %q\n' "$exe" >"$program"
chmod +x "$program"

# --- The test, and what the prefix holds before the run --------------------------------------

copy=$scratch/$folder
copy_sample "$sample"
dialog_path=$(windows_path "$title_file")

wine_settle
prefix_state >"$scratch/prefix-before"
wine_up

# --- The run ---------------------------------------------------------------------------------

start_program

take_whole_test

# A crash in the prefix, of the program or of Wine's own processes it started, is named as
# such, not left to be found as the debugger's keys in the registry.
crashes=$(grep -h 'wine: Unhandled' "$scratch/program.log" || true)
[ -z "$crashes" ] || fail "a process under Wine crashed during the run: $crashes"

# --- Nothing written -------------------------------------------------------------------------

check_nothing_written
step "comparing the registry and the user folders with the ones before the run"
wine_down
prefix_state >"$scratch/prefix-after"
diff -u "$scratch/prefix-before" "$scratch/prefix-after" >"$scratch/prefix.diff" ||
  { cat "$scratch/prefix.diff" >&2; fail "the run changed the registry or the user folders"; }

if [ "$installer" = yes ]; then
  step "uninstalling silently, as from the list of installed programs"
  uninstall=$(timeout 60 wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\KVARTOL' /v QuietUninstallString 2>>"$scratch/wine.log" |
    tr -d '\r' | sed -n 's/^ *QuietUninstallString *REG_SZ *//p')
  [[ $uninstall =~ ^\"([^\"]+)\"\ (.+)$ ]] || fail "the installer registered no quiet uninstall command: '$uninstall'"
  # The uninstaller runs a copy of itself from the temporary folder, which Windows deletes at the
  # next start: wineboot's restart does what that start does.
  # shellcheck disable=SC2086 # the registered arguments, word by word
  timeout 300 wine "${BASH_REMATCH[1]}" ${BASH_REMATCH[2]} >>"$scratch/wine.log" 2>&1 || fail "the uninstaller failed (status $?)"
  wine_idle 300
  wine_restart
  # The restart deletes the uninstaller's temporary copy, but its folder stays behind, empty.
  prefix_state | grep -Ev '^d [0-9]+ \./users/[^/]+/Temp/~nsu[0-9A-Za-z]*\.tmp$' >"$scratch/prefix-after-uninstall"
  diff -u "$scratch/prefix-before-install" "$scratch/prefix-after-uninstall" >"$scratch/uninstall.diff" ||
    { cat "$scratch/uninstall.diff" >&2; fail "the uninstaller left the registry or Program Files otherwise than before the install"; }
  also="; both Start-menu entries started their programs; the uninstall left the prefix as before the install"
fi
echo "PASS: $question_count questions, $greens right, exit status 0, test folder, registry and user folders unchanged$also"
