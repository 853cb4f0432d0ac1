# shellcheck shell=bash
# What the tests of the configuration program's real window share: sourced by
# tests/scenarios/sdl_window.sh (the Linux build) and tests/scenarios/wine_window.sh (the
# Windows build under Wine), each on a virtual X display of its own.
#
# The test sets, before it sources this file:
#   window_test     its name, the start of every line it writes ("sdl_window")
#   window_program  the program as the failure messages name it ("VIQCFG")
#   work            its temporary folder; the program's output goes to $work/viqcfg.log
# and, while the program runs, viqcfg_pid.

# shellcheck disable=SC2034,SC2154  # the variables the test sets and reads
window_test_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# Says what failed, with the program's output when there is any, and ends the test.
fail() {
  echo "$window_test: FAIL: $*" >&2
  if [[ -s $work/viqcfg.log ]]; then
    echo "--- $window_program output:" >&2
    cat "$work/viqcfg.log" >&2
  fi
  exit 1
}

# Ends a process the test started, if it still runs.
stop_process() {  # process id, or nothing
  if [[ -n $1 ]] && kill -0 "$1" 2>/dev/null; then kill "$1"; fi
}

# Starts Xvfb and waits, at most about 5 s, until its display answers. The process id goes
# into the named variable at once, so that the test's cleanup ends it even when the display
# never comes up.
start_xvfb() {  # variable for the process id, display, screen (1024x768x24), log file
  local display=$2 screen=$3 log=$4
  Xvfb "$display" -screen 0 "$screen" -nolisten tcp >"$log" 2>&1 &
  printf -v "$1" %s "$!"
  local pid=$!
  for _ in $(seq 50); do
    DISPLAY=$display xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
    kill -0 "$pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$log")"
    sleep 0.1
  done
  DISPLAY=$display xdotool getdisplaygeometry >/dev/null 2>&1 || fail "display $display did not come up"
}

# The two X helpers of tests/scenarios/x11/, built into $work where a C compiler and the
# X11 headers are at hand: key_repeat (a held key repeats at a rate of our choosing) and
# close_window (the close request a window manager sends; there is no window manager
# here). The test looks for $work/key_repeat and $work/close_window before it uses them.
build_x11_helpers() {
  command -v cc >/dev/null || return 0
  if [[ -f /usr/include/X11/XKBlib.h ]]; then
    cc -o "$work/key_repeat" "$window_test_dir/x11/key_repeat.c" -lX11 ||
      fail "cannot build the key repeat helper"
  fi
  if [[ -f /usr/include/X11/Xlib.h ]]; then
    cc -o "$work/close_window" "$window_test_dir/x11/close_window.c" -lX11 ||
      fail "cannot build the close helper"
  fi
}

# The colour of one pixel of the last screen read ($work/screen.png), as #RRGGBB, at screen
# coordinates.
screen_pixel() {  # x y
  convert "$work/screen.png" -crop "1x1+$1+$2" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -1
}

# The window's part of the last screen read, at 640 x 480, as $work/window.png. X Y WIDTH
# HEIGHT are the window's geometry, as xdotool getwindowgeometry --shell gives it.
keep_window_picture() {
  convert "$work/screen.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage -sample 640x480 \
    "$work/window.png"
}

# Compares the kept window picture with the program's own screenshot at its end
# ($work/end.png), but for the pointer at (600, 20) and the pressed "Quit without Save"
# button. What compare says is left in differing: "0" first when the window showed the
# frame exactly, in the palette's colours, else the count of differing pixels.
frame_difference() {
  local mask='rectangle 600,20 611,39 rectangle 300,420 450,450'
  convert "$work/window.png" -fill black -draw "$mask" "$work/window_masked.png"
  convert "$work/end.png" -type TrueColor -fill black -draw "$mask" "$work/end_masked.png"
  differing=$(compare -metric AE "$work/window_masked.png" "$work/end_masked.png" null: 2>&1 || true)
}

# Waits, at most the seconds given, for the program (viqcfg_pid) to end: false while it
# still runs; once it has ended, its exit code is in status and viqcfg_pid is empty.
awaited() {  # seconds
  for _ in $(seq $(($1 * 10))); do
    kill -0 "$viqcfg_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$viqcfg_pid" 2>/dev/null && return 1
  status=0
  wait "$viqcfg_pid" || status=$?
  viqcfg_pid=
}

# The keys typed into the exploding-window dialog's delay entry, which starts in overwrite
# mode: 9 5 make "95"; Home, Ins (now inserting), 1 make "195"; End, BackSpace make "19";
# Left, 2 make "129"; Return ends the entry.
# Where the key repeat helper is built, Ins is held down long enough to repeat once: as on
# the PC, only the press toggles the Insert state, its repeats do not.
type_delay_keys() {
  xdotool type --delay 20 '95'
  xdotool key --delay 20 Home
  if [[ -x $work/key_repeat ]]; then
    "$work/key_repeat" 100 500 || fail "cannot set the key repeat"  # repeats at 100, 600 ms
    xdotool keydown Insert
    sleep 0.35
    xdotool keyup Insert
  else
    xdotool key --delay 20 Insert
  fi
  xdotool type --delay 20 '1'
  xdotool key --delay 20 End BackSpace Left
  xdotool type --delay 20 '2'
  xdotool key --delay 20 Return
}

# The exploding windows' delay as VIQ.PRG holds it: the byte after the marker 05 26 26 26 26
# 26. False when the file has no marker.
prg_delay() {  # VIQ.PRG
  local marker
  marker=$(LC_ALL=C grep -obUaP '\x05&&&&&' "$1" | head -1 | cut -d: -f1)
  [[ -n $marker ]] || return 1
  od -An -tu1 -j $((marker + 6)) -N1 "$1" | tr -d ' '
}
