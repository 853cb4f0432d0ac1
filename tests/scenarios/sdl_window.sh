#!/usr/bin/env bash
# The configuration program in a real window. Under a virtual X display VIQCFG opens its
# window "VIQ configuration", shows the main menu in the menu's colours, follows a click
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

cleanup() {
  if [[ -n $viqcfg_pid ]] && kill -0 "$viqcfg_pid" 2>/dev/null; then kill "$viqcfg_pid"; fi
  for pid in "$xvfb_pid" "$small_pid"; do
    if [[ -n $pid ]] && kill -0 "$pid" 2>/dev/null; then kill "$pid"; fi
  done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "sdl_window: FAIL: $*" >&2
  if [[ -s $work/viqcfg.log ]]; then
    echo "--- VIQCFG output:" >&2
    cat "$work/viqcfg.log" >&2
  fi
  exit 1
}

# The colour of one pixel of the X screen as #RRGGBB.
pixel() {
  convert "$work/screen.png" -crop "1x1+$1+$2" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -1
}

Xvfb "$display" -screen 0 "${VIQ_TEST_SCREEN:-1024x768x24}" -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 50); do
  xdotool getdisplaygeometry >/dev/null 2>&1 && break
  kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  sleep 0.1
done
xdotool getdisplaygeometry >/dev/null 2>&1 || fail "display $display did not come up"

"$bin_dir/viq-mkdist" "$work/dist" || fail "viq-mkdist failed"

# The start-up refusals, each a line on standard output and exit code 0, and the hint for
# people after it on standard error: no display at all (SDL's invisible fallback drivers
# do not count), and a display smaller than VGA.
without_window="or run without a window: VIQ_VIDEO=headless VIQ_SCRIPT=FILE VIQCFG DIR (see VIQCFG --help)"
refusal() {  # expected line, expected hint, then the environment and command
  local expected=$1 hint=$2 status=0
  shift 2
  timeout 10 env "$@" >"$work/refusal.out" 2>"$work/refusal.err" || status=$?
  [[ $status -eq 0 && $(cat "$work/refusal.out") == "$expected" ]] ||
    fail "expected \"$expected\" and exit code 0, got \"$(cat "$work/refusal.out")\" and $status"
  # The hint is all there is on standard error: no library speaks before it.
  [[ $(cat "$work/refusal.err") == "VIQCFG: $hint" ]] ||
    fail "expected only the hint \"VIQCFG: $hint\" on standard error, got \"$(cat "$work/refusal.err")\""
}
refusal "Error registering EGAVGA Driver" \
  "no display to open a window on: start it from a desktop or set DISPLAY, $without_window" \
  -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER \
  VIQ_VIDEO=sdl VIQ_DRIVE_D="$work/dist" "$bin_dir/VIQCFG" 'D:\'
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
  [[ $status -eq 0 && $(cat "$work/alone.out") == "Error registering EGAVGA Driver" ]] ||
    fail "expected the first refusal without the module, got \"$(cat "$work/alone.out")\" and $status"
  [[ $(wc -l <"$work/alone.err") -eq 1 && $(cat "$work/alone.err") == "VIQCFG: the window backend cannot be loaded: viq-window.so is neither in "* ]] ||
    fail "expected one hint naming the missing viq-window.so, got \"$(cat "$work/alone.err")\""
fi
small_display=":$((${display#:} + 1))"
Xvfb "$small_display" -screen 0 320x240x24 -nolisten tcp >"$work/xvfb_small.log" 2>&1 &
small_pid=$!
for _ in $(seq 50); do
  DISPLAY=$small_display xdotool getdisplaygeometry >/dev/null 2>&1 && break
  sleep 0.1
done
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

window=$(timeout 10 xdotool search --sync --name "VIQ configuration" | head -1) ||
  fail "expected a window named \"VIQ configuration\", got none"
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
  got=$(pixel "$px" "$py")
  [[ $got == "$expected" ]] && break
  sleep 0.1
done
[[ $got == "$expected" ]] || fail "expected the panel's $expected at window (600, 300), got $got"
# Outside the picture the screen stays as Xvfb left it: the window is no larger.
outside=$(pixel $((X + WIDTH + 2)) $((Y + 2)))
[[ $outside != "$expected" ]] || fail "expected the window to end at x = $((X + WIDTH)), got panel colour beyond"

# The pointer is drawn over the picture where the host pointer is: moved to a clear spot
# of the panel, it shows there in black and white.
xdotool mousemove --window "$window" $((600 * scale)) $((20 * scale))
sleep 0.3
import -window root "$work/screen.png"
tip=$(pixel $((X + 600 * scale)) $((Y + 20 * scale)))
fill=$(pixel $((X + 601 * scale)) $((Y + 3 * scale + 20 * scale)))
[[ $tip == '#000000' && $fill == '#FFFFFF' ]] ||
  fail "expected the arrow at (600, 20), black tip and white inside, got $tip and $fill"
convert "$work/screen.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage -sample 640x480 \
  "$work/window.png"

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
for _ in $(seq 100); do
  kill -0 "$viqcfg_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$viqcfg_pid" 2>/dev/null; then
  fail "expected VIQCFG to end after the click on \"Quit without Save\", it still runs"
fi
status=0
wait "$viqcfg_pid" || status=$?
viqcfg_pid=
[[ $status -eq 0 ]] || fail "expected VIQCFG to exit with 0, got $status"
[[ -s $work/end.png ]] || fail "expected the screenshot VIQCFG writes at its end, got none"

