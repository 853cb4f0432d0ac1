#!/usr/bin/env bash
# The README's first steps as a new user follows them: the block between the markers
# <!-- first-steps --> and <!-- /first-steps --> is typed line by line into bash, in the
# checkout (here a folder whose build/ is the build tree under test), in a fresh HOME
# with a clean environment. Each line must end with exit code 0; the installer reads the
# answers that the README gives beside it from the terminal (here its standard input);
# where a line opens VIQCFG's window the run is headless with a script that clicks
# "Quit without Save". What the README shows between <!-- first-steps-output --> and
# <!-- /first-steps-output --> must be printed, line by line, in that order.
#
#   tests/scenarios/readme_first_steps.sh README BUILD_DIR     (ctest: readme_first_steps)
set -euo pipefail

readme=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
build=$(cd "$2" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/viq-first-steps-XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() {
  echo "readme_first_steps: $*" >&2
  exit 1
}

# The indented code lines between two markers, without their four blanks of indent.
between() {
  awk -v start="<!-- $1 -->" -v end="<!-- /$1 -->" '
    index($0, start) == 1 { inside = 1; next }
    index($0, end) == 1 { inside = 0; next }
    inside && /^    / { print substr($0, 5) }' "$readme"
}
between first-steps >"$work/steps.txt"
between first-steps-output >"$work/expected.txt"
[ -s "$work/steps.txt" ] || fail "no first-steps block in $readme"
[ -s "$work/expected.txt" ] || fail "no first-steps-output block in $readme"

# The checkout as the user has it after a build: the block names build/bin.
mkdir -p "$work/checkout" "$work/home"
ln -s "$build" "$work/checkout/build"
# The answers the README gives the installer: C:\VIQ, then Enter twice.
printf 'C:\\VIQ\n\n\n' >"$work/answers.txt"
printf 'click 375 435\n' >"$work/quit_without_save.txt"

# Each line of the block, then a check of its exit code that names the line.
number=0
while IFS= read -r line; do
  number=$((number + 1))
  printf '%s\n' "$line"
  # shellcheck disable=SC2016  # $status is the generated script's
  printf 'status=$?; [ "$status" -eq 0 ] || { echo "%d $status" >"%s"; exit 1; }\n' \
    "$number" "$work/failed_line"
done <"$work/steps.txt" >"$work/steps.sh"

# A clean environment, but for the sanitizers' options of a sanitizer build.
sanitizer_options=()
for name in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
  [ -z "${!name:-}" ] || sanitizer_options+=("$name=${!name}")
done
(cd "$work/checkout" &&
  env -i HOME="$work/home" PATH=/usr/bin:/bin LANG=C.UTF-8 "${sanitizer_options[@]}" \
    VIQ_VIDEO=headless VIQ_SCRIPT="$work/quit_without_save.txt" \
    bash "$work/steps.sh" <"$work/answers.txt" >"$work/out.txt" 2>"$work/err.txt") || {
  cat "$work/out.txt" "$work/err.txt" >&2
  read -r failed status <"$work/failed_line" || fail "the first steps' shell failed"
  fail "expected exit code 0 from line $failed of the first steps, got $status" \
    "(above: what they printed): $(sed -n "${failed}p" "$work/steps.txt")"
}

# What the README shows, in its order, among the lines printed.
expected_line=1
total=$(wc -l <"$work/expected.txt")
while IFS= read -r printed; do
  [ "$expected_line" -le "$total" ] || break
  want=$(sed -n "${expected_line}p" "$work/expected.txt")
  [ "$printed" = "$want" ] && expected_line=$((expected_line + 1))
done <"$work/out.txt"
if [ "$expected_line" -le "$total" ]; then
  cat "$work/out.txt" >&2
  fail "expected the README's line \"$(sed -n "${expected_line}p" "$work/expected.txt")\"" \
    "(line $expected_line of its shown output), got the output above without it"
fi
[ -f "$work/home/dos/c/VIQ/VIQ.PRG" ] || fail "expected ~/dos/c/VIQ/VIQ.PRG installed, got none"
echo "readme_first_steps: $number lines run, $total shown lines printed"
