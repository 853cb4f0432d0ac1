#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once as built, once under
# AddressSanitizer and UndefinedBehaviorSanitizer, and once as built for Windows, under
# Wine, and once as a web page in a headless browser.
set -euo pipefail
cd "$(dirname "$0")"
scripts/ensure_packages.sh run test
# Which folder may include which (scripts/include_rules.txt, docs/include-rules.md).
scripts/check_includes.py
scripts/check_format.sh
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVIQ_BUILD_TESTS=ON >/dev/null
ninja -C build
# The programs' libraries call no C library or host function but those of the allow-list.
scripts/check_symbols.py build
# Among the tests, the real window (tests/scenarios/sdl_window.sh, on VIQ_TEST_DISPLAY).
ctest --test-dir build --output-on-failure -j "$jobs"
# The Debian package: made, checked by lintian, installed, used and removed in a throwaway
# root (the machine keeps its own packages).
scripts/package_test.sh build

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVIQ_SANITIZE=ON -DVIQ_BUILD_TESTS=ON \
  >/dev/null
ninja -C build-sanitize
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs"

# The Windows build (mingw-w64, its libraries cross-built once into build-windows/): every
# test under Wine, the window under Wine on Xvfb, and its installer against the Linux one.
scripts/build_windows.sh --ctest
scripts/check_symbols.py build-windows
VIQ_TEST_DISPLAY=${VIQ_WINE_TEST_DISPLAY:-:97} tests/scenarios/wine_window.sh build-windows build/bin
tests/scenarios/wine_install.sh build build-windows

# The browser: the site built with Debian's emscripten (scripts/build_web.sh) and the page
# tested in Debian's headless Chromium against the native programs' files and pictures.
scripts/build_web.sh
(cd web && node --test test/*.test.mjs)
