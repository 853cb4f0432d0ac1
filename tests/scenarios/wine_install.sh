#!/usr/bin/env bash
# The Windows installer under Wine makes the same installation as the Linux one. Each case
# runs bin/install of the Linux build and bin/install.exe of the Windows build with the
# same answers on standard input, each on a drive C: of its own that starts as the same
# copy of one stand-in distribution, and then compares the two sides: exit code,
# standard output and standard error byte for byte, the whole drive (names with their
# case, sizes, DOS date and time, read-only attribute, bytes), and `viq-loader settings`
# (the Linux tool) on both installations.
#
#   tests/scenarios/wine_install.sh [LINUX_BUILD_DIR] [WINDOWS_BUILD_DIR]
#                                   (defaults: build and build-windows)
#
# Wine runs in the Windows build's own prefix (WINDOWS_BUILD_DIR/wineprefix). The drive is
# given to both programs as VIQ_DRIVE_C=<Linux path>: under Wine a Linux absolute path
# names the Linux directory (Wine reads "/tmp/x" as Z:\tmp\x, Z: being the whole Linux
# tree, whatever the current drive).
set -euo pipefail

linux_build=$(cd "${1:-build}" && pwd)
windows_build=$(cd "${2:-build-windows}" && pwd)
wineprefix=$windows_build/wineprefix
for program in "$linux_build/bin/install" "$linux_build/bin/viq-mkdist" \
  "$linux_build/bin/viq-loader" "$windows_build/bin/install.exe"; do
  [[ -f $program ]] || { echo "wine_install: FAIL: $program is missing" >&2; exit 1; }
