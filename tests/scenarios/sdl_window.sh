#!/usr/bin/env bash
# The configuration program in a real window. Under a virtual X display VIQCFG opens its
# window, titled with the directory it works on and its host folder, shows the main menu in the menu's colours, follows a click
# of the host mouse on "Quit without Save" and ends with exit code 0.
#
#   tests/scenarios/sdl_window.sh [BIN_DIR]      (default: build/bin; ctest runs it as
#                                                the test sdl_window)
#
# Needs Xvfb, xdotool and ImageMagick (import, convert). VIQ_TEST_DISPLAY chooses the
# display (default :99), VIQ_TEST_SCREEN its size (default 1024x768x24); VIQ_SCALE, when
# set, is passed on to the window.
set -euo pipefail

bin_dir=$(cd "${1:-build/bin}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
# In a sanitizer build, leaks inside the host's libraries are not ours to report.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$here/files/lsan_host_libraries.supp:print_suppressions=0}
display=${VIQ_TEST_DISPLAY:-:99}
work=$(mktemp -d "${TMPDIR:-/tmp}/viq-sdl-window-XXXXXX")
xvfb_pid=
small_pid=
viqcfg_pid=
window_test=sdl_window
window_program=VIQCFG
# shellcheck source=window_test_lib.sh source-path=SCRIPTDIR
source "$here/window_test_lib.sh"

cleanup() {
  for pid in "$viqcfg_pid" "$xvfb_pid" "$small_pid"; do stop_process "$pid"; done
  rm -rf "$work"
}
trap cleanup EXIT

start_xvfb xvfb_pid "$display" "${VIQ_TEST_SCREEN:-1024x768x24}" "$work/xvfb.log"
export DISPLAY=$display
build_x11_helpers

"$bin_dir/viq-mkdist" "$work/dist" || fail "viq-mkdist failed"

# The start-up refusals, each a line on standard output and exit code 1, and the hint for
# people after it on standard error: no display at all (SDL's invisible fallback drivers
# do not count), and a display smaller than VGA.
without_window="or run without a window: VIQ_VIDEO=headless VIQ_SCRIPT=FILE VIQCFG DIR (see VIQCFG --help)"
refusal() {  # expected line, expected hint, then the environment and command
  local expected=$1 hint=$2 status=0
  shift 2
  timeout 10 env "$@" >"$work/refusal.out" 2>"$work/refusal.err" || status=$?
  [[ $status -eq 1 && $(cat "$work/refusal.out") == "$expected" ]] ||
    fail "expected \"$expected\" and exit code 1, got \"$(cat "$work/refusal.out")\" and $status"
  # The hint is all there is on standard error: no library speaks before it.
  [[ $(cat "$work/refusal.err") == "VIQCFG: $hint" ]] ||
    fail "expected only the hint \"VIQCFG: $hint\" on standard error, got \"$(cat "$work/refusal.err")\""
}
refusal "Error registering EGAVGA Driver" \
  "no display to open a window on: start it from a desktop or set DISPLAY, $without_window" \
  -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER \
  VIQ_VIDEO=sdl VIQ_DRIVE_D="$work/dist" "$bin_dir/VIQCFG" 'D:\'
# A display that nothing answers on is named as such.
unreachable=":$((${display#:} + 50))"
status=0
timeout 10 env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY="$unreachable" VIQ_VIDEO=sdl \
  VIQ_DRIVE_D="$work/dist" "$bin_dir/VIQCFG" 'D:\' >"$work/refusal.out" 2>"$work/refusal.err" ||
  status=$?
[[ $status -eq 1 && $(cat "$work/refusal.out") == "Error registering EGAVGA Driver" ]] ||
  fail "expected the refusal for an unreachable display, got \"$(cat "$work/refusal.out")\" and $status"
grep -q "^VIQCFG: cannot reach the display $unreachable: " "$work/refusal.err" ||
  fail "expected the unreachable display named, got \"$(cat "$work/refusal.err")\""
# Where the window backend is a module, the program itself does not load SDL (a
# headless run never does), and a program whose module is missing refuses as a window
# library that cannot start, saying why on standard error.
if [[ -f $bin_dir/viq-window.so ]]; then
  if ldd "$bin_dir/VIQCFG" | grep -q libSDL2; then
    fail "expected VIQCFG to load SDL2 only through viq-window.so, got it linked: $(ldd "$bin_dir/VIQCFG" | grep libSDL2)"
  fi
  mkdir "$work/alone"
  cp "$bin_dir/VIQCFG" "$work/alone/"
  status=0
  timeout 10 env DISPLAY="$display" VIQ_VIDEO=sdl VIQ_DRIVE_D="$work/dist" \
    "$work/alone/VIQCFG" 'D:\' >"$work/alone.out" 2>"$work/alone.err" || status=$?
  [[ $status -eq 1 && $(cat "$work/alone.out") == "Error registering EGAVGA Driver" ]] ||
    fail "expected the first refusal without the module, got \"$(cat "$work/alone.out")\" and $status"
  [[ $(wc -l <"$work/alone.err") -eq 1 && $(cat "$work/alone.err") == "VIQCFG: the window backend cannot be loaded: viq-window.so is neither in "* ]] ||
    fail "expected one hint naming the missing viq-window.so, got \"$(cat "$work/alone.err")\""
fi
small_display=":$((${display#:} + 1))"
start_xvfb small_pid "$small_display" 320x240x24 "$work/xvfb_small.log"
refusal "VIQ doesn't take anything less than VGA" \
  "the display cannot show 640 x 480: use a larger screen, $without_window" \
  DISPLAY="$small_display" VIQ_VIDEO=sdl \
  SDL_AUDIODRIVER=dummy VIQ_DRIVE_D="$work/dist" "$bin_dir/VIQCFG" 'D:\'
kill "$small_pid"
small_pid=

# VIQCFG on its distribution, as drive D:. No sound device is needed.
VIQ_VIDEO=sdl SDL_AUDIODRIVER=dummy VIQ_DRIVE_D="$work/dist" \
  VIQ_SCREENSHOT="$work/end.png" "$bin_dir/VIQCFG" 'D:\' >"$work/viqcfg.log" 2>&1 &
viqcfg_pid=$!

window=$(timeout 10 xdotool search --sync --name "^VIQCFG - D:" | head -1) ||
  fail "expected a window titled \"VIQCFG - D:\\ ...\", got none"
# The title names the DOS directory and its host folder.
title=$(xdotool getwindowname "$window")
[[ $title == "VIQCFG - D:\\ ($(cd "$work/dist" && pwd -P))" ]] ||
  fail "expected the title \"VIQCFG - D:\\ ($(cd "$work/dist" && pwd -P))\", got \"$title\""
eval "$(xdotool getwindowgeometry --shell "$window")"  # X Y WIDTH HEIGHT
scale=$((WIDTH / 640))
[[ $scale -ge 1 && $WIDTH -eq $((640 * scale)) && $HEIGHT -eq $((480 * scale)) ]] ||
  fail "expected a window of 640 x 480 times a whole factor, got $WIDTH x $HEIGHT"

# A point of the dark blue panel, clear of every text and button and of the pointer:
# colour 4, (0, 15, 40) in 6 bits, shown as (0, 61, 162).
px=$((X + 600 * scale)) py=$((Y + 300 * scale))
expected='#003DA2'
got=
for _ in $(seq 50); do
  import -window root "$work/screen.png"
  got=$(screen_pixel "$px" "$py")
  [[ $got == "$expected" ]] && break
  sleep 0.1
done
[[ $got == "$expected" ]] || fail "expected the panel's $expected at window (600, 300), got $got"
# Outside the picture the screen stays as Xvfb left it: the window is no larger.
outside=$(screen_pixel $((X + WIDTH + 2)) $((Y + 2)))
[[ $outside != "$expected" ]] || fail "expected the window to end at x = $((X + WIDTH)), got panel colour beyond"

# The pointer is drawn over the picture where the host pointer is: moved to a clear spot
# of the panel, it shows there in black and white.
xdotool mousemove --window "$window" $((600 * scale)) $((20 * scale))
sleep 0.3
import -window root "$work/screen.png"
tip=$(screen_pixel $((X + 600 * scale)) $((Y + 20 * scale)))
fill=$(screen_pixel $((X + 601 * scale)) $((Y + 3 * scale + 20 * scale)))
[[ $tip == '#000000' && $fill == '#FFFFFF' ]] ||
  fail "expected the arrow at (600, 20), black tip and white inside, got $tip and $fill"
keep_window_picture

# While the program sits in its menu, waiting costs almost nothing (reported, not
# judged: the budget belongs to the benchmarks).
ticks() { awk '{print $14 + $15}' "/proc/$viqcfg_pid/stat"; }
sleep 1
before=$(ticks)
sleep 3
after=$(ticks)
awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" \
  'BEGIN { printf "sdl_window: idle CPU %.1f%% of one core over 3 s\n", t * 100 / (hz * 3) }'

# "Quit without Save" is the button (300, 420)-(450, 450).
xdotool mousemove --window "$window" $((375 * scale)) $((435 * scale)) click 1
awaited 10 || fail "expected VIQCFG to end after the click on \"Quit without Save\", it still runs"
[[ $status -eq 0 ]] || fail "expected VIQCFG to exit with 0, got $status"
[[ -s $work/end.png ]] || fail "expected the screenshot VIQCFG writes at its end, got none"

# The window showed the frame exactly, in the colours of the palette: it equals the
# program's own screenshot but for the pointer and the pressed quit button.
frame_difference
[[ ${differing%% *} == 0 ]] ||
  fail "expected the window to show the frame as the screenshot has it, got $differing differing pixels"

# VIQCFG once more on the distribution; waits for its window and a little for the menu.
start_again() {  # the window, as the failure message names it
  VIQ_VIDEO=sdl SDL_AUDIODRIVER=dummy VIQ_DRIVE_D="$work/dist" \
    "$bin_dir/VIQCFG" 'D:\' >"$work/viqcfg.log" 2>&1 &
  viqcfg_pid=$!
  window=$(timeout 10 xdotool search --sync --name "^VIQCFG - D:" | head -1) ||
    fail "expected $1, got none"
  sleep 0.5
}

# Host keys reach the line editor as DOS keys. In the exploding-window dialog's delay
# entry (which starts in overwrite mode) the keys make "95", "195", "19", "129"; "Ok" and
# "Quit and Save" then write 129 into the delay slot of VIQ.PRG. Where the key repeat
# helper is built, Ins is held down long enough to repeat once: as on the PC, only the
# press toggles the Insert state, its repeats do not.
start_again "the window for the key session"
click() {
  xdotool mousemove --window "$window" $(($1 * scale)) $(($2 * scale)) click 1
  sleep 0.3
}
click 65 375   # row 8: exploding windows
click 230 322  # "Yes Explod": the delay entry opens
type_delay_keys
sleep 0.3
click 540 252  # "Ok"
click 175 435  # "Quit and Save"
awaited 10 || fail "expected VIQCFG to end after the key session, it still runs"
[[ $status -eq 0 ]] || fail "expected exit code 0 after the key session, got $status"
delay=$(prg_delay "$work/dist/VIQ.PRG") || fail "expected the delay marker in VIQ.PRG, got none"
[[ $delay == 129 ]] || fail "expected the typed delay 129 in VIQ.PRG, got $delay"

# Closing the window ends the program at once with exit code 0. There is no window
# manager here, so a small Xlib helper sends the close request a window manager sends;
# this part needs a C compiler and the X11 headers.
if [[ -x $work/close_window ]]; then
  cp "$work/dist/VIQ.COM" "$work/VIQ.COM.before"
  start_again "the window again"
  "$work/close_window" "$window"
  awaited 10 || fail "expected VIQCFG to end when its window is closed, it still runs"
  [[ $status -eq 0 ]] || fail "expected exit code 0 after closing the window, got $status"
  [[ ! -s $work/viqcfg.log ]] || fail "expected no output after closing the window, got some"
  cmp -s "$work/dist/VIQ.COM" "$work/VIQ.COM.before" ||
    fail "expected VIQ.COM untouched after closing the window, it changed"
else
  echo "sdl_window: no C compiler or X11 headers here: closing the window is not checked"
fi
echo "sdl_window: ok (scale $scale)"
