#!/usr/bin/env bash
# The main job: installs what is missing, builds, makes a stand-in distribution of the
# file manager, installs it with `install` into a sample drive under build/, and opens
# VIQCFG on that installation through the stand-in loader, in a window. Without a
# display it plays a short scripted tour headless and writes a PNG of each screen. At the
# end the stand-in file manager reads the installation back: its settings, what opening
# a ZIP file runs and what extracting one runs.
set -euo pipefail
cd "$(dirname "$0")"
scripts/ensure_packages.sh run
# The configure's own summary (which backends this build has) and nothing else of it;
# only the programs are built: the tests are ./test.sh's.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo |
  awk '/^-- viq /{shown=1} /^-- Configuring done/{shown=0} shown'
ninja -C build VIQCFG viq_install_program viq-mkdist viq-loader

top=$PWD
sample=$top/build/sample
rm -rf "$sample"
mkdir -p "$sample/distribution" "$sample/drive_c/ARCHIVE"
build/bin/viq-mkdist "$sample/distribution"
# Stand-ins for archivers in the archive directory, so that the installer finds them.
for archiver in ARJ.EXE PKZIP.EXE PKUNZIP.EXE LHA.EXE; do
  printf 'stand-in archiver\r\n' >"$sample/drive_c/ARCHIVE/$archiver"
done

# The installer's answers: target directory, archive directory, default viewer (none:
# an empty line, which makes it NOTHING).
export VIQ_DRIVE_C=$sample/drive_c
(cd "$sample/distribution" &&
  printf 'C:\\VIQ\nC:\\ARCHIVE\n\n' | VIQ_DRIVE_D="$PWD" "$top/build/bin/install" >"$sample/install.log")
echo "Installed into $sample/drive_c/VIQ (drive C: is $sample/drive_c); installer log: $sample/install.log"

has_display() {
  [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || return 1
  [ -z "${DISPLAY:-}" ] || ! command -v xdpyinfo >/dev/null || xdpyinfo >/dev/null 2>&1
}

status=0
if has_display; then
  echo "Opening VIQCFG in a window; quit with its buttons or by closing the window."
  build/bin/viq-loader "$sample/drive_c/VIQ" || status=$?
else
  tour=$top/build/tour
  rm -rf "$tour"
  mkdir -p "$tour"
  sed "s|@TOUR@|$tour|g" scripts/tour.txt >"$tour/tour.txt"
  VIQ_VIDEO=headless VIQ_SCRIPT="$tour/tour.txt" VIQ_SCREENSHOT="$tour/99-end.png" \
    build/bin/viq-loader "$sample/drive_c/VIQ" || status=$?
  echo "No display: played a scripted tour headless. Screens:"
  ls -1 "$tour"/*.png
fi

# What the file manager would make of the installation now.
for command in "settings" "open DEMO.ZIP" "extract DEMO.ZIP C:\\OUT"; do
  echo
  echo "\$ viq-loader build/sample/drive_c/VIQ $command"
  # shellcheck disable=SC2086  # the command's words
  build/bin/viq-loader "$sample/drive_c/VIQ" $command
done
exit "$status"
