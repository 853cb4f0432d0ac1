#!/usr/bin/env bash
# The Windows build of the configuration program in a real window, under Wine on a virtual
# X display. VIQCFG.exe opens its window, titled "VIQCFG - D:\ (...)", and shows the main menu in
# the menu's colours; a press of the host mouse on "Quit without Save" shows the button
# pressed and its release ends the program with exit code 0 and nothing written; keys
# typed into the exploding-window dialog's delay entry, then "Ok" and "Quit and Save",
# leave the typed delay in VIQ.PRG; closing the window ends it with nothing written.
#
#   tests/scenarios/wine_window.sh [WINDOWS_BUILD [LINUX_BIN]]
#
# WINDOWS_BUILD is the tree of scripts/build_windows.sh (default build-windows): its
# bin/VIQCFG.exe runs in its Wine prefix, wineprefix. The distribution is made by the
# Linux viq-mkdist when LINUX_BIN (a folder holding it, or the program itself) is given,
# else by bin/viq-mkdist.exe under Wine.
#
# Needs Wine, Xvfb, xdotool and ImageMagick (import, convert, compare); a C compiler and
# the X11 headers for the held key and the close request. VIQ_TEST_DISPLAY chooses the
# display (default :97), VIQ_TEST_SCREEN its size (default 1024x768x24). It takes about
# 16 to 18 s, most of it Wine's: each run starts a session of its own once the last has
# ended (2 s), and with no window manager Wine gives one 2 s to withdraw a window before it
# lets the program end. Nothing else may run in the Wine prefix meanwhile.
set -euo pipefail

build=$(cd "${1:-build-windows}" && pwd)
exe=$build/bin/VIQCFG.exe
wineprefix=$build/wineprefix
display=${VIQ_TEST_DISPLAY:-:97}
work=$(mktemp -d "${TMPDIR:-/tmp}/viq-wine-window-XXXXXX")
xvfb_pid=
viqcfg_pid=
window_test=wine_window
window_program=VIQCFG.exe
# shellcheck source=window_test_lib.sh source-path=SCRIPTDIR
source "$(dirname "$0")/window_test_lib.sh"
panel='#003DA2'  # the menu's dark blue, colour 4: (0, 15, 40) in 6 bits

# Wine as scripts/build_windows.sh runs it: the build's own prefix, no debug output, and
# no offer to install Mono or Gecko into the prefix.
wine_env=(env WINEPREFIX="$wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=")

# Waits until the prefix's Wine server has ended (it lingers a few seconds after its last
# program), so that the next program starts a session of its own on this display.
wine_settle() {
  timeout 30 "${wine_env[@]}" wineserver -w || true
}

cleanup() {
  if [[ -n $viqcfg_pid ]] && kill -0 "$viqcfg_pid" 2>/dev/null; then
    kill "$viqcfg_pid"
    wait "$viqcfg_pid" 2>/dev/null || true
  fi
  # The session's own processes hold the display: they end with the server.
  wine_settle
  stop_process "$xvfb_pid"
  rm -rf "$work"
}
trap cleanup EXIT

for command in wine wineserver Xvfb xdotool import convert compare; do
  command -v "$command" >/dev/null || fail "expected $command, got none (scripts/ensure_packages.sh, scripts/build_windows.sh)"
done
[[ -f $exe ]] || fail "expected the Windows build's $exe, got none (run scripts/build_windows.sh)"
[[ -d $wineprefix ]] || fail "expected the build's Wine prefix $wineprefix, got none"

start_xvfb xvfb_pid "$display" "${VIQ_TEST_SCREEN:-1024x768x24}" "$work/xvfb.log"
export DISPLAY=$display
build_x11_helpers

# The distribution, as drive D:. Under Wine a Linux absolute path opens the Linux file,
# also as the root of a drive in VIQ_DRIVE_D: no Z: name is needed.
dist=$work/dist
linux_mkdist=${2:-}
[[ -z $linux_mkdist || ! -d $linux_mkdist ]] || linux_mkdist=$linux_mkdist/viq-mkdist
wine_settle
if [[ -n $linux_mkdist ]]; then
  "$linux_mkdist" "$dist" >"$work/mkdist.log" 2>&1 || fail "viq-mkdist failed: $(cat "$work/mkdist.log")"
