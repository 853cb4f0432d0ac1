#!/bin/sh
# no_source_folder.sh SOURCE_DIR BINARY_DIR PROGRAM...: fails when a built program holds
# the path of the source tree. The build names every source file by its path inside the
# tree, so the run-time error places ("Runtime error N at SSSS:OOOO.") and the debug
# information are the same wherever the checkout lies. Paths under BINARY_DIR are the
# build's own (the libraries a cross build makes there from Debian's sources), not ours.
export LC_ALL=C
source_dir=$1
binary_dir=$2
shift 2
status=0
for program in "$@"; do
  found=$(grep -a -o "$source_dir/[[:graph:]]*" "$program" | grep -v -F "$binary_dir/" | sort -u)
  if [ -n "$found" ]; then
    echo "expected no path under $source_dir/ in $program, got:"
    echo "$found" | head -5
    status=1
  fi
done
[ "$status" -ne 0 ] || echo "none of $# programs holds a path under $source_dir/"
exit "$status"
