# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Shared by the end-to-end runs, sourced (never run): a scratch folder with a user of its own, a
# virtual X display (optionally with openbox managing it), the real program started on it, and
# helpers that find its windows, read their geometry and compare their pixels.
# E2E_KEEP_SCRATCH=1 keeps the scratch folder (screenshots, logs) for a look afterwards.
set -euo pipefail

scratch=$(mktemp -d "${TMPDIR:-/tmp}/kvartol-e2e.XXXXXX")
shots=$scratch/shots
copy=$scratch/test
elsewhere=$scratch/elsewhere
mkdir -p "$shots" "$elsewhere" "$scratch/home" "$scratch/config" "$scratch/cache"
mkdir -m 700 "$scratch/runtime"

pids=() # processes this script started and has not yet reaped

# --- Time limits ---------------------------------------------------------------------------
# Nothing may hold a run until ctest's own limit, which says nothing of the cause: every X client
# and tool called here ends within tool_seconds, the services started in the background within
# service_seconds (past any run: they are ended when it is), each killed 5 seconds after a
# limit's end if it does not stop.
tool_seconds=${E2E_TOOL_SECONDS:-30}
service_seconds=${E2E_SERVICE_SECONDS:-600}
limited() {
  local seconds=$1
  shift
  timeout -k 5 "$seconds" "$@"
}
# A command, not a function: started in the background, $! must be the limit's own process,
# which passes a signal on to the service.
as_service=(timeout -k 5 "$service_seconds")
for tool in xdotool wmctrl xdpyinfo setxkbmap convert compare dbus-send; do
  eval "$tool() { limited \"\$tool_seconds\" $tool \"\$@\"; }"
done

# xwininfo, xprop and import pick a window by a click when given none, and import does so too
# when its window is gone: the click never comes, and import's pointer grab keeps xdotool's
# clicks from every window. So they run only on a window id checked just before.
is_window_id() { [[ $1 =~ ^(0x[0-9a-fA-F]+|[1-9][0-9]*)$ && ! $1 =~ ^0x0+$ ]]; }
window_exists() { is_window_id "$1" && xwininfo -id "$1" >/dev/null 2>&1; }
xwininfo() {
  [ "$1" = -root ] || { [ "$1" = -id ] && is_window_id "$2"; } || { echo "xwininfo: no window id in: $*" >&2; return 1; }
  limited "$tool_seconds" xwininfo "$@"
}
xprop() {
  [ "$1" = -root ] || { [ "$1" = -id ] && window_exists "$2"; } || { echo "xprop: no such window: ${2:-none}" >&2; return 1; }
  limited "$tool_seconds" xprop "$@"
}

forget() {
  local kept=() pid
  for pid in "${pids[@]}"; do [ "$pid" = "$1" ] || kept+=("$pid"); done
  pids=("${kept[@]}")
}

running() {
  local state
  state=$(ps -o stat= -p "$1") && [[ $state != Z* ]]
}
ended() { ! running "$1"; }

# Processes of this run's whose HOME matches the pattern $1 and whose name starts with $2.
processes_at_home() {
  local dir pid
  for dir in /proc/[0-9]*; do
    pid=${dir#/proc/}
    [[ $(cat "$dir/comm" 2>/dev/null) == ${2:-}* ]] || continue
    { tr '\0' '\n' <"$dir/environ"; } 2>/dev/null | grep -qx "HOME=$1" || continue
    running "$pid" && echo "$pid"
  done
  return 0
}
# Bus daemons that something of this run auto-launched: they inherit the program's HOME and
# outlive it, detached from us.
bus_strays() { processes_at_home "$scratch/home" dbus; }

cleanup() {
  local status=$? i pid
  # A script that starts processes of its own kinds ends them here.
  if declare -F end_own_processes >/dev/null; then end_own_processes; fi
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    # One that does not end when asked is killed, with what a time limit of it runs.
    within 10 ended "${pids[i]}" || kill -KILL -- "-${pids[i]}" "${pids[i]}" 2>/dev/null || true
    wait "${pids[i]}" 2>/dev/null || true
  done
  for pid in $(bus_strays); do kill "$pid" 2>/dev/null || true; done
  # What a window manager's bus started for it (xfconfd, kglobalaccel) is detached from us too.
  for pid in $(processes_at_home "$scratch/wm-[^/]*/home"); do kill "$pid" 2>/dev/null || true; done
  if [ -n "${E2E_KEEP_SCRATCH:-}" ]; then
    echo "scratch folder kept: $scratch"
  else
    chmod -R u+w "$scratch"
    rm -rf "$scratch"
  fi
  exit "$status"
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP

fail() {
  echo "FAIL: $*" >&2
  local log
  for log in "$scratch"/*.log; do
    [ -s "$log" ] && { echo "--- ${log##*/}" >&2; tail -n 40 "$log" >&2; }
  done
  exit 1
}

step() { echo "== $*"; }

# Runs the command until it succeeds, for at most $1 seconds.
within() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

# Succeeds if the command keeps succeeding for $1 seconds: for what must not happen after an
# input, which Qt handles within milliseconds.
stays() {
  local deadline=$(($(date +%s%N) + $1 * 1000000000))
  shift
  while (($(date +%s%N) < deadline)); do
    "$@" || return 1
    sleep 0.1
  done
}

has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }

