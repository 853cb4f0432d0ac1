#!/usr/bin/env bash
# The Debian package end to end: makes it from a built tree (default build/), checks it
# with lintian and desktop-file-validate, then in a throwaway root installs it with dpkg,
# runs the programs from PATH (versions, a stand-in distribution installed through a
# pipe, the configuration program and the loader on it, the manual pages), removes it,
# and checks that nothing of it is left.
#
# The throwaway root is this machine's / under an overlay whose changes go to memory, in
# a mount namespace of its own (unshare), entered with chroot: dpkg -i and dpkg -r change
# only that copy, so a viq-setup installed on the machine stays as it was, and the
# machine's package list is the same after the test as before it (the test checks that).
# Inside, PATH holds only the system's folders, so programs installed under /usr/local
# (cmake --install) are not the ones tested. Needs root (CI runs as root) or sudo.
#
#   scripts/package_test.sh [BUILD]
#   scripts/package_test.sh --inside DEB VERSION   (the steps in the throwaway root)
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = --inside ]; then
  deb=$2
  version=$3
  inside=true
else
  inside=false
  build=${1:-build}
fi

fail() {
  echo "package test: $*" >&2
  exit 1
}

if ! $inside; then
version=$(sed -n 's/^project(viq VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || fail "no version in CMakeLists.txt"
deb=$build/package/viq-setup_${version}_$(dpkg --print-architecture).deb
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
rm -rf "$build/package"
cpack -G DEB --config "$build/CPackConfig.cmake" >"$tmp/cpack.log" 2>&1 ||
  fail "cpack: $(cat "$tmp/cpack.log")"
[ -f "$deb" ] || fail "cpack made no $deb"
echo "package: $deb ($(stat -c %s "$deb") bytes)"

# No error and no warning: a warning that has to stay is explained in docs/package.md and
# named here with --suppress-tags.
lintian --fail-on error,warning "$deb" 2> >(grep -v 'running with root privileges' >&2)
echo "lintian: no error, no warning"


as_root=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null && sudo -n true 2>/dev/null ||
    { echo "package test: installing needs root or sudo: not installed" >&2; exit 0; }
  as_root=(sudo)
fi
command -v unshare >/dev/null || fail "unshare is missing (apt-get install util-linux)"

dpkg-deb -x "$deb" "$tmp/unpacked"
desktop-file-validate "$tmp/unpacked/usr/share/applications/viqcfg.desktop"
file "$tmp/unpacked/usr/share/icons/hicolor/48x48/apps/viqcfg.png" | grep -q 'PNG image data, 48 x 48' ||
  fail "the icon is no 48 x 48 PNG"

# The throwaway root: an overlay of / whose upper layer is a tmpfs of this namespace
# alone, with /proc, /dev and a /tmp of its own; this script runs in it with the package.
machine_before=$(dpkg -l | md5sum)
cp scripts/package_test.sh "$deb" "$tmp/"
"${as_root[@]}" unshare --mount --propagation private bash -c '
  set -euo pipefail
  scratch=$1 deb=$2 version=$3
  mkdir -p "$scratch/layers"
  mount -t tmpfs viq-package-test "$scratch/layers"
  mkdir "$scratch/layers/upper" "$scratch/layers/work" "$scratch/layers/root"
  root=$scratch/layers/root
  mount -t overlay viq-package-test -o "lowerdir=/,upperdir=$scratch/layers/upper,workdir=$scratch/layers/work" "$root"
  mount -t proc proc "$root/proc"
  mount --rbind /dev "$root/dev"
  mount -t tmpfs tmpfs "$root/tmp"
  cp "$scratch/package_test.sh" "$scratch/$(basename "$deb")" "$root/tmp/"
  chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LC_ALL=C.UTF-8 \
    TMPDIR=/tmp bash /tmp/package_test.sh --inside "/tmp/$(basename "$deb")" "$version"
' package-test "$tmp" "$deb" "$version"
machine_after=$(dpkg -l | md5sum)
[ "$machine_before" = "$machine_after" ] ||
  fail "dpkg -l of this machine changed while the package was tested (another package operation at the same time?)"
echo "dpkg -l of this machine: the same before and after ($machine_after)"
exit 0
fi

# From here on in the throwaway root (--inside).
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
[ "$(dirname "$0")" = /tmp ] || fail "--inside runs only in the throwaway root"

if dpkg-query -W -f='${db:Status-Status}' viq-setup 2>/dev/null | grep -qx installed; then
  echo "viq-setup is installed on this machine: the throwaway root replaces it, the machine keeps it"
fi
# A program of the same name that `cmake --install` left under /usr/local (here a decoy
# that fails) is not the one tested.
mkdir -p /usr/local/bin
printf '#!/bin/sh\necho "the /usr/local decoy ran" >&2\nexit 99\n' >/usr/local/bin/viqcfg
chmod +x /usr/local/bin/viqcfg
# Also where the machine's dpkg leaves out manual pages and documentation (small images).
dpkg -i --path-include='/usr/share/man/man1/viq*' --path-include='/usr/share/doc/viq-setup/*' \
  "$deb" >"$tmp/dpkg.log" 2>&1 || fail "dpkg -i: $(cat "$tmp/dpkg.log")"
dpkg -s viq-setup | grep -qx 'Status: install ok installed' || fail "dpkg -s: not installed"
dpkg -L viq-setup >"$tmp/files"
grep -qx /usr/bin/install "$tmp/files" && fail "the package holds /usr/bin/install"
for program in viqcfg viq-install viq-mkdist viq-loader; do
  [ "$(command -v "$program")" = "/usr/bin/$program" ] || fail "$program is not /usr/bin/$program"
done

# Each program names itself as installed: in --version, in its usage and in a refusal.
for program in viqcfg viq-install viq-mkdist viq-loader; do
  got=$("$program" --version)
  [ "$got" = "$program $version" ] || fail "$program --version: expected $program $version, got $got"
  got=$("$program" --help | head -1)
  [[ $got == "usage: $program" || $got == "usage: $program "* ]] ||
    fail "$program --help: expected usage: $program ..., got $got"
  status=0
  "$program" --hepl 2>"$tmp/refusal" || status=$?
  [ "$status" -eq 2 ] && [ "$(tail -1 "$tmp/refusal")" = "($program --help tells more)" ] ||
    fail "$program --hepl: expected exit code 2 and ($program --help tells more), got $status: $(cat "$tmp/refusal")"
done
echo "viqcfg --version: $(viqcfg --version)"
# An argument too many, and a VIQ_ value the program cannot use, end it with exit code 2.
refused() {  # EXPECTED-FIRST-LINE COMMAND...
  local expected=$1 status=0
  shift
  "$@" </dev/null >/dev/null 2>"$tmp/refusal" || status=$?
  [ "$status" -eq 2 ] && [ "$(head -1 "$tmp/refusal")" = "$expected" ] ||
    fail "$*: expected exit code 2 and \"$expected\", got $status: $(cat "$tmp/refusal")"
}
refused 'viqcfg: takes one argument, got a second: /tmp/other' viqcfg 'C:\VIQ\' /tmp/other
refused 'viq-install: takes no argument, got C:\VIQ' viq-install 'C:\VIQ'
refused 'viqcfg: VIQ_VIDEO is "headles"; it takes sdl (a window, the default) or headless (no window; input from VIQ_SCRIPT)' \
  env VIQ_VIDEO=headles viqcfg 'C:\VIQ\'
refused 'viq-install: VIQ_DRIVE_C is "/nonexistent"; it takes a host directory that exists (empty: no drive)' \
  env VIQ_DRIVE_C=/nonexistent viq-install
echo "viqcfg, viq-install: an argument too many and a value they cannot use refused"

# A stand-in distribution, installed through a pipe into drive C:, then the
# configuration program on that installation, straight and through the loader.
drive=$tmp/c
mkdir -p "$drive/ARCHIVE"
printf 'stand-in archiver\r\n' >"$drive/ARCHIVE/PKUNZIP.EXE"
viq-mkdist "$tmp/dist" >/dev/null
(cd "$tmp/dist" &&
  printf 'C:\\VIQ\nC:\\ARCHIVE\nNOTHING\n' | VIQ_DRIVE_C="$drive" viq-install >"$tmp/install.log") ||
  fail "viq-install ended with $?: $(tail -5 "$tmp/install.log")"
for file in VIQ.COM VIQ.PRG VIQCFG.PRG VIQ_VIEW.DAT VIQ_ARCH.DAT; do
  [ -s "$drive/VIQ/$file" ] || fail "viq-install left no $file"
done
cmp -s /usr/bin/viqcfg "$drive/VIQ/VIQCFG.PRG" || fail "VIQCFG.PRG is not the installed viqcfg"
echo "viq-install: installed a stand-in distribution into C:\\VIQ"

printf 'click 375 435\n' >"$tmp/quit.txt"  # Quit without Save
export VIQ_DRIVE_C=$drive VIQ_VIDEO=headless VIQ_SCRIPT=$tmp/quit.txt
viqcfg 'C:\VIQ\' || fail "viqcfg on the installation ended with $?"
viq-loader "$drive/VIQ" >/dev/null || fail "viq-loader on the installation ended with $?"
mkdir -p "$drive/EMPTY"
status=0
viqcfg --desktop 'C:\EMPTY\' 2>/dev/null || status=$?
[ "$status" -eq 2 ] || fail "viqcfg --desktop on a folder without an installation: expected 2, got $status"
unset VIQ_DRIVE_C VIQ_VIDEO VIQ_SCRIPT
# The installed viqcfg finds its window module (here without a display, so it refuses
# the window, but only after the module was loaded).
grep -q '/viq-setup/viq-window.so$' "$tmp/files" || fail "the package holds no window module"
env -u DISPLAY -u WAYLAND_DISPLAY VIQ_VIDEO=sdl VIQ_DRIVE_C="$drive" viqcfg 'C:\VIQ\' \
  >/dev/null 2>"$tmp/window.err" || true
if grep -q 'cannot be loaded' "$tmp/window.err"; then
  fail "the installed viqcfg: $(cat "$tmp/window.err")"
fi
echo "viqcfg: the window module is found where the package puts it"

MANWIDTH=80 LC_ALL=C man -P cat viqcfg >"$tmp/viqcfg.txt" 2>"$tmp/man.err" ||
  fail "man viqcfg: $(cat "$tmp/man.err")"
grep -q 'viqcfg - configure an installation of the VIQ file manager' "$tmp/viqcfg.txt" ||
  fail "man -P cat viqcfg shows no NAME line"
for page in viq-install viq-mkdist viq-loader; do
  man -w "$page" >/dev/null || fail "no manual page for $page"
done
echo "man -P cat viqcfg: $(wc -l <"$tmp/viqcfg.txt") lines"

dpkg -r viq-setup >"$tmp/dpkg.log" 2>&1 || fail "dpkg -r: $(cat "$tmp/dpkg.log")"
if dpkg -s viq-setup >/dev/null 2>&1; then
  fail "dpkg -s still knows viq-setup: $(dpkg-query -W -f='${db:Status-Abbrev}' viq-setup)"
fi
# Every file is gone; a directory may stay only where it is another package's or holds
# what is not ours.
left=0
while IFS= read -r path; do
  if [ -d "$path" ] && [ ! -L "$path" ]; then
    [ -z "$(ls -A "$path")" ] && ! dpkg-query -S "$path" >/dev/null 2>&1 &&
      { echo "left behind: empty directory $path" >&2; left=1; }
  elif [ -e "$path" ] || [ -L "$path" ]; then
    echo "left behind: $path" >&2
    left=1
  fi
done <"$tmp/files"
((left == 0)) || fail "dpkg -r left files of viq-setup"
echo "dpkg -r: none of the $(wc -l <"$tmp/files") paths of viq-setup is left"
