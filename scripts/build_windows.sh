#!/usr/bin/env bash
# Builds the programs for 64-bit Windows on this Debian machine: mingw-w64 compiles, the
# libraries come from Debian's own source packages (SDL2, zlib, libpng) and from
# libgtest-dev's sources, cross-built statically once into build-windows/, and Wine runs
# what was built.
#
#   scripts/build_windows.sh                    the libraries, the programs, their zip,
#                                               then the tests
#   scripts/build_windows.sh --ctest            all that, then the tests run under Wine
#   scripts/build_windows.sh --check-toolchain  SDL2, then only a one-file SDL2 program,
#                                               run under Wine (docs/windows-port.md)
#
# The source packages are fetched with apt's own source download through a private apt
# configuration in build-windows/apt/, made from this machine's Debian sources: the
# machine's apt setup, lists and caches are only read, never changed. A library is built
# once; delete its folder (build-windows/sdl2-*, ...) to build it again.
#
# Environment: VIQ_WINDOWS_BUILD the build tree (default build-windows), VIQ_JOBS the
# parallel jobs (default 8), VIQ_TEST_DISPLAY an X display for the check's real window
# (an Xvfb is started there when none runs; without it the check uses SDL's dummy video).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
out=${VIQ_WINDOWS_BUILD:-$root/build-windows}
jobs=${VIQ_JOBS:-8}
triple=x86_64-w64-mingw32
toolchain=$root/cmake/mingw-w64-x86_64.cmake
wineprefix=$out/wineprefix
timings=$out/timings.txt

mode=build
case "${1:-}" in
  "") ;;
  --check-toolchain) mode=check ;;
  --ctest) mode=ctest ;;
  -h | --help)
    awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' "$0"
    exit 0 ;;
  *)
    echo "usage: scripts/build_windows.sh [--ctest | --check-toolchain]" >&2
    exit 2 ;;
esac

say() { echo "build_windows: $*" >&2; }
fail() { say "FAIL: $*"; exit 1; }

# Runs a step and writes how long it took to the timings file.
timed() {
  local label=$1
  shift
  local start end
  start=$(date +%s.%N)
  "$@"
  end=$(date +%s.%N)
  local seconds
  seconds=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.2f", b - a }')
  say "$label: $seconds s"
  printf '%s\t%s s\n' "$label" "$seconds" >>"$timings"
}

# quietly LOG COMMAND...: runs the command with its output in build-windows/logs/LOG; when
# it fails, the end of that log is shown.
quietly() {
  local log=$out/logs/$1
  shift
  mkdir -p "$out/logs"
  if ! "$@" >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    fail "$* (whole output in $log)"
  fi
}

# Waits until the Wine server of the build's prefix has ended (it lingers a few seconds
# after its last program), so that the next program starts a fresh Wine session.
wine_settle() {
  env WINEPREFIX="$wineprefix" wineserver -w
}

run_wine() {
  env WINEPREFIX="$wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" wine "$@"
}

# ---------------------------------------------------------------------------------------
# Packages of the cross build.

packages=(g++-mingw-w64-x86-64-posix wine wine64 zip cmake ninja-build dpkg-dev
          libgtest-dev nlohmann-json3-dev xvfb xdotool groff-base)