else
  "${wine_env[@]}" wine "$build/bin/viq-mkdist.exe" "$dist" >"$work/mkdist.log" 2>&1 ||
    fail "viq-mkdist.exe failed under Wine: $(cat "$work/mkdist.log")"
fi
[[ -s $dist/VIQ.COM && -s $dist/VIQ.PRG ]] || fail "expected VIQ.COM and VIQ.PRG in $dist, got: $(ls "$dist")"

# Every file of the distribution with its bytes, to compare after a run that saves nothing.
snapshot() { (cd "$dist" && find . -type f -print0 | sort -z | xargs -0 sha256sum); }

# Starts VIQCFG.exe on the distribution in a session of its own, waits for its window,
# gives it the X input focus (with no window manager, that is what makes a Wine window the
# active one; the window manager's activation request has nobody to answer it) and waits
# for the menu to be drawn, so that no click comes before the program reads the mouse.
start() {
  wine_settle
  "${wine_env[@]}" VIQ_VIDEO=sdl SDL_AUDIODRIVER=dummy VIQ_DRIVE_D="$dist" "$@" \
    wine "$exe" 'D:\' >"$work/viqcfg.log" 2>&1 &
  viqcfg_pid=$!
  window=
  local deadline=$((SECONDS + 30))
  while [[ -z $window ]] && ((SECONDS <= deadline)); do
    window=$(xdotool search --onlyvisible --name "^VIQCFG - D:" 2>/dev/null | head -1) || true
    [[ -n $window ]] && break
    kill -0 "$viqcfg_pid" 2>/dev/null || fail "expected a window titled \"VIQCFG - D:\\ ...\", got none: VIQCFG.exe ended"
    sleep 0.1
  done
  [[ -n $window ]] || fail "expected a window titled \"VIQCFG - D:\\ ...\", got none in 30 s"
  xdotool windowfocus --sync "$window" || fail "cannot give the window the input focus"
  X=0 Y=0 WIDTH=0 HEIGHT=0
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X Y WIDTH HEIGHT
  scale=$((WIDTH / 640))
  [[ $scale -ge 1 && $WIDTH -eq $((640 * scale)) && $HEIGHT -eq $((480 * scale)) ]] ||
    fail "expected a window of 640 x 480 times a whole factor, got $WIDTH x $HEIGHT"
  shows "the main menu's panel" 600 300 "$panel"
}

# Waits, at most about 15 s, for VIQCFG.exe to end (Wine, with no window manager to
# answer it, waits 2 s for the window to be withdrawn first), and checks its exit code 0.
ended() {  # what ended it
  awaited 15 || fail "expected VIQCFG.exe to end after $1, it still runs"
  [[ $status -eq 0 ]] || fail "expected exit code 0 after $1, got $status"
}

running() {  # before what
  kill -0 "$viqcfg_pid" 2>/dev/null || fail "expected VIQCFG.exe to run until $1, it had ended"
}

# The colour of one pixel of the last screen read, as #RRGGBB, at window coordinates.
pixel() {
  screen_pixel $((X + $1 * scale)) $((Y + $2 * scale))
}