# --- The display ---------------------------------------------------------------------------

# Starts Xvfb with the given screen options; -displayfd lets the server pick a free display, so
# several tests may run at once.
start_display() {
  "${as_service[@]}" Xvfb -displayfd 3 "$@" -nolisten tcp -noreset 3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
  pids+=("$!")
  within 30 grep -q '^[0-9]' "$scratch/display" || fail "Xvfb gave no display number"
  DISPLAY=":$(head -n 1 "$scratch/display")"
  export DISPLAY
  unset WAYLAND_DISPLAY
  # No session bus: the program must not start one of its own.
  unset DBUS_SESSION_BUS_ADDRESS
  export QT_QPA_PLATFORM=xcb HOME=$scratch/home XDG_CONFIG_HOME=$scratch/config \
    XDG_CACHE_HOME=$scratch/cache XDG_RUNTIME_DIR=$scratch/runtime
  within 10 xdotool getmouselocation >/dev/null 2>&1 || fail "display $DISPLAY does not answer"
  read -r screen_width screen_height < <(xwininfo -root | awk '/^  Width:/ { w = $2 } /^  Height:/ { h = $2 } END { print w, h }')
  # Keep the pointer off the windows while they are captured.
  xdotool mousemove $((screen_width - 1)) $((screen_height - 1))
}

window_manager=
# Those the runs know; window_manager_command and the files beside this script set each up.
window_managers=(openbox kwin_x11 xfwm4 fluxbox icewm marco metacity mutter muffin)

# The window manager $1 in $2 (its folders made): the command in wm_command, what it needs in
# its environment added to wm_env, and wm_bus=yes for those that talk over a session bus.
window_manager_command() {
  local name=$1 wm=$2 xfconf=$2/config/xfce4/xfconf/xfce-perchannel-xml
  wm_bus=no
  case $name in
  openbox) wm_command=(openbox --sm-disable --config-file "$e2e_dir/openbox-rc.xml") ;;
  kwin_x11)
    cp "$e2e_dir/kwinrc" "$wm/config/kwinrc"
    wm_env+=(KWIN_COMPOSE=N)
    wm_bus=yes # its global shortcuts and settings come over it
    wm_command=(kwin_x11 --replace)
    ;;
  xfwm4)
    mkdir -p "$xfconf"
    cp "$e2e_dir/xfwm4-keyboard-shortcuts.xml" "$xfconf/xfce4-keyboard-shortcuts.xml"
    wm_bus=yes # xfconfd hands it its settings over the bus
    wm_command=(xfwm4 --compositor=off --sm-client-disable --replace)
    ;;
  fluxbox)
    mkdir -p "$wm/home/.fluxbox"
    cp "$e2e_dir/fluxbox-init" "$wm/home/.fluxbox/init"
    cp "$e2e_dir/fluxbox-keys" "$wm/home/.fluxbox/keys"
    wm_command=(fluxbox -rc "$wm/home/.fluxbox/init")
    ;;
  icewm)
    mkdir -p "$wm/icewm"
    cp "$e2e_dir/icewm-preferences" "$wm/icewm/preferences"
    wm_env+=(ICEWM_PRIVCFG="$wm/icewm")
    wm_command=(icewm --replace)
    ;;
  # These read their settings through GSettings: the schemas' defaults, kept in memory.
  marco) wm_command=(marco --replace --sm-disable --no-composite) ;;
  metacity) wm_command=(metacity --replace --sm-disable --compositor=none) ;;
  mutter | muffin)
    wm_bus=yes
    wm_command=("$name" --x11 --replace --sm-disable)
    ;;
  *) fail "no such window manager known here: $name" ;;
  esac
}