install_packages() {
  local missing=() package
  for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
      missing+=("$package")
  done
  ((${#missing[@]})) || return 0
  say "installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 \
    install -y -qq "${missing[@]}" >/dev/null
}

# ---------------------------------------------------------------------------------------
# A private apt configuration that knows the source packages of this machine's Debian.

apt_dir=$out/apt

# Writes deb-src entries for the machine's Debian entries: those whose suite is this
# release (its codename, or codename-updates, codename-security, ...). Entries of other
# vendors' repositories are left out: they seldom publish sources.
write_source_entries() {
  local codename
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  mkdir -p "$apt_dir/etc/sources.list.d"
  : >"$apt_dir/etc/sources.list"
  local file
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] || continue
    awk -v codename="$codename" '
      function ours(suite) {
        return codename == "" || suite == codename || index(suite, codename "-") == 1
      }
      $1 == "deb" {
        i = 2
        if ($i ~ /^\[/) { while (i < NF && $i !~ /\]$/) i++; i++ }
        if (!ours($(i + 1))) next
        line = $0
        sub(/^[ \t]*deb[ \t]+/, "deb-src ", line)
        print line
      }' "$file" >>"$apt_dir/etc/sources.list"
  done
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    awk -v codename="$codename" '
      function ours(suite) {
        return codename == "" || suite == codename || index(suite, codename "-") == 1
      }
      function reset() { n = 0; types = ""; suites = ""; enabled = 1 }
      function flush(   i, count, list, kept) {
        if (n && enabled && types ~ /(^|[ \t])deb([ \t]|$)/) {
          count = split(suites, list, /[ \t]+/)
          kept = ""
          for (i = 1; i <= count; i++) if (list[i] != "" && ours(list[i])) kept = kept " " list[i]
          if (kept != "") {
            print "Types: deb-src"
            print "Suites:" kept
            for (i = 1; i <= n; i++)
              if (key[i] != "types" && key[i] != "suites" && key[i] != "enabled") print text[i]
            print ""
          }
        }
        reset()
      }
      BEGIN { reset() }
      /^#/ { next }
      /^[ \t]*$/ { flush(); next }
      /^[ \t]/ { if (n) text[n] = text[n] "\n" $0; next }
      {
        n++
        key[n] = tolower(substr($0, 1, index($0, ":") - 1))
        text[n] = $0
        value = substr($0, index($0, ":") + 1)
        if (key[n] == "types") types = value
        if (key[n] == "suites") suites = value
        if (key[n] == "enabled") enabled = (value !~ /no/)
      }
      END { flush() }' "$file" >"$apt_dir/etc/sources.list.d/$(basename "$file")"
  done
  if ! grep -qs . "$apt_dir/etc/sources.list" "$apt_dir"/etc/sources.list.d/*.sources; then
    fail "no Debian entry for '${codename:-this release}' in /etc/apt/sources.list or /etc/apt/sources.list.d/"
  fi
}

write_apt_config() {
  mkdir -p "$apt_dir"/etc/apt.conf.d "$apt_dir"/etc/preferences.d \
           "$apt_dir"/state/lists/partial "$apt_dir"/cache/archives/partial
  write_source_entries
  {
    echo "Dir::State \"$apt_dir/state\";"
    echo "Dir::Cache \"$apt_dir/cache\";"
    echo "Dir::Etc::SourceList \"$apt_dir/etc/sources.list\";"
    echo "Dir::Etc::SourceParts \"$apt_dir/etc/sources.list.d\";"
    echo "Dir::Etc::Parts \"$apt_dir/etc/apt.conf.d\";"
    echo "Dir::Etc::Preferences \"$apt_dir/etc/preferences\";"
    echo "Dir::Etc::PreferencesParts \"$apt_dir/etc/preferences.d\";"
    echo "Acquire::Languages \"none\";"
    # Downloads run as the calling user, who owns this folder.
    echo "APT::Sandbox::User \"$(id -un)\";"
    # How this machine reaches its mirrors (proxies, date checks), taken from its own
    # configuration; the rest of it (hooks, other lists) stays out.
    apt-config dump |
      grep -E '^Acquire::(https?|ftp)::|^Acquire::(Check-Valid-Until|Check-Date|Retries|ForceIPv4|ForceIPv6) ' ||
      true
  } >"$apt_dir/apt.conf"
}

apt_private() { APT_CONFIG=$apt_dir/apt.conf "$@"; }

sources_updated=
update_source_lists() {
  [ -z "$sources_updated" ] || return 0
  write_apt_config
  apt_private apt-get update -qq
  sources_updated=yes
}

# fetch_source PACKAGE: unpacks Debian's source of PACKAGE into build-windows/sources/;
# the folder is left in $fetched.
fetch_source() {
  local package=$1
  update_source_lists
  local dir=$out/sources/$package
  rm -rf "$dir"
  mkdir -p "$dir" "$out/logs"
  # The newest version the mirrors serve: a mirror may list a version in its index and
  # still lack its files, then the next older one is taken.
  local version got=""
  for version in $(apt_private apt-cache showsrc --only-source "$package" |
                   awk '/^Version:/ { print $2 }' | sort -u | sort_versions); do
    if (cd "$dir" && apt_private apt-get source -qq --only-source "$package=$version" \
          >"$out/logs/fetch-$package.log" 2>&1); then
      got=$version
      break
    fi
    say "$package $version: the mirror does not serve it, trying an older version"
    find "$dir" -mindepth 1 -delete
  done
  [ -n "$got" ] || { cat "$out/logs/fetch-$package.log" >&2; fail "apt-get source $package failed"; }
  fetched=$(find "$dir" -mindepth 1 -maxdepth 1 -type d | head -n 1)
  [ -n "$fetched" ] || fail "apt-get source $package unpacked nothing"
}

# Sorts Debian versions read one a line, newest first.
sort_versions() {
  local versions=() version i j
  while read -r version; do versions+=("$version"); done
  for ((i = 0; i < ${#versions[@]}; i++)); do
    for ((j = i + 1; j < ${#versions[@]}; j++)); do
      if dpkg --compare-versions "${versions[j]}" gt "${versions[i]}"; then
        version=${versions[i]}; versions[i]=${versions[j]}; versions[j]=$version
      fi
    done
  done
  ((${#versions[@]} == 0)) || printf '%s\n' "${versions[@]}"
}

# The Debian version of an unpacked source, without its epoch.
source_version() {
  dpkg-parsechangelog -l "$1/debian/changelog" -S Version | sed 's/^[0-9]*://'
}

# The prefix of a library built before, when there is one.
built_prefix() {
  local stamp
  stamp=$(ls -d "$out"/"$1"-*/.built 2>/dev/null | sort -V | tail -n 1 || true)
  [ -z "$stamp" ] || dirname "$stamp"
}

# finish_library PREFIX SOURCE_PACKAGE BUILD: marks the library built and drops its
# unpacked source and its build folder (over 100 MB together; the prefix is what stays).
finish_library() {
  touch "$1/.built"
  [ -z "$2" ] || rm -rf "${out:?}/sources/$2"
  rm -rf "${out:?}/deps-build/$3"
}

cmake_cross() {
  local log=$1
  shift
  quietly "$log" cmake -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
        -DVIQ_WINDOWS_PREFIXES="$prefixes" -DVIQ_WINEPREFIX="$wineprefix" "$@"
}

# ---------------------------------------------------------------------------------------
# The libraries, each built once into build-windows/NAME-VERSION.

prefixes=""

# ensure_from_source NAME SOURCE_PACKAGE SHOWN BUILD: the library NAME, built once from
# Debian's source package SOURCE_PACKAGE into build-windows/NAME-VERSION by the function
# BUILD, which finds the unpacked source in $library_source and installs into
# $library_prefix; SHOWN names the library in the messages. (The first fetch also makes
# the private apt lists.)
ensure_from_source() {
  local name=$1 package=$2 shown=$3 build=$4
  library_prefix=$(built_prefix "$name")
  if [ -z "$library_prefix" ]; then
    timed "fetch the $shown source" fetch_source "$package"
    library_source=$fetched
    library_prefix=$out/$name-$(source_version "$library_source")
    timed "cross-build $shown statically (-j$jobs)" "$build"
    finish_library "$library_prefix" "$package" "$name"
  fi
  say "$shown: $library_prefix"
  prefixes="$prefixes${prefixes:+;}$library_prefix"
}

build_sdl2_from_source() {
  local build=$out/deps-build/sdl2
  rm -rf "$build"
  cmake_cross sdl2-configure.log -S "$library_source" -B "$build" \
    -DCMAKE_INSTALL_PREFIX="$library_prefix" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF
  quietly sdl2-build.log ninja -C "$build" -j "$jobs" install
}
ensure_sdl2() { ensure_from_source sdl2 libsdl2 SDL2 build_sdl2_from_source; }

build_zlib_from_source() {
  local source=$library_source prefix=$library_prefix
  # zlib's own configure, for mingw and static only (its CMake build would link the
  # programs against zlib1.dll).
  (cd "$source" && quietly zlib-configure.log env CHOST="$triple" CC="$triple-gcc-posix" \
     AR="$triple-ar" RANLIB="$triple-ranlib" ./configure --static --prefix="$prefix")
  quietly zlib-build.log make -C "$source" -j "$jobs" libz.a
  mkdir -p "$prefix/lib" "$prefix/include"
  cp "$source/libz.a" "$prefix/lib/"
  cp "$source/zlib.h" "$source/zconf.h" "$prefix/include/"
}
ensure_zlib() { ensure_from_source zlib zlib zlib build_zlib_from_source; }

build_libpng_from_source() {
  local build=$out/deps-build/libpng
  rm -rf "$build"
  cmake_cross libpng-configure.log -S "$library_source" -B "$build" \
    -DCMAKE_INSTALL_PREFIX="$library_prefix" \
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
  quietly libpng-build.log ninja -C "$build" -j "$jobs" install
}
ensure_libpng() { ensure_from_source libpng libpng1.6 libpng build_libpng_from_source; }

ensure_googletest() {
  gtest_prefix=$(built_prefix googletest)
  if [ -z "$gtest_prefix" ]; then
    gtest_prefix=$out/googletest-$(dpkg-query -W -f='${Version}' libgtest-dev)
    timed "cross-build GoogleTest statically from libgtest-dev's source (-j$jobs)" \
      build_googletest_from_source
    finish_library "$gtest_prefix" "" googletest
  fi
  say "GoogleTest: $gtest_prefix"
  prefixes="$prefixes${prefixes:+;}$gtest_prefix"
}

build_googletest_from_source() {
  local build=$out/deps-build/googletest
  rm -rf "$build"
  cmake_cross googletest-configure.log -S /usr/src/googletest -B "$build" -DCMAKE_INSTALL_PREFIX="$gtest_prefix" \
    -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON -DBUILD_SHARED_LIBS=OFF
  quietly googletest-build.log ninja -C "$build" -j "$jobs" install
}

# The JSON library is headers only, the same for every target: Debian's own package is
# copied into a prefix of the build tree, so that nothing of the Linux host's /usr/include
# comes onto the cross build's include path.
ensure_nlohmann_json() {
  json_prefix=$(built_prefix nlohmann-json)
  if [ -z "$json_prefix" ]; then
    json_prefix=$out/nlohmann-json-$(dpkg-query -W -f='${Version}' nlohmann-json3-dev)
    mkdir -p "$json_prefix/include" "$json_prefix/share/cmake"
    cp -r /usr/include/nlohmann "$json_prefix/include/"
    cp -r /usr/share/cmake/nlohmann_json "$json_prefix/share/cmake/"
    finish_library "$json_prefix" "" nlohmann-json
  fi
  say "nlohmann-json: $json_prefix"
  prefixes="$prefixes${prefixes:+;}$json_prefix"
}

# ---------------------------------------------------------------------------------------
# A program is one .exe: every DLL it imports is Windows' own.

# The DLLs of Windows itself (and of its DirectX and input parts) that a program may
# import; anything else (libstdc++-6.dll, libwinpthread-1.dll, SDL2.dll, ...) would have
# to lie beside the .exe.
windows_dlls=(kernel32 user32 gdi32 winmm imm32 ole32 oleaut32 version advapi32 setupapi
              shell32 msvcrt ucrtbase ws2_32 comdlg32 comctl32 dwmapi uxtheme hid dinput8
              xinput1_1 xinput1_2 xinput1_3 xinput1_4 xinput9_1_0 bcrypt crypt32 userenv
              ntdll shlwapi rpcrt4 dbghelp 'api-ms-win-.*')
windows_dll_pattern="^($(IFS='|'; echo "${windows_dlls[*]}"))\\.dll\$"

check_imports() {
  local exe=$1 dll foreign=()
  while read -r dll; do
    if ! echo "$dll" | tr '[:upper:]' '[:lower:]' | grep -Eq "$windows_dll_pattern"; then
      foreign+=("$dll")
    fi
  done < <("$triple-objdump" -p "$exe" | awk '/DLL Name:/ { print $3 }')
  ((${#foreign[@]} == 0)) || fail "$(basename "$exe") needs DLLs beside it: ${foreign[*]}"
  say "$(basename "$exe") imports only Windows' own DLLs:" \
      "$("$triple-objdump" -p "$exe" | awk '/DLL Name:/ { printf "%s ", $3 }')"
}

# ---------------------------------------------------------------------------------------
# The toolchain check: a one-file SDL2 program, built and run under Wine.

check_exe=$out/viq-windows-check.exe

run_check_dummy() {
  SDL_VIDEODRIVER=dummy run_wine "$check_exe" >"$out/check/run.log" 2>&1 ||
    { cat "$out/check/run.log" >&2; fail "the check program failed under Wine"; }
  grep -q "windows check: ok" "$out/check/run.log" ||
    { cat "$out/check/run.log" >&2; fail "the check program did not report ok"; }
}

# On a real X display: the window appears, and a click made with xdotool reaches it.
run_check_window() {
  local display=$1 xvfb_pid="" check_pid window
  if ! DISPLAY=$display xdotool getdisplaygeometry >/dev/null 2>&1; then
    Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    local tries=0
    until DISPLAY=$display xdotool getdisplaygeometry >/dev/null 2>&1; do
      ((++tries < 100)) || fail "Xvfb did not start on $display"
      sleep 0.1
    done
  fi
  # The session's desktop belongs to the display it was started on.
  wine_settle
  DISPLAY=$display run_wine "$check_exe" --wait-click 60 >"$out/check/window.log" 2>&1 &
  check_pid=$!
  window=$(DISPLAY=$display timeout 60 xdotool search --sync --onlyvisible \
           --name "viq windows check" | head -n 1) || true
  local status=0
  if [ -n "$window" ]; then
    DISPLAY=$display xdotool mousemove --window "$window" 200 150 click 1
    wait "$check_pid" || status=$?
  else
    kill "$check_pid" 2>/dev/null || true
    status=1
  fi
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid"
  if ((status != 0)) || ! grep -q "windows check: click at" "$out/check/window.log"; then
    cat "$out/check/window.log" >&2
    fail "the check window under Wine on $display got no click"
  fi
  say "window on $display: $(grep 'click at' "$out/check/window.log")"
}

check_toolchain() {
  ensure_sdl2
  local build=$out/check
  rm -rf "$build"
  cmake_cross check-configure.log -S "$root/scripts/windows_check" -B "$build"
  quietly check-build.log ninja -C "$build"
  cp "$build/viq-windows-check.exe" "$check_exe"
  say "$(basename "$check_exe"): $(stat -c %s "$check_exe") bytes"
  printf 'size of viq-windows-check.exe\t%s bytes\n' "$(stat -c %s "$check_exe")" >>"$timings"
  check_imports "$check_exe"
  if [ ! -d "$wineprefix" ]; then
    timed "Wine run of the check program, making the Wine prefix" run_check_dummy
  fi
  wine_settle
  timed "Wine run of the check program, Wine not running" run_check_dummy
  timed "Wine run of the check program, Wine server running" run_check_dummy
  say "$(grep 'windows check: ok' "$out/check/run.log")"
  if [ -n "${VIQ_TEST_DISPLAY:-}" ]; then
    run_check_window "$VIQ_TEST_DISPLAY"
  fi
  say "toolchain check passed"
}

# ---------------------------------------------------------------------------------------
# The programs and their zip.

programs=(VIQCFG install viq-mkdist viq-loader)

# The four programs and the files beside them first (the zip needs nothing else), then
# everything else: the tests.
program_targets=(VIQCFG viq_install_program viq-mkdist viq-loader viq_windows_package)
build_with_ninja() {
  ninja -C "$out" -j "$jobs" "${program_targets[@]}" ||
    fail "the programs did not build for Windows (docs/windows-port.md: the state of the port)"
}
build_tests_with_ninja() {
  ninja -C "$out" -j "$jobs" || fail "the tests did not build for Windows"
}

# The whole test suite, each test program under Wine (CMAKE_CROSSCOMPILING_EMULATOR).
# Now and then (a few times in a thousand starts, when many start at once) Wine loses a
# new process while setting it up, before any of its program runs: the test program then
# fails with no output at all, or its child does not start ("Internal error"). A test
# that fails so is run again, up to twice; every test that needed it is named.
run_ctest() {
  wine_settle
  ctest --test-dir "$out" -j "$jobs" --output-on-failure --repeat until-pass:3 \
    >"$out/logs/ctest.log" 2>&1 || {
    grep -E '^[0-9]+% tests passed|\*\*\*Failed|Not Run|Timeout' "$out/logs/ctest.log" >&2
    fail "tests failed under Wine (whole output in $out/logs/ctest.log)"
  }
  local again
  again=$(grep -E 'Test +#[0-9]+: .*\*\*\*(Failed|Exception)' "$out/logs/ctest.log" |
          sed -E 's/.*Test +#[0-9]+: ([^ ]+).*/\1/' | sort -u || true)
  [ -z "$again" ] || say "passed on another attempt under Wine: $(echo $again)"
  say "$(grep -E '^[0-9]+% tests passed' "$out/logs/ctest.log")"
}

build_programs() {
  ensure_sdl2
  ensure_zlib
  ensure_libpng
  ensure_googletest
  ensure_nlohmann_json
  timed "configure the programs" cmake_cross configure.log -S "$root" -B "$out" -DVIQ_BUILD_TESTS=ON
  timed "build the programs (-j$jobs)" build_with_ninja
  local program
  for program in "${programs[@]}"; do
    [ -f "$out/bin/$program.exe" ] || fail "$out/bin/$program.exe was not built"
    check_imports "$out/bin/$program.exe"
  done
  local stage=$out/zip
  rm -rf "$stage" "$out/viq-windows-x64.zip"
  mkdir -p "$stage"
  for program in "${programs[@]}"; do
    cp "$out/bin/$program.exe" "$stage/$(echo "$program" | tr '[:lower:]' '[:upper:]').EXE"
  done
  # Made by the build (cmake/windows_package.cmake).
  cp -r "$out/windows/README.txt" "$out/windows/COPYRIGHT.txt" "$out/windows/manual" \
    "$out/windows/docs" "$out/windows/pictures" "$stage/"
  check_readme "$stage/README.txt"
  (cd "$stage" && zip -q -r -X "$out/viq-windows-x64.zip" ./*)
  check_zip "$out/viq-windows-x64.zip"
  say "$out/viq-windows-x64.zip"
  timed "build the tests (-j$jobs)" build_tests_with_ninja
}

# README.txt as Windows' own tools show it: every line ended by CR LF, under 120 lines;
# every file it names (NAME.txt, NAME.md, NAME.EXE) is one of the zip's.
check_readme() {
  local lines bare named
  for named in $(grep -o '[A-Za-z0-9_-]*\.\(txt\|md\|EXE\)' "$1" | sort -u); do
    [ -n "$(find "$(dirname "$1")" -name "$named")" ] ||
      fail "$(basename "$1") names $named, which the zip does not hold"
  done
  lines=$(wc -l <"$1")
  bare=$(grep -c -v $'\r$' "$1" || true)
  ((bare == 0)) || fail "$(basename "$1"): $bare lines without CR LF"
  [ -z "$(tail -c 1 "$1")" ] || fail "$(basename "$1"): its last line has no line end"
  ((lines < 120)) || fail "$(basename "$1"): $lines lines, expected under 120"
  say "$(basename "$1"): $lines lines, each ended by CR LF"
}

# The zip holds exactly the programs and the files beside them.
zip_files=(COPYRIGHT.txt INSTALL.EXE README.txt VIQ-LOADER.EXE VIQ-MKDIST.EXE VIQCFG.EXE
           manual/INSTALL.txt manual/VIQ-LOADER.txt manual/VIQ-MKDIST.txt manual/VIQCFG.txt
           docs/dos-drives.txt docs/dos-names.txt docs/environment.txt docs/failures.txt
           docs/file-manager-reads.txt docs/input-scripts.txt docs/installer.txt
           docs/list-safety.txt docs/mends.txt docs/reinstalling.txt docs/windows.txt
           pictures/archiver-editor.png pictures/association-editor.png
           pictures/columns-dialog.png pictures/key-help.png pictures/menu.png)
check_zip() {
  local listed expected
  listed=$(zip -sf "$1" | sed -n 's/^  //p' | grep -v '/$' | LC_ALL=C sort)
  expected=$(printf '%s\n' "${zip_files[@]}" | LC_ALL=C sort)
  [ "$listed" = "$expected" ] ||
    fail "$(basename "$1") holds other files than expected:$(diff <(echo "$expected") <(echo "$listed") | sed 's/^/ /')"
  local file
  for file in "$out"/windows/pictures/*.png; do
    [ "$(head -c 8 "$file" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] ||
      fail "$(basename "$file") is no PNG"
  done
  for file in "$out"/windows/manual/*.txt; do
    grep -q '^NAME' "$file" || fail "$(basename "$file") has no NAME section"
  done
  say "$(basename "$1"): ${#zip_files[@]} files, as expected"
}

mkdir -p "$out"
: >"$timings"
timed "install the packages that are missing" install_packages
if [ "$mode" = check ]; then
  check_toolchain
else
  build_programs
  if [ "$mode" = ctest ]; then
    timed "run the tests under Wine (-j$jobs)" run_ctest
  fi
fi