# Reads the screen until each pixel (window x, y) shows its colour; at most about 10 s.
shows() {  # what, then x y colour ...
  local what=$1 got seen i deadline=$((SECONDS + 10))
  shift
  local spots=("$@")
  while ((SECONDS <= deadline)); do
    import -window root "$work/screen.png"
    got=""
    for ((i = 0; i < ${#spots[@]}; i += 3)); do
      seen=$(pixel "${spots[i]}" "${spots[i + 1]}")
      [[ $seen == "${spots[i + 2]}" ]] ||
        got="$got $seen at (${spots[i]}, ${spots[i + 1]}) for ${spots[i + 2]}"
    done
    [[ -z $got ]] && return 0
    sleep 0.1
  done
  fail "expected $what, got:$got"
}

# --- 1. The window and its menu ------------------------------------------------------
before=$(snapshot)
start VIQ_SCREENSHOT="$work/end.png"

# The panel clear of every text, the face of a menu square, the light and the dark bevel
# of "Quit without Save".
shows "the main menu drawn" 600 300 "$panel" 65 95 '#B2B2B2' 301 421 '#DFDFDF' 449 449 '#656565'
# Outside the picture the screen stays as Xvfb left it: the window is no larger.
outside=$(scale=1 pixel $((WIDTH + 2)) 2)
[[ $outside != "$panel" ]] || fail "expected the window to end at x = $((X + WIDTH)), got panel colour beyond"

# The host pointer moves the program's own, drawn in black and white where it is.
xdotool mousemove --window "$window" $((600 * scale)) $((20 * scale))
shows "the arrow at (600, 20), black tip and white inside" 600 20 '#000000' 601 23 '#FFFFFF'
keep_window_picture

# --- 2. "Quit without Save" (300, 420)-(450, 450), pressed and released -----------------
# The press is shown as a pressed button (dark edge at the top left, no dark bevel at the
# bottom right) while the host button is held: the program follows the host mouse, not
# something else ending it.
xdotool mousemove --window "$window" $((375 * scale)) $((435 * scale)) mousedown 1
shows "\"Quit without Save\" drawn pressed while the mouse button is held" \
  301 421 '#656565' 449 449 '#B2B2B2'
running "the mouse button was released"
xdotool mouseup 1
ended "the click on \"Quit without Save\""
[[ ! -s $work/viqcfg.log ]] || fail "expected no output after \"Quit without Save\", got some"
[[ $(snapshot) == "$before" ]] || fail "expected the distribution untouched after \"Quit without Save\", it changed"
[[ -s $work/end.png ]] || fail "expected the screenshot VIQCFG.exe writes at its end, got none"

# The window showed the frame exactly, in the colours of the palette: it equals the
# program's own screenshot but for the pointer and the pressed quit button.
frame_difference
[[ ${differing%% *} == 0 ]] ||
  fail "expected the window to show the frame as the screenshot has it, got $differing differing pixels"

# --- 3. A typed delay ----------------------------------------------------------------
# In the exploding-window dialog's delay entry (which starts in overwrite mode) the keys
# make "95", "195", "19", "129"; "Ok" and "Quit and Save" then write 129 into the delay
# slot of VIQ.PRG. Where the key repeat helper is built, Ins is held down long enough to
# repeat once: only the press toggles the Insert state, its repeats do not.
start
click() {  # window x, y
  xdotool mousemove --window "$window" $(($1 * scale)) $(($2 * scale)) click 1
}
click 65 375   # row 8: exploding windows
shows "the exploding-window dialog in green" 500 340 '#246D00'
click 230 322  # "Yes Explod": the delay entry opens
shows "the delay entry in purple" 440 200 '#CA79F3'
type_delay_keys
shows "the entry closed and the choice of Test, Ok, New value in orange" \
  440 200 "$panel" 590 190 '#EB7900'
click 540 252  # "Ok"
shows "the main menu again" 590 190 "$panel" 500 340 "$panel"
running "\"Quit and Save\""
click 175 435  # "Quit and Save"
ended "the key session"
delay=$(prg_delay "$dist/VIQ.PRG") || fail "expected the delay marker in VIQ.PRG, got none"
[[ $delay == 129 ]] || fail "expected the typed delay 129 in VIQ.PRG, got $delay"

# --- 4. Closing the window -----------------------------------------------------------
if [[ -x $work/close_window ]]; then
  before=$(snapshot)
  start
  running "the close request"
  "$work/close_window" "$window"
  ended "the close request"
  [[ ! -s $work/viqcfg.log ]] || fail "expected no output after closing the window, got some"
  [[ $(snapshot) == "$before" ]] || fail "expected the distribution untouched after closing the window, it changed"
else
  echo "wine_window: no C compiler or X11 headers here: closing the window is not checked"
fi
echo "wine_window: ok (scale $scale)"