# Window manager $1 with the test's own configuration, a home of its own so that what it keeps
# (logs, settings) is not taken for the program's, and a private session bus where it needs
# one: the program's environment keeps none. Ready when it names its check window on the root.
start_window_manager() {
  local name=$1 wm=$scratch/wm-$1
  mkdir -p "$wm/home" "$wm/config" "$wm/cache" "$wm/data" "$wm/dirs"
  mkdir -m 700 "$wm/runtime"
  wm_env=(HOME="$wm/home" XDG_CONFIG_HOME="$wm/config" XDG_CACHE_HOME="$wm/cache" XDG_DATA_HOME="$wm/data"
    XDG_CONFIG_DIRS="$wm/dirs" XDG_RUNTIME_DIR="$wm/runtime" GSETTINGS_BACKEND=memory)
  window_manager_command "$name" "$wm"
  if [ "$wm_bus" = yes ]; then
    "${as_service[@]}" env "${wm_env[@]}" dbus-daemon --session --nofork --print-address=3 \
      3>"$wm/bus" >"$scratch/$name-bus.log" 2>&1 &
    pids+=("$!")
    within 10 grep -q . "$wm/bus" || fail "the session bus for $name did not start"
    wm_env+=(DBUS_SESSION_BUS_ADDRESS="$(head -n 1 "$wm/bus")")
  fi
  "${as_service[@]}" env "${wm_env[@]}" "${wm_command[@]}" >"$scratch/$name.log" 2>&1 &
  pids+=("$!")
  window_manager=$name
  wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
  within 30 wm_ready || fail "$name did not take over the display"
}
e2e_dir=$(dirname "$(realpath "${BASH_SOURCE[0]}")")

# --- Windows -------------------------------------------------------------------------------

# The first mapped window of process $1 whose name matches the regex $2, within $3 seconds.
window_of() {
  local deadline=$((SECONDS + $3)) id
  until id=$(xdotool search --all --onlyvisible --pid "$1" --name "$2" 2>/dev/null | head -n 1) && [ -n "$id" ]; do
    ((SECONDS < deadline)) && running "$1" || return 1
    sleep 0.1
  done
  echo "$id"
}