done
command -v wine >/dev/null || { echo "wine_install: FAIL: wine is not installed" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/viq-wine-install-XXXXXX")

cleanup() {
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
  # The Wine server of the prefix lingers a few seconds after its last program; a window
  # test that starts next in the same prefix must not join this session without a display.
  timeout 30 env WINEPREFIX="$wineprefix" wineserver -w 2>/dev/null || true
}
trap cleanup EXIT

current_case=
fail() {
  echo "wine_install: FAIL${current_case:+ ($current_case)}: $*" >&2
  exit 1
}

# Both installers see the same environment: none of the caller's VIQ_* variables (other
# drives, faults), no COMSPEC (Wine puts its own cmd.exe there, whatever the caller has)
# and no NO_COLOR; the one drive C: is the case's own. The local time is one hour east
# of UTC with summer time, given as a rule that needs no time zone files: Wine sets the
# Windows time zone from it, and the DOS dates must follow that zone on both sides.
export TZ='<CET>-1<CEST>,M3.5.0,M10.5.0/3'
same_environment=(-u COMSPEC -u NO_COLOR)
for variable in $(compgen -e); do
  [[ $variable == VIQ_* ]] && same_environment+=(-u "$variable")
done

# Each run has a minute (a run takes well under a second): one that hangs ends with 124.
run_linux() {  # DRIVE START ANSWERS OUT ERR -> exit code in $status
  status=0
  (cd "$2" && timeout 60 env "${same_environment[@]}" VIQ_DRIVE_C="$1" \
    "$linux_build/bin/install" <"$3" >"$4" 2>"$5") || status=$?
}

# As scripts/build_windows.sh runs its programs under Wine; no display is needed.
run_windows() {  # DRIVE START ANSWERS OUT ERR [ARGUMENT...] -> exit code in $status
  status=0
  (cd "$2" && timeout 60 env "${same_environment[@]}" -u DISPLAY -u WAYLAND_DISPLAY \
    WINEPREFIX="$wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
    VIQ_DRIVE_C="$1" wine "$windows_build/bin/install.exe" "${@:6}" <"$3" >"$4" 2>"$5") ||
    status=$?
}

# Every entry below a drive, one line each in the order of the bytes of their names: a
# directory as "dir NAME"; a file as "file NAME SIZE DATE TIME ATTRIBUTE", with the date
# and time as DOS holds them (local time, seconds in steps of two) and "ro" for a file
# DOS sees as read-only (no write permission bit on the host), "rw" otherwise.
listing() {
  local drive=$1 name path
  (cd "$drive" && find . -mindepth 1 -printf '%P\n') | LC_ALL=C sort | while IFS= read -r name; do
    path=$drive/$name
    if [[ -d $path ]]; then
      echo "dir $name"
    else
      local size mtime mode attribute=rw
      read -r size mtime mode < <(stat -c '%s %Y %a' "$path")
      ((8#$mode & 8#222)) || attribute=ro
      echo "file $name $size $(date -d "@$((mtime - mtime % 2))" '+%Y-%m-%d %H:%M:%S') $attribute"
    fi
  done
}

# Where two files first differ: "at byte N (offset N-1): 0xAA on Linux, 0xBB under Wine",
# or which one ends first.
first_difference() {
  local report at
  report=$(cmp "$1" "$2" 2>&1) && return
  case $report in
    *"EOF on $1"*) echo "${report#*EOF on "$1" }: the Linux one is shorter"; return ;;
    *"EOF on $2"*) echo "${report#*EOF on "$2" }: the Wine one is shorter"; return ;;
  esac
  at=$(sed -n 's/.* byte \([0-9]*\).*/\1/p' <<<"$report")
  [[ -n $at ]] || { echo "($report)"; return; }
  printf 'at byte %d (offset %d): 0x%s on Linux, 0x%s under Wine\n' "$at" "$((at - 1))" \
    "$(od -An -tx1 -j "$((at - 1))" -N1 "$1" | tr -d ' ')" \
    "$(od -An -tx1 -j "$((at - 1))" -N1 "$2" | tr -d ' ')"
}

host_way() {  # IN OUT: the host's way to make a file writable, and the host folder the
  # installer's last line names (each side has its own), replaced by one word
  sed -E -e "s/chmod u\+w '[^']*'/HOST-WAY/g" \
    -e 's/^(install: the file manager is installed in [^ ]+) \([^)]*\)/\1 (HOST-FOLDER)/' \
    -e 's/clear Read-only in the Properties of .* \(or attrib -r "[^"]*" at a command prompt\)/HOST-WAY/g' \
    "$1" >"$2"
}

same_stream() {  # WHAT LINUX_FILE WINDOWS_FILE
  cmp -s "$2" "$3" && return
  {
    echo "$1 differs $(first_difference "$2" "$3")"
    echo "--- Linux (cat -A, first differing lines):"
    diff <(cat -A "$2") <(cat -A "$3") | head -n 20 || true
  } >&2
  fail "$1 is not the same on both"
}

# The drive every case starts from: the stand-in distribution in C:\DIST, three
# archivers (their host names in small letters, one in capitals) in C:\ARC and an editor
# in C:\ED. Files are copied with their times, so both sides start alike to the second.
template=$work/template
mkdir -p "$template"
"$linux_build/bin/viq-mkdist" "$template/DIST" --table ARJZIP >/dev/null ||
  fail "viq-mkdist could not write the stand-in distribution"
mkdir -p "$template/ARC" "$template/ED"
echo program >"$template/ARC/arj.exe"
echo program >"$template/ARC/pkunzip.exe"
echo program >"$template/ARC/LHA.EXE"
echo editor >"$template/ED/q.exe"
touch -d '1994-06-12 10:20:31' "$template/ARC/"* "$template/ED/q.exe"
# A summer date and an odd second for the distribution: the installed files take its DOS
# time (seconds in steps of two), in summer time where the local zone has one.
touch -d '2024-07-15 13:45:27' "$template/DIST/"*

# The help without its "Drives:" section, which names the host's own places and drives.
# Words of the Linux help that the Windows one must not have: the host root as C:, the
# terminal's locale.
linux_words=("C: is / (the whole host)" "locale")

# The Wine prefix is made on its first run (a few seconds), and the Wine server is
# started: the cases after it start at once. The usage text names the program "install"
# on both; what C: is without VIQ_DRIVE_C, and how the answers are read, is each host's
# own (both are made from docs/help/install.txt).
for option in --help --version; do
  current_case="install $option"
  run_windows "$work" "$work" /dev/null "$work/windows.usage" "$work/windows.usage.err" "$option"
  [[ $status -eq 0 ]] ||
    fail "install.exe did not run under Wine (exit code $status): $(cat "$work/windows.usage.err")"
  "$linux_build/bin/install" "$option" >"$work/linux.usage" 2>&1 </dev/null
  if [ "$option" = --help ]; then
    grep -qF 'C: is / (the whole host)' "$work/linux.usage" ||
      fail "expected the Linux help to say C: is /"
    grep -qF "the drives are Windows' own (C: is C:\\," "$work/windows.usage" ||
      fail "expected the Windows help to say C: is Windows' own C:"
    [ "$(head -1 "$work/linux.usage")" = "$(head -1 "$work/windows.usage" | tr -d '\r')" ] ||
      fail "expected the same usage line, got $(head -1 "$work/windows.usage")"
    for words in "${linux_words[@]}"; do
      grep -qF "$words" "$work/linux.usage" || fail "expected the Linux help to say $words"
      if grep -qF "$words" "$work/windows.usage"; then
        fail "the Windows help says $words, which is Linux's"
      fi
    done
  else
    same_stream "the output" "$work/linux.usage" "$work/windows.usage"
  fi
  same_stream "standard error" /dev/null "$work/windows.usage.err"
done

# NAME ANSWERS EXPECT_EXIT INSTALLED SETUP
#   ANSWERS with the escapes of printf %b; EXPECT_EXIT the Linux exit code the case is
#   meant to have; INSTALLED the installation's host directory below C: ("" when nothing
#   is installed); SETUP a shell command run in each side's drive before the installer.
run_case() {
  local name=$1 answers=$2 expect_exit=$3 installed=$4 setup=$5
  current_case=$name
  local here=$work/$name linux_status windows_status side
  mkdir -p "$here"
  printf %b "$answers" >"$here/answers"
  for side in linux windows; do
    cp -a "$template" "$here/$side"
    (cd "$here/$side" && eval "$setup")
  done

  run_linux "$here/linux" "$here/linux/DIST" "$here/answers" "$here/linux.out" "$here/linux.err"
  linux_status=$status
  run_windows "$here/windows" "$here/windows/DIST" "$here/answers" "$here/windows.out" \
    "$here/windows.err"
  windows_status=$status

  # The case is what it says it is on Linux, else the comparison proves little.
  [[ $linux_status -eq $expect_exit ]] ||
    fail "the Linux install ended with $linux_status, not $expect_exit: $(cat "$here/linux.err")"
  [[ -s $here/linux.out || -s $here/linux.err ]] || fail "the Linux install wrote nothing"
  if [[ -n $installed ]]; then
    [[ -f $here/linux/$installed/VIQ.PRG ]] || fail "the Linux install made no $installed/VIQ.PRG"
  fi

  [[ $linux_status -eq $windows_status ]] ||
    fail "exit code $linux_status on Linux, $windows_status under Wine;" \
      "Wine's standard error: $(cat "$here/windows.err")"
  same_stream "standard output" "$here/linux.out" "$here/windows.out"
  # The advice for a read-only file names each host's own way to make it writable, by
  # design; the rest of standard error is the same.
  host_way "$here/linux.err" "$here/linux.err.cmp"
  host_way "$here/windows.err" "$here/windows.err.cmp"
  same_stream "standard error" "$here/linux.err.cmp" "$here/windows.err.cmp"

  # The lock file VIQ.LCK is made when each side runs: its time is that moment's.
  listing "$here/linux" | sed -E 's#^(file .*VIQ\.LCK 0) [^ ]+ [^ ]+ #\1 (now) #' >"$here/linux.list"
  listing "$here/windows" | sed -E 's#^(file .*VIQ\.LCK 0) [^ ]+ [^ ]+ #\1 (now) #' \
    >"$here/windows.list"
  if ! cmp -s "$here/linux.list" "$here/windows.list"; then
    diff -u --label Linux --label Wine "$here/linux.list" "$here/windows.list" >&2 || true
    fail "the drives differ (the diff above: names, sizes, DOS times, attributes)"
  fi
  local kind path
  while read -r kind path _; do
    [[ $kind == file ]] || continue
    cmp -s "$here/linux/$path" "$here/windows/$path" ||
      fail "$path (below the drive) differs" \
        "$(first_difference "$here/linux/$path" "$here/windows/$path")"
  done <"$here/linux.list"

  if [[ -n $installed ]]; then
    local linux_loader=0 windows_loader=0
    "$linux_build/bin/viq-loader" "$here/linux/$installed" settings >"$here/linux.settings" 2>&1 ||
      linux_loader=$?
    "$linux_build/bin/viq-loader" "$here/windows/$installed" settings \
      >"$here/windows.settings" 2>&1 || windows_loader=$?
    [[ $linux_loader -eq 0 ]] ||
      fail "viq-loader settings on the Linux installation: $(cat "$here/linux.settings")"
    [[ $windows_loader -eq 0 ]] ||
      fail "viq-loader settings on the Wine installation: $(cat "$here/windows.settings")"
    if ! cmp -s "$here/linux.settings" "$here/windows.settings"; then
      diff -u --label Linux --label Wine "$here/linux.settings" "$here/windows.settings" >&2 || true
      fail "viq-loader settings differ"
    fi
  fi
  echo "wine_install: $name: the same on both"
}

# A long target name, cut to 8.3 on the disk (VERYLONG) while the slots keep it as typed;
# the archivers found in C:\ARC, so the archiver list and the extension table are written;
# an editor as the default viewer.
run_case archivers 'C:\\VERYLONGNAME\nc:\\arc\nc:\\ed\\q.exe\n' 0 VERYLONG ':'
[[ -f $work/archivers/linux/VERYLONG/VIQ_ARCH.DAT ]] ||
  fail "the Linux install wrote no VIQ_ARCH.DAT"

# An existing directory in other letters, holding an old file that is replaced; no
# archive directory and no viewer; the answers end in CR LF, as a Windows editor writes.
run_case existing 'c:\\Existing\r\n\r\n\r\n' 0 existing \
  'mkdir existing && head -c 5000 /dev/zero >existing/VIQ.HLP'

# The distribution's own directory: nothing is copied, its VIQ.PRG and VIQ.COM are patched
# in place.
run_case in-place 'c:\\dist\n\n\n' 0 DIST ':'

# A distribution dated before 1980: what the installer stamps with its date gets DOS's
# first moment, 1980-01-01 00:00 local time.
run_case old-distribution 'c:\\viq\n\n\n' 0 VIQ 'touch -d "1975-05-05 05:05:05" DIST/*'
grep -q "^file VIQ/VIQ.PRG 140000 1980-01-01 00:00:00 rw$" "$work/old-distribution/linux.list" ||
  fail "the Linux install did not stamp VIQ.PRG with 1980-01-01 00:00"

# A name DOS cannot hold: refused as typed and asked again; the empty answer after it
# cancels, and nothing is installed.
run_case refused-name 'C:\\V.I.Q\n\n\n' 0 '' ':'
grep -q "V.I.Q is no DOS name (one dot at most, after a name), <PRESS ENTER>" \
  "$work/refused-name/linux.out" ||
  fail "the Linux install did not refuse C:\\V.I.Q: $(cat "$work/refused-name/linux.out")"

# A drive that is not there: the stop for want of space, and its reason.
run_case no-drive 'q:\\viq\n' 1 '' ':'
grep -q "^install: Q: is no drive here" "$work/no-drive/linux.err" ||
  fail "the Linux install did not say why: $(cat "$work/no-drive/linux.err")"

# Relative targets, as DOS takes them from the current directory C:\DIST.
run_case relative 'viq\n\n\n' 0 DIST/VIQ ':'
run_case parent-relative '..\\up\n\n\n' 0 UP ':'

# The answers ran out before the first question was answered: nothing installed, exit 1;
# an empty answer is the cancel, exit 0, with its line.
run_case no-answers '' 1 '' ':'
run_case cancelled '\n' 0 '' ':'
grep -q "^install: the installation was cancelled; nothing was installed$" \
  "$work/cancelled/linux.err" || fail "the Linux install did not say it was cancelled"

# A second installation: the old list is kept as VIQ_VIEW.BAK and named on standard error.
run_case second 'c:\\viq\nc:\\arc\n\n' 0 VIQ \
  'mkdir VIQ && printf "C:\\\\MINE.EXE\\r\\n" >VIQ/VIQ_VIEW.DAT &&
   touch -d "2020-01-01 12:00:00" VIQ/VIQ_VIEW.DAT'
grep -q "^file VIQ/VIQ_VIEW.BAK 13 " "$work/second/linux.list" ||
  fail "the Linux install kept no VIQ_VIEW.BAK: $(cat "$work/second/linux.list")"

# A read-only VIQ.PRG in the distribution: the run-time error and its line in words.
run_case read-only 'c:\\viq\n\n\n' 5 '' 'chmod a-w DIST/VIQ.PRG'
grep -q "^install: C:\\\\DIST\\\\VIQ.PRG: the file is read-only" "$work/read-only/linux.err" ||
  fail "the Linux install did not name the read-only VIQ.PRG: $(cat "$work/read-only/linux.err")"

# A read-only file in the target that a copy must replace: that copy is reported, the
# others go on, and the run ends with exit code 1.
run_case read-only-target 'c:\\viq\n\n\n' 1 VIQ \
  'mkdir VIQ && echo old >VIQ/VIQ.HLP && chmod a-w VIQ/VIQ.HLP'
grep -q "Error copying VIQ.HLP" "$work/read-only-target/linux.out" ||
  fail "the Linux install did not report the copy over the read-only VIQ.HLP"

echo "wine_install: PASS"
