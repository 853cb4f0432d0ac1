#!/bin/bash
# Builds the browser site: build-web/site/ holds index.html, the page's script and style,
# the terminal component, and VIQCFG, install and viq-mkdist as .js and .wasm; any static server can
# serve it. Installs what is missing first: Debian's emscripten and chromium (for the
# test), the page's npm packages (web/package-lock.json, npm ci).
#   scripts/build_web.sh            the site
#   scripts/build_web.sh --serve    the site, then served on http://127.0.0.1:8080/
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/build-web
site=$out/site
serve=no
for argument in "$@"; do
  case $argument in
    --serve) serve=yes ;;
    *) echo "usage: $0 [--serve]" >&2; exit 2 ;;
  esac
done

say() { echo "build_web: $*"; }

missing=()
command -v emcc >/dev/null || missing+=(emscripten)
command -v chromium >/dev/null || missing+=(chromium)
for package in console-setup-linux hershey-fonts-data nlohmann-json3-dev ninja-build; do
  dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
done
if ((${#missing[@]} > 0)); then
  say "installing ${missing[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
fi

# Emscripten's tools are node scripts that need Debian's node modules (acorn among them),
# also when the node first on PATH is not Debian's own.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

if [ ! -d "$root/web/node_modules/@xterm/xterm" ] || [ ! -d "$root/web/node_modules/puppeteer-core" ] ||
   [ ! -d "$root/web/node_modules/fflate" ] || [ ! -d "$root/web/node_modules/browser-fs-access" ] ||
   [ "$root/web/package-lock.json" -nt "$root/web/node_modules/.package-lock.json" ]; then
  say "npm ci in web/"
  (cd "$root/web" && npm ci --no-audit --no-fund --loglevel=error)
fi

# The one library the build finds with CMake, header-only: a prefix of its own, since a
# cross build looks for packages only below the prefixes it is given.
json=$out/deps/nlohmann-json
if [ ! -d "$json/include/nlohmann" ]; then
  mkdir -p "$json/include" "$json/share/cmake"
  cp -r /usr/include/nlohmann "$json/include/"
  cp -r /usr/share/cmake/nlohmann_json "$json/share/cmake/"
fi

if [ ! -f "$out/build.ninja" ]; then
  say "configuring build-web/"
  emcmake cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVIQ_WITH_SDL=OFF \
    -DVIQ_BUILD_TESTS=OFF -DCMAKE_FIND_ROOT_PATH="$json" -DCMAKE_PREFIX_PATH="$json" >"$out/configure.log" 2>&1 ||
    { cat "$out/configure.log" >&2; exit 1; }
fi
# A failed build leaves no site behind, so that nothing serves or tests an older one.
rm -rf "$site"
say "building VIQCFG, install and viq-mkdist"
ninja -C "$out" -j "${VIQ_JOBS:-8}" VIQCFG viq_install_program viq-mkdist >"$out/build.log" 2>&1 ||
  { tail -n 40 "$out/build.log" >&2; exit 1; }

mkdir -p "$site"
cp "$root/web/index.html" "$root/web/page.js" "$root/web/page.css" "$site/"
# The kept try and the folder copy, with their npm libraries (bundled: nothing comes from
# elsewhere at run time): browser-fs-access's file input and download fallbacks, fflate's zip.
cp "$root/web/kept_try.js" "$root/web/folder_fallback.js" "$root/web/folder_files.js" "$site/"
cp "$root/web/node_modules/browser-fs-access/dist/index.modern.js" "$site/browser-fs-access.js"
cp "$root/web/node_modules/fflate/umd/index.js" "$site/fflate.js"
cp "$root/web/node_modules/@xterm/xterm/lib/xterm.js" "$root/web/node_modules/@xterm/xterm/css/xterm.css" "$site/"
cp "$out/bin/VIQCFG.js" "$out/bin/VIQCFG.wasm" "$site/"
# The installer's script names its .wasm after the program file it was linked as.
cp "$out/bin/viq-install.js" "$site/install.js"
cp "$out/bin/viq-install.wasm" "$site/"
# The stand-in distribution's maker, for the page's try-it mode.
cp "$out/bin/viq-mkdist.js" "$out/bin/viq-mkdist.wasm" "$site/"

bytes=$(du -cb "$site"/* | tail -n 1 | cut -f 1)
compressed=$(for file in "$site"/*; do gzip -9c "$file" | wc -c; done | awk '{ s += $1 } END { print s }')
say "site: build-web/site/, $bytes bytes ($compressed bytes gzip-compressed)"

if [ "$serve" = yes ]; then
  exec node "$root/web/serve.mjs" "$site" 8080
fi
