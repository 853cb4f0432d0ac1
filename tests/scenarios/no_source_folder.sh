#!/bin/sh
# no_source_folder.sh SOURCE_DIR PROGRAM...: fails when a built program holds the path of
# the source tree. The build names every source file by its path inside the tree, so the
# run-time error places ("Runtime error N at SSSS:OOOO.") and the debug information are
# the same wherever the checkout lies.
export LC_ALL=C
source_dir=$1
shift
status=0
for program in "$@"; do
  if grep -F -a -q "$source_dir/" "$program"; then
    echo "expected no path under $source_dir/ in $program, got:"
    grep -a -o "$source_dir/[[:graph:]]*" "$program" | sort -u | head -5
    status=1
  fi
done
[ "$status" -ne 0 ] || echo "none of $# programs holds a path under $source_dir/"
exit "$status"
