#!/usr/bin/env bash
# A pupil takes the bundled sample test in the Windows program under Wine, by keyboard and mouse
# from outside: the system's open dialog (Wine's own), every question, the results window and
# its exit button, status 0. The program runs on a virtual X display of its own, in a Wine
# prefix of its own, from a folder that is not the test's; the test folder is a read-only copy
# that must come out unchanged, and the prefix's registry and user folders must come out as
# they went in.
#
# Usage: wine_pupil_takes_sample_test.sh [--folder NAME] [--installer] PROGRAM SAMPLE_FOLDER
#   PROGRAM      KVARTOL.exe of a build (its DLLs on WINEPATH), or with --installer the
#                installer, which installs silently into the prefix; the installed KVARTOL.exe
#                takes the test, and the uninstaller takes it all away again
#   --folder     the test's copy sits in a folder of that name ("Тести з історії", say)
# E2E_KEEP_SCRATCH=1 keeps the scratch folder (screenshots, logs, prefix) for a look afterwards.
source "$(dirname "$0")/x_session.sh"

folder=test installer=no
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

target='C:\KVARTOL' installed=$WINEPREFIX/drive_c/KVARTOL
if [ "$installer" = yes ]; then
  step "installing silently"
  wine "$given" /S "/D=$target" >>"$scratch/wine.log" 2>&1 || fail "the installer failed (status $?)"
  for file in KVARTOL.exe kvartol-check.exe Qt6Core.dll plugins/platforms/qwindows.dll \
    libstdc++-6.dll translations/qtbase_uk.qm fonts/LiberationSans-Regular.ttf \
    samples/heohrafiia/heohrafiia.tst TEACHERS.md Uninstall.exe; do
    [ -f "$installed/$file" ] || fail "the installer did not install $file"
  done
  find "$WINEPREFIX/drive_c" -iname 'KVARTOL.lnk' | grep -q . || fail "the installer made no Start-menu entry"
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
wine_settle
prefix_state >"$scratch/prefix-before"
wine_up

# --- The run ---------------------------------------------------------------------------------

start_program

take_whole_test

# --- Nothing written -------------------------------------------------------------------------

check_nothing_written
step "comparing the registry and the user folders with the ones before the run"
wine_down
prefix_state >"$scratch/prefix-after"
diff -u "$scratch/prefix-before" "$scratch/prefix-after" >"$scratch/prefix.diff" ||
  { cat "$scratch/prefix.diff" >&2; fail "the run changed the registry or the user folders"; }

if [ "$installer" = yes ]; then
  step "uninstalling silently"
  # Run in place (_?=), so that the uninstaller is done when it returns.
  wine "$installed/Uninstall.exe" /S "_?=$target" >>"$scratch/wine.log" 2>&1 ||
    fail "the uninstaller failed (status $?)"
  [ ! -e "$installed/KVARTOL.exe" ] || fail "the uninstaller left KVARTOL.exe"
fi
echo "PASS: $question_count questions, $greens right, exit status 0, test folder, registry and user folders unchanged"
