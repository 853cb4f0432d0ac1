#!/usr/bin/env bash
# Draws the pictures of docs/ from their text sources with Graphviz (Debian's graphviz):
# docs/NAME.dot becomes docs/NAME.svg, which the pages show and the repository keeps. The
# layer picture's source, docs/architecture.dot, is made first from the includes of the
# tree (scripts/layer_graph.py), so the picture shows every include between two folders.
#
#   scripts/make_diagrams.sh           makes the layer source and draws every picture anew
#   scripts/make_diagrams.sh --check   fails, naming it, where a kept source or picture is
#                                      not what the includes and its source draw
#                                      (ctest: docs_diagrams)
set -euo pipefail
cd "$(dirname "$0")/.."
command -v dot >/dev/null || { echo "diagrams: dot is missing (apt-get install graphviz)"; exit 1; }
check=false
[ "${1:-}" = "--check" ] && check=true
stale=()
layers=$(python3 scripts/layer_graph.py)
if $check; then
  [ "$layers" = "$(cat docs/architecture.dot)" ] || stale+=("docs/architecture.dot")
else
  printf '%s\n' "$layers" >docs/architecture.dot
  echo "made docs/architecture.dot from the includes"
fi
for source in docs/*.dot; do
  picture=${source%.dot}.svg
  if $check && [ "$source" = docs/architecture.dot ]; then
    drawn=$(printf '%s\n' "$layers" | dot -Tsvg)
  else
    drawn=$(dot -Tsvg "$source")
  fi
  if $check; then
    [ -f "$picture" ] && [ "$drawn" = "$(cat "$picture")" ] || stale+=("$picture")
  else
    printf '%s\n' "$drawn" >"$picture"
    echo "drew $picture"
  fi
done
if ((${#stale[@]})); then
  echo "diagrams: not what the includes and their sources draw (scripts/make_diagrams.sh draws them anew):"
  printf '  %s\n' "${stale[@]}"
  exit 1
fi
$check && echo "diagrams: every picture of docs/ is what its source draws"
exit 0
