#!/bin/bash
# Builds the browser site: build-web/site/ holds index.html, the page's scripts and style,
# the terminal component, VIQCFG, install and viq-mkdist as .js and .wasm, the service
# worker that keeps the site for offline use (with the list of the site's files and their
# SHA-256), the web app manifest with its icons and the favicon (drawn by the native
# viq-make-icon, built in build-web/native/), and beside each file its brotli (.br) and
# gzip (.gz) compressed copy for a server that sends those (web/serve.mjs does); any
# static server can serve it. Installs what is missing first: Debian's emscripten,
# chromium (for the test) and brotli, the page's npm packages (web/package-lock.json,
# npm ci).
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
command -v brotli >/dev/null || missing+=(brotli)
for package in console-setup-linux hershey-fonts-data nlohmann-json3-dev ninja-build libpng-dev; do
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
   [ ! -d "$root/web/node_modules/terser" ] ||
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

# Optimised for size: every byte of the programs is fetched on a first visit (the page's
# budget, docs/web-page.md). Configured each time, so that a change of these options
# reaches a build folder made before it.
say "configuring build-web/"
emcmake cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DVIQ_WITH_SDL=OFF \
  -DVIQ_BUILD_TESTS=OFF -DCMAKE_FIND_ROOT_PATH="$json" -DCMAKE_PREFIX_PATH="$json" >"$out/configure.log" 2>&1 ||
  { cat "$out/configure.log" >&2; exit 1; }
# A failed build leaves no site behind, so that nothing serves or tests an older one.
rm -rf "$site"
say "building VIQCFG, install and viq-mkdist"
ninja -C "$out" -j "${VIQ_JOBS:-8}" VIQCFG viq_install_program viq-mkdist >"$out/build.log" 2>&1 ||
  { tail -n 40 "$out/build.log" >&2; exit 1; }

# The icon tool runs on this machine: a native build of it alone.
native=$out/native
if [ ! -f "$native/build.ninja" ]; then
  say "configuring build-web/native/ (the icon tool)"
  cmake -S "$root" -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVIQ_WITH_SDL=OFF \
    -DVIQ_BUILD_TESTS=OFF >"$out/native-configure.log" 2>&1 ||
    { cat "$out/native-configure.log" >&2; exit 1; }
fi
ninja -C "$native" -j "${VIQ_JOBS:-8}" viq-make-icon >"$out/native-build.log" 2>&1 ||
  { tail -n 40 "$out/native-build.log" >&2; exit 1; }

mkdir -p "$site"
cp "$root/web/index.html" "$root/web/page.js" "$root/web/page.css" "$root/web/fit.js" \
  "$root/web/offline.js" "$root/web/access.js" "$root/web/run_guard.js" \
  "$root/web/manifest.webmanifest" "$site/"
(cd "$site" && "$native/packaging/viq-make-icon" --one-size favicon.ico viq-48.png --scale 4 viq-192.png \
  --scale 8 viq-384.png)
# The kept try and the folder copy, with their npm libraries (bundled: nothing comes from
# elsewhere at run time): browser-fs-access's file input and download fallbacks, fflate's zip.
cp "$root/web/kept_try.js" "$root/web/folder_fallback.js" "$root/web/folder_files.js" "$site/"
cp "$root/web/node_modules/browser-fs-access/dist/index.modern.js" "$site/browser-fs-access.js"
cp "$root/web/node_modules/fflate/umd/index.js" "$site/fflate.js"
cp "$root/web/node_modules/@xterm/xterm/lib/xterm.js" "$root/web/node_modules/@xterm/xterm/css/xterm.css" "$site/"
# The programs: VIQCFG, the installer (its script names its .wasm after the program file it
# was linked as: install.js loads viq-install.wasm) and the stand-in distribution's maker,
# for the page's try-it mode. Each program's script is the compiler's glue, spaced tight
# but with its names in full: terser (npm) makes the same script smaller.
terser=$root/web/node_modules/.bin/terser
for program in VIQCFG:VIQCFG viq-install:install viq-mkdist:viq-mkdist; do
  "$terser" "$out/bin/${program%%:*}.js" --compress --mangle --output "$site/${program##*:}.js"
  cp "$out/bin/${program%%:*}.wasm" "$site/"
done

# The service worker with the list of every other file of the site and its SHA-256; the
# list's own digest names the version, so that a changed file makes a new worker.
node --input-type=module - "$root/web/service-worker.js" "$site" <<'LIST'
import {createHash} from 'node:crypto';
import {readdirSync, readFileSync, writeFileSync} from 'node:fs';
const [source, site] = process.argv.slice(2);
const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');
const files = {};
for (const name of readdirSync(site).sort()) files[name] = sha256(readFileSync(`${site}/${name}`));
const version = sha256(JSON.stringify(files)).slice(0, 16);
const text = readFileSync(source, 'utf8').replace(/\/\* site files \*\/.*\/\* end of site files \*\//,
                                                  `/* site files */ ${JSON.stringify({version, files})} /* end of site files */`);
if (!text.includes(version)) throw new Error('the service worker has no place for the list of files');
writeFileSync(`${site}/service-worker.js`, text);
LIST

bytes=$(du -cb "$site"/* | tail -n 1 | cut -f 1)
for file in "$site"/*; do
  brotli -q 11 -n -f -o "$file.br" "$file"
  gzip -9nc "$file" >"$file.gz"
done
brotli_bytes=$(cat "$site"/*.br | wc -c)
gzip_bytes=$(cat "$site"/*.gz | wc -c)
say "site: build-web/site/, $bytes bytes ($brotli_bytes bytes brotli-compressed, $gzip_bytes gzip)"

if [ "$serve" = yes ]; then
  exec node "$root/web/serve.mjs" "$site" 8080
fi
