#!/bin/sh
# The failure examples of docs/architecture.md and docs/failures.md, as the programs
# print them: `failures.sh CASE` prints what the page shows for CASE, the installation
# standing in a folder that the page calls /home/you/dos/c (drive C:). VIQ_BIN is the
# folder of the built programs (scripts/check_docs.py --programs runs it).
#   wrong-directory  VIQCFG started on a directory that is not the file manager's
#   read-only        VIQCFG on an installation whose VIQ.PRG is read-only
#   full-disk        an association added on a disk that fills up as the list is written
#   locked           the same while another program holds the lists' lock
#   read-only-dist   install in a distribution whose files are read-only
set -eu
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
export VIQ_DRIVE_C="$work" VIQ_VIDEO=headless VIQ_SCRIPT="$work/script.txt"
: >"$work/script.txt"
"$VIQ_BIN/viq-mkdist" "$work/VIQ" >/dev/null
printf 'C:\\VIEW.EXE\r\n' >"$work/VIQ/VIQ_VIEW.DAT"
mkdir "$work/UTILS"
printf 'x' >"$work/UTILS/DISPLAY.EXE"

# What a program writes on standard error, with the folder named as the page names it.
errors_of() {
  "$@" 2>&1 >/dev/null </dev/null | sed "s|$work|/home/you/dos/c|g" || true
}

case $1 in
  wrong-directory)
    printf '%s\n' "\$ VIQCFG 'C:\\NONE'"
    errors_of "$VIQ_BIN/VIQCFG" 'C:\NONE'
    echo
    # A host folder outside the drives, in a home folder the page calls /home/you.
    home=$(mktemp -d)
    mkdir "$home/empty"
    printf '%s\n' "\$ VIQCFG ~/empty"
    errors_of "$VIQ_BIN/VIQCFG" "$home/empty" | sed "s|$home|/home/you|g"
    rm -rf "$home"
    echo
    printf '%s\n' "\$ VIQCFG 'C:\\UTILS\\'"
    errors_of "$VIQ_BIN/VIQCFG" 'C:\UTILS\' ;;
  read-only)
    chmod a-w "$work/VIQ/VIQ.PRG"
    errors_of "$VIQ_BIN/VIQCFG" 'C:\VIQ\' ;;
  full-disk)
    # The association editor, then a new line: pcx opened by C:\UTILS\DISPLAY.EXE.
    printf '%s\n' 'click 65 95' 'click 320 300' 'click 100 40' 'type pcx' 'key enter' \
      'type c:\utils\display.exe FILE' 'key enter' >"$work/script.txt"
    errors_of env VIQ_FAULT=commit:1 "$VIQ_BIN/VIQCFG" 'C:\VIQ\' ;;
  locked)
    printf '%s\n' 'click 65 95' 'click 320 300' 'click 100 40' 'type pcx' 'key enter' \
      'type c:\utils\display.exe FILE' 'key enter' >"$work/script.txt"
    # This shell holds the lock all along (flock, as the programs lock it).
    exec 8>"$work/VIQ/VIQ.LCK"
    flock 8
    errors_of "$VIQ_BIN/VIQCFG" 'C:\VIQ\' 8>&- ;;
  read-only-dist)
    mv "$work/VIQ" "$work/DIST"
    chmod a-w "$work/DIST"/*
    cd "$work/DIST"
    errors_of "$VIQ_BIN/install" ;;
  *)
    echo "failures.sh: no example $1" >&2
    exit 2 ;;
esac
