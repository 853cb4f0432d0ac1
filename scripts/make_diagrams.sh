#!/usr/bin/env bash
# Draws the pictures of docs/ from their text sources with Graphviz (Debian's graphviz):
# docs/NAME.dot becomes docs/NAME.svg, which the pages show and the repository keeps.
#
#   scripts/make_diagrams.sh           draws every picture anew
#   scripts/make_diagrams.sh --check   fails, naming it, where a kept picture is not what
#                                      its source draws (ctest: docs_diagrams)
set -euo pipefail
cd "$(dirname "$0")/.."
command -v dot >/dev/null || { echo "diagrams: dot is missing (apt-get install graphviz)"; exit 1; }
check=false
[ "${1:-}" = "--check" ] && check=true
stale=()
for source in docs/*.dot; do
  picture=${source%.dot}.svg
  drawn=$(dot -Tsvg "$source")
  if $check; then
    [ -f "$picture" ] && [ "$drawn" = "$(cat "$picture")" ] || stale+=("$picture")
  else
    printf '%s\n' "$drawn" >"$picture"
    echo "drew $picture"
  fi
done
if ((${#stale[@]})); then
  echo "diagrams: not what their sources draw (scripts/make_diagrams.sh draws them anew):"
  printf '  %s\n' "${stale[@]}"
  exit 1
fi
$check && echo "diagrams: every picture of docs/ is what its source draws"
exit 0
