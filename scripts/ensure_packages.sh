#!/usr/bin/env bash
# Installs the Debian packages that are missing for what the arguments name:
#   run   building the programs and running them (./run.sh)
#   test  building and running the tests, the sanitizer build, the Debian package test
#         and the benchmarks (./test.sh, bench/run.sh)
# Without an argument, both.
set -euo pipefail

run_packages=(cmake ninja-build g++ pkg-config libpng-dev zlib1g-dev libsdl2-dev
              console-setup-linux hershey-fonts-data nlohmann-json3-dev)
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev
               xvfb xdotool x11-apps imagemagick tmux clang libclang-rt-14-dev
               dpkg-dev file lintian desktop-file-utils man-db clang-format
               python3 binutils)  # the include and link checks
test_packages+=(dosbox)  # the DOS emulator that the interop test runs headless
test_packages+=(graphviz)  # the pictures of docs/ (scripts/make_diagrams.sh)
test_packages+=(firefox-esr)  # the page's test in a browser without a directory picker

(($#)) || set -- run test
packages=()
for need in "$@"; do
  case $need in
    run) packages+=("${run_packages[@]}") ;;
    test) packages+=("${run_packages[@]}" "${test_packages[@]}") ;;
    *) echo "usage: $0 [run] [test]" >&2; exit 2 ;;
  esac
done

missing=()
for package in "${packages[@]}"; do
  [[ " ${missing[*]} " == *" $package "* ]] && continue
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing+=("$package")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
fi
