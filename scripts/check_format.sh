#!/usr/bin/env bash
# Fails when a C++ file of the project differs from .clang-format, naming each such file.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "format check: clang-format is missing"; exit 1; }
differ=()
while IFS= read -r file; do
  clang-format --dry-run --Werror "$file" >/dev/null 2>&1 || differ+=("$file")
done < <(git ls-files '*.cpp' '*.h' '*.h.in' 2>/dev/null || find . -path ./build\* -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
if ((${#differ[@]})); then
  echo "format check: these files differ from .clang-format (clang-format -i FILE...):"
  printf '  %s\n' "${differ[@]}"
  exit 1
fi
echo "format check: every C++ file is as .clang-format lays it out"