# The window showed the frame exactly, in the colours of the palette: it equals the
# program's own screenshot but for the pointer and the pressed quit button.
mask='rectangle 600,20 611,39 rectangle 300,420 450,450'
convert "$work/window.png" -fill black -draw "$mask" "$work/window_masked.png"
convert "$work/end.png" -type TrueColor -fill black -draw "$mask" "$work/end_masked.png"
differing=$(compare -metric AE "$work/window_masked.png" "$work/end_masked.png" null: 2>&1 || true)
[[ ${differing%% *} == 0 ]] ||
  fail "expected the window to show the frame as the screenshot has it, got $differing differing pixels"

# Host keys reach the line editor as DOS keys. In the exploding-window dialog's delay
# entry (which starts in overwrite mode) the keys below make "95", "195", "19", "129";
# "Ok" and "Quit and Save" then write 129 into the delay slot of VIQ.PRG. Where a C compiler
# and the X11 headers are at hand, Ins is held down long enough to repeat once: as on
# the PC, only the press toggles the Insert state, its repeats do not.
if command -v cc >/dev/null && [[ -f /usr/include/X11/XKBlib.h ]]; then
  cat >"$work/key_repeat.c" <<'END_OF_C'
#include <X11/XKBlib.h>
#include <stdlib.h>
int main(int argc, char** argv) {
  Display* display = XOpenDisplay(NULL);
  if (display == NULL || argc != 3) return 2;
  XAutoRepeatOn(display);
  if (!XkbSetAutoRepeatRate(display, XkbUseCoreKbd, atoi(argv[1]), atoi(argv[2]))) return 1;
  XCloseDisplay(display);
  return 0;
}
END_OF_C
  cc -o "$work/key_repeat" "$work/key_repeat.c" -lX11 || fail "cannot build the key repeat helper"
fi
VIQ_VIDEO=sdl SDL_AUDIODRIVER=dummy VIQ_DRIVE_D="$work/dist" \
  "$bin_dir/VIQCFG" 'D:\' >"$work/viqcfg.log" 2>&1 &
viqcfg_pid=$!
window=$(timeout 10 xdotool search --sync --name "VIQ configuration" | head -1) ||
  fail "expected the window for the key session, got none"
sleep 0.5
click() {
  xdotool mousemove --window "$window" $(($1 * scale)) $(($2 * scale)) click 1
  sleep 0.3
}
click 65 375   # row 8: exploding windows
click 230 322  # "Yes Explod": the delay entry opens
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
sleep 0.3
click 540 252  # "Ok"
click 175 435  # "Quit and Save"
for _ in $(seq 100); do
  kill -0 "$viqcfg_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$viqcfg_pid" 2>/dev/null; then
  fail "expected VIQCFG to end after the key session, it still runs"
fi
status=0
wait "$viqcfg_pid" || status=$?
viqcfg_pid=
[[ $status -eq 0 ]] || fail "expected exit code 0 after the key session, got $status"
marker=$(LC_ALL=C grep -obUaP '\x05&&&&&' "$work/dist/VIQ.PRG" | head -1 | cut -d: -f1)
[[ -n $marker ]] || fail "expected the delay marker in VIQ.PRG, got none"
delay=$(od -An -tu1 -j $((marker + 6)) -N1 "$work/dist/VIQ.PRG" | tr -d ' ')
[[ $delay == 129 ]] || fail "expected the typed delay 129 in VIQ.PRG, got $delay"

# Closing the window ends the program at once with exit code 0. There is no window
# manager here, so a small Xlib helper sends the close request a window manager sends;
# this part needs a C compiler and the X11 headers.
if command -v cc >/dev/null && [[ -f /usr/include/X11/Xlib.h ]]; then
  cat >"$work/close_window.c" <<'END_OF_C'
#include <X11/Xlib.h>
#include <stdlib.h>
int main(int argc, char** argv) {
  Display* display = XOpenDisplay(NULL);
  if (display == NULL || argc != 2) return 2;
  XEvent event = {0};
  event.xclient.type = ClientMessage;
  event.xclient.window = (Window)strtoul(argv[1], NULL, 0);
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = XInternAtom(display, "WM_DELETE_WINDOW", False);
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
  XCloseDisplay(display);
  return 0;
}
END_OF_C
  cc -o "$work/close_window" "$work/close_window.c" -lX11 || fail "cannot build the close helper"
  cp "$work/dist/VIQ.COM" "$work/VIQ.COM.before"
  VIQ_VIDEO=sdl SDL_AUDIODRIVER=dummy VIQ_DRIVE_D="$work/dist" \
    "$bin_dir/VIQCFG" 'D:\' >"$work/viqcfg.log" 2>&1 &
  viqcfg_pid=$!
  window=$(timeout 10 xdotool search --sync --name "VIQ configuration" | head -1) ||
    fail "expected the window again, got none"
  sleep 0.5
  "$work/close_window" "$window"
  for _ in $(seq 100); do
    kill -0 "$viqcfg_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$viqcfg_pid" 2>/dev/null; then
    fail "expected VIQCFG to end when its window is closed, it still runs"
  fi
  status=0
  wait "$viqcfg_pid" || status=$?
  viqcfg_pid=
  [[ $status -eq 0 ]] || fail "expected exit code 0 after closing the window, got $status"
  [[ ! -s $work/viqcfg.log ]] || fail "expected no output after closing the window, got some"
  cmp -s "$work/dist/VIQ.COM" "$work/VIQ.COM.before" ||
    fail "expected VIQ.COM untouched after closing the window, it changed"
else
  echo "sdl_window: no C compiler or X11 headers here: closing the window is not checked"
fi
echo "sdl_window: ok (scale $scale)"