mapped() { [ "$1" = root ] || xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

# "left top width height" of a window's client area on the screen.
geometry_of() {
  xwininfo -id "$1" | awk '/Absolute upper-left X:/ { x = $NF } /Absolute upper-left Y:/ { y = $NF }
    /^  Width:/ { w = $2 } /^  Height:/ { h = $2 } END { print x, y, w, h }'
}

# "left right top bottom" of the frame the window manager put around window $1; 0 0 0 0 without.
frame_extents_of() {
  local extents
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.* = //p' | tr -d ,)
  echo "${extents:-0 0 0 0}"
}

has_frame_extents() { xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -q ' = '; }

# "left top width height" of window $1 with its frame.
frame_geometry_of() {
  local x y w h l r t b
  read -r x y w h < <(geometry_of "$1")
  read -r l r t b < <(frame_extents_of "$1")
  echo $((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))
}

# Window $1 ("root": the whole screen) into image $2; fails unless the window is on screen.
shoot() {
  mapped "$1" || { echo "shoot: window ${1:-none} is not on screen" >&2; return 1; }
  limited 15 import -silent -window "$1" "$2"
}

# The colour "#RRGGBB" of pixel ($2, $3) of image $1.
pixel() { convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | sed -n 2p | grep -o '#[0-9A-F]\{6\}'; }

same_image() { compare -metric AE "$1" "$2" null: 2>/dev/null; }
colour_pixels() { convert "$1" -depth 8 txt:- | grep -c "$2" || true; }

# The main window's controls (left, top, width, height), measured from its control area, which
# has a 10-pixel band around it and the menu bar above: its top is 507 pixels above the
# window's bottom edge.
declare -A control=(
  [Panel1]="0 0 769 33" [Label2]="0 48 145 24" [Panel7]="144 40 57 33" [Panel3]="240 40 273 33"
  [Label3]="544 48 164 24" [Panel8]="712 40 57 33" [Panel2]="0 80 769 65" [Memo1]="0 80 761 57"
  [Label1]="8 152 753 25" [StaticText1]="8 184 18 31" [StaticText2]="8 232 18 31"
  [StaticText3]="8 280 18 31" [StaticText4]="8 328 18 31" [Label4]="8 376 14 27"
  [Button1]="32 184 697 41" [Button2]="32 232 697 41" [Button3]="32 280 697 41"
  [Button4]="32 328 697 41" [Button6]="32 376 697 41" [Gauge1]="736 184 17 233"
  [Gauge2]="752 184 17 233" [ProgressBar1]="8 424 753 17" [Button5]="0 456 641 41"
  [BitBtn1]="656 456 113 41"
)
area_top() { echo $(($1 - 507)); }

# "left top width height" of control $2 in a main-window image of height $1.
control_box() {
  local left top width height
  read -r left top width height <<<"${control[$2]}"
  echo $((10 + left)) $(($(area_top "$1") + top)) "$width" "$height"
}

# Crops control $3 out of main-window screenshot $1 (window height $2) into $4.
crop_control() {
  local left top width height
  read -r left top width height < <(control_box "$2" "$3")
  convert "$1" -crop "${width}x${height}+$left+$top" +repage "$4"
}

# Clicks the middle of control $2 of main window $1.
click_control() {
  local wx wy wh left top width height
  read -r wx wy _ wh < <(geometry_of "$1")
  read -r left top width height < <(control_box "$wh" "$2")
  xdotool mousemove --sync $((wx + left + width / 2)) $((wy + top + height / 2)) click 1
}

# Panel3's colour away from its centred caption: grey before an answer, then the verdict's.
verdict_colour() {
  local left top height
  read -r left top _ height < <(control_box "$main_height" Panel3)
  shoot "$main" "$scratch/now.png"
  pixel "$scratch/now.png" $((left + 6)) $((top + height / 2))
}
verdict_is() {
  verdict=$(verdict_colour)
  [[ $verdict =~ ^($1)$ ]]
}

# Question $1 by mouse: Start/Next, then answer button $2; leaves the verdict's colour in verdict.
answer_by_mouse() {
  click_control "$main" Button5
  within 15 verdict_is '#D4D0C8' || fail "question $1: Start/Next did not clear the verdict"
  click_control "$main" "$2"
  within 15 verdict_is '#008000|#FF0000' || fail "question $1: the answer got no verdict"
}

# Waits for the results window with its mark; sets results and results_x, _y, _width, _height.
await_results() {
  results=$(window_of "$program_pid" '^ВАШІ РЕЗУЛЬТАТИ$' 30) || fail "the results window did not appear"
  read -r results_x results_y results_width results_height < <(geometry_of "$results")
  if [ "$results_width" -ne 296 ] || [ "$results_height" -ne 328 ]; then
    fail "results window is ${results_width}x$results_height, expected 296x328"
  fi
  within 20 mark_shown || fail "the results window shows no mark"
}
# Clicks the results window's exit button, BitBtn1 at 8, 280, 281 x 41 in its client area.
click_results_exit() {
  local x y
  read -r x y _ < <(geometry_of "$results")
  xdotool mousemove --sync $((x + 8 + 140)) $((y + 280 + 20)) click 1
}
# The mark panel (Panel1 at 8, 24, 265 x 97 in GroupBox1 at 8, 0) shows the mark in red digits.
mark_shown() {
  shoot "$results" "$shots/5-results.png"
  convert "$shots/5-results.png" -crop 265x97+16+24 +repage "$scratch/mark.png"
  [ "$(colour_pixels "$scratch/mark.png" '#FF0000')" -gt 100 ]
}

# --- Checks --------------------------------------------------------------------------------

failures=()
# Runs a check, reports it and goes on; the run fails at the end if one did not hold. Leaves
# "held" or "failed" in checked.
check() {
  local what=$1
  shift
  if "$@"; then
    echo "pass: $what"
    checked=held
  else
    echo "FAIL: $what" >&2
    failures+=("$what")
    checked=failed
  fi
}
# A check that cannot be carried out here, and why: reported, neither held nor failed.
not_applicable() { echo "n/a: $1 ($2)"; }
finish() {
  ((${#failures[@]} == 0)) || fail "${#failures[@]} checks did not hold:$(printf '\n  %s' "${failures[@]}")"
  echo "PASS: $*"
}

# --- Frames, actions and the window manager's view -----------------------------------------

desktop_area() { echo 0 0 "$screen_width" "$screen_height"; }

# Window $2 with its frame stands centred on the area $3 ("left top width height").
centred_on() {
  local left top width height fx fy fw fh
  read -r left top width height <<<"$3"
  read -r fx fy fw fh < <(frame_geometry_of "$2")
  expected_x=$((left + (width - fw > 0 ? (width - fw) / 2 : 0)))
  expected_y=$((top + (height - fh > 0 ? (height - fh) / 2 : 0)))
  [ "$fx" -eq "$expected_x" ] && [ "$fy" -eq "$expected_y" ]
}
# The same, waiting a moment for a move once the frame is known, and saying what it found. A
# window manager may frame a window a moment after it is mapped: until then it stands as if
# centred without a frame.
frame_centred() {
  local status=0 fx fy fw fh
  within 5 has_frame_extents "$2" || echo "  $1: the window manager set no _NET_FRAME_EXTENTS"
  within 5 centred_on "$@" || status=1
  read -r fx fy fw fh < <(frame_geometry_of "$2")
  echo "  $1: frame ${fw}x$fh at $fx,$fy (extents left, right, top, bottom: $(frame_extents_of "$2")," \
    "client $(geometry_of "$2")); centred on $3 it stands at $expected_x,$expected_y"
  return $status
}

# The title-bar actions the window manager allows window $1, without their prefix.
allowed_actions_of() {
  xprop -id "$1" _NET_WM_ALLOWED_ACTIONS | sed -n 's/.* = //p' | sed 's/_NET_WM_ACTION_//g; s/,//g'
}

active_window() { printf '%d\n' "$(xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*# //p' | cut -d, -f1)"; }
is_active() { [ "$(active_window)" = "$1" ]; }
stacking() { xprop -root _NET_CLIENT_LIST_STACKING | sed -n 's/.*# //p'; }
# Window $1 lies above window $2 in the window manager's stacking order.
above() {
  local order
  order=$(stacking | tr -d ' ' | tr , '\n' | xargs -I{} printf '%d\n' {})
  [ "$(grep -n -x "$1" <<<"$order" | cut -d: -f1)" -gt "$(grep -n -x "$2" <<<"$order" | cut -d: -f1)" ]
}

# Shows the About window through the menu "Про програму" > "Автор"; sets about.
open_about() {
  local wx wy
  read -r wx wy _ < <(geometry_of "$main")
  # "Про програму" is the second title in the menu bar.
  xdotool mousemove --sync $((wx + 80)) $((wy + 8)) click 1
  sleep 0.3 # the menu opens on the click; its keys come after
  xdotool key Down Return
  about=$(window_of "$program_pid" '^Про автора тесту$' 10) || fail "the About window did not appear"
}


# --- The test and the program --------------------------------------------------------------

# A read-only copy of the sample test in $copy; sets title_file.
copy_sample() {
  cp -r "$1" "$copy"
  lock_copy
}
lock_copy() {
  local title_files=("$copy"/*.tst)
  if [ ${#title_files[@]} -ne 1 ] || [ ! -f "${title_files[0]}" ]; then
    fail "the sample needs exactly one .tst file"
  fi
  title_file=${title_files[0]}
  question_count=$(grep -c '' "$copy/vop.txt")
  chmod a-w "$copy"/* "$copy"
  folder_state "$copy" >"$scratch/before"
}
folder_state() {
  (cd "$1" && find . -printf '%y %m %s %T@ %p\n' | LC_ALL=C sort && find . -type f -exec sha256sum {} + | LC_ALL=C sort -k 2)
}

# Starts the program in a directory that is not the test's and opens the test's title file in
# its open dialog, typed as dialog_path when set (the program's own name for it: a Windows path
# under Wine); sets program_pid, main, main_width and main_height.
start_program() {
  step "starting KVARTOL in $elsewhere"
  (cd "$elsewhere" && exec "$program") >"$scratch/program.log" 2>&1 &
  program_pid=$!
  pids+=("$program_pid")

  local dialog
  dialog=$(window_of "$program_pid" '^Завантаження теми тесту$' 60) || fail "the open dialog did not appear"
  sleep 0.5 # let it paint before the screenshot
  shoot "$dialog" "$shots/1-open-dialog.png"
  # Without a window manager nobody hands out the keyboard focus; openbox gives it to new windows.
  [ -n "$window_manager" ] || xdotool windowfocus "$dialog"
  within 10 has_focus "$dialog" || fail "the open dialog did not take the focus"
  xdotool type --delay 20 "${dialog_path:-$title_file}"
  sleep 0.3
  # The whole screen: the name completer's list is a window of its own.
  shoot root "$shots/1-path-typed.png"
  xdotool key Return

  # Wine's dialog can drop a Return that comes while it still lists the folder on a loaded
  # machine (about once in a hundred runs): it then stays, the name still typed. A pupil presses
  # Return again, and so does this, once; the program's part is the same either way.
  if ! main=$(window_of "$program_pid" '^KVARTOL$' 30); then
    { [ -n "${dialog_path:-}" ] && window_exists "$dialog" && mapped "$dialog"; } ||
      fail "the main window did not appear"
    echo "the open dialog is still there 30 s after Return: pressing it once more"
    shoot root "$shots/1-return-dropped.png"
    xdotool windowfocus "$dialog"
    within 10 has_focus "$dialog" || fail "the open dialog did not take the focus again"
    xdotool key Return
    main=$(window_of "$program_pid" '^KVARTOL$' 30) || fail "the main window did not appear"
  fi
  read -r _ _ main_width main_height < <(geometry_of "$main")
  if [ "$main_width" -ne 789 ] || [ "$main_height" -le 517 ]; then
    fail "main window is ${main_width}x$main_height, expected 789 wide and 517 plus a menu bar high"
  fi
}

# Waits for the program to end; fails unless its status is 0.
expect_exit_0() {
  within "$1" ended "$program_pid" || fail "KVARTOL did not end $2"
  local status=0
  wait "$program_pid" || status=$?
  forget "$program_pid"
  [ "$status" -eq 0 ] || fail "KVARTOL ended $2 with status $status"
}

# Every question answered by mouse with choice 3 (Button3), the green verdicts counted against
# the key, then out by the results window's exit button, status 0. $1, when given, runs after
# the first answer.
take_whole_test() {
  local after_first=${1:-} answer_number=3 right_keys q
  right_keys=$(tr -d '\r' <"$copy/kod.txt" | grep -c "^$answer_number\$" || true)
  step "answering $question_count questions"
  greens=0
  for ((q = 1; q <= question_count; q++)); do
    answer_by_mouse "$q" Button$answer_number
    [ "$verdict" = "#008000" ] && greens=$((greens + 1))
    if [ "$q" -eq 1 ] && [ -n "$after_first" ]; then "$after_first"; fi
  done
  cp "$scratch/now.png" "$shots/4-last-answer.png"
  [ "$greens" -eq "$right_keys" ] ||
    fail "$greens answers of choice $answer_number were judged right, the key holds $right_keys"

  step "leaving from the results window"
  await_results
  click_results_exit
  expect_exit_0 60 "after its exit button"
}

# The program wrote nothing anywhere and left no bus daemon behind; says what it found if not.
nothing_written() {
  local status=0 written strays
  folder_state "$copy" >"$scratch/after"
  diff -u "$scratch/before" "$scratch/after" || { echo "  the test folder changed"; status=1; }
  written=$(ls -A "$elsewhere")
  [ -z "$written" ] || { echo "  files appeared in the start directory: $written"; status=1; }
  # Qt's file dialog would keep its history in the user's settings; the program keeps nothing,
  # and an auto-launched bus would leave its address under the home folder.
  strays=$(bus_strays)
  [ -z "$strays" ] || { echo "  a bus daemon was started and outlived the program:"; ps -o pid=,args= -p "${strays//$'\n'/,}"; status=1; }
  written=$(find "$scratch/config" "$scratch/home" "$scratch/cache" "$scratch/runtime" -mindepth 1 -print)
  [ -z "$written" ] || { echo "  files appeared in the user's folders:"; echo "$written"; status=1; }
  return $status
}
check_nothing_written() {
  step "checking that nothing was written"
  nothing_written >&2 || fail "the program left something behind"
}
