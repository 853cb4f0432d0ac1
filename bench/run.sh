#!/usr/bin/env bash
# Builds the benchmarks (Release, in build-bench), runs all of them and prints the table of
# medians, each as a ratio against its reference measured in the same run. Exit status 1
# when a figure is outside its budget or could not be measured.
#
#   bench/run.sh                        one run, 9 repetitions (under two minutes)
#   BENCH_RUNS=3 bench/run.sh           three runs; the table takes the median over them
#   BENCH_REPETITIONS=3 bench/run.sh    fewer repetitions, for a quick look
#   VIQ_BENCH_IDLE_S=3 bench/run.sh     a shorter idle wait than the 10 s of the figure
#   VIQ_BENCH_DISPLAY=:172 bench/run.sh the first X display number to try for Xvfb
#                                       (the first free one from there on; default :99)
#   BENCH_DOC=1 bench/run.sh            writes the table into docs/performance.md too
#
# Missing Debian packages are installed first, as for the tests. The idle figure needs
# Xvfb; where it cannot be had, that figure is reported missing.
#
# The web page's figures (first and second visit bytes, first frame, idle against the
# page without a program) are a benchmark of their own, in headless Chromium:
#   scripts/build_web.sh && node bench/web_page.mjs
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD
build=$top/build-bench
repetitions=${BENCH_REPETITIONS:-9}
runs=${BENCH_RUNS:-1}

# One run at a time: two would share the build and the results, and slow each other down.
mkdir -p "$build"
exec 9>"$build/bench.lock"
flock -n 9 || { echo "Waiting for another bench/run.sh to finish ..."; flock 9; }

scripts/ensure_packages.sh run test  # libbenchmark-dev and xvfb among them
command -v python3 >/dev/null || { echo "bench/report.py needs python3: apt-get install python3"; exit 1; }

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVIQ_BUILD_TESTS=OFF \
  -DVIQ_BUILD_BENCH=ON >/dev/null
ninja -C "$build" viq-bench-drawing viq-bench-programs >/dev/null

# The paging figure's reference: VIQCFG as it was before the list was let go between
# pages (it read each page straight on from the open list), built once beside.
reference_commit=eaed8946afd56016487a74007b0a58cd15fc511c
reference=$build/reference-$reference_commit
if [ ! -x "$reference/build/bin/VIQCFG" ]; then
  if git -C "$top" cat-file -e "$reference_commit^{commit}" 2>/dev/null; then
    echo "Building the paging reference (VIQCFG of ${reference_commit:0:7}) once ..."
    rm -rf "$reference" && mkdir -p "$reference/src"
    git -C "$top" archive "$reference_commit" | tar -x -C "$reference/src"
    cmake -S "$reference/src" -B "$reference/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    ninja -C "$reference/build" -j"${VIQ_JOBS:-6}" VIQCFG >/dev/null
  else
    echo "The paging reference ${reference_commit:0:7} is not in this checkout: its figure is missing"
  fi
fi
[ -x "$reference/build/bin/VIQCFG" ] && export VIQ_BENCH_REFERENCE_BIN=$reference/build/bin

out=$build/bench
flags=(--benchmark_repetitions="$repetitions" --benchmark_enable_random_interleaving=true
       --benchmark_out_format=json)
if command -v xvfb-run >/dev/null && command -v Xvfb >/dev/null; then
  # A display of our own, so that the idle figure never depends on the user's desktop.
  display=${VIQ_BENCH_DISPLAY:-:99}
  on_display=(xvfb-run -a -n "${display#:}" -s "-screen 0 1280x1024x24 -nolisten tcp")
else
  echo "Xvfb not found: the idle figure is skipped (apt-get install xvfb)"
  on_display=(env -u DISPLAY)
fi

failed() {
  echo "A benchmark program failed; the end of $1:"
  tail -n 20 "$1"
  exit 1
}

results=()
for run in $(seq "$runs"); do
  echo "Run $run of $runs: drawing (in process), then the programs (whole processes;" \
       "idle 3 x ${VIQ_BENCH_IDLE_S:-10} s), $repetitions repetitions each ..."
  "$out/viq-bench-drawing" "${flags[@]}" --benchmark_out="$out/drawing-$run.json" \
    >"$out/drawing-$run.log" 2>&1 || failed "$out/drawing-$run.log"
  "${on_display[@]}" "$out/viq-bench-programs" "${flags[@]}" \
    --benchmark_out="$out/programs-$run.json" >"$out/programs-$run.log" 2>&1 ||
    failed "$out/programs-$run.log"
  results+=("$out/drawing-$run.json" "$out/programs-$run.json")
done

echo
status=0
doc=()
[ "${BENCH_DOC:-0}" = 1 ] && doc=(--doc "$top/docs/performance.md")
python3 "$top/bench/report.py" --markdown "$out/results.md" "${doc[@]}" "${results[@]}" || status=$?
echo "Table also in $out/results.md; raw results in $out/drawing-N.json and $out/programs-N.json"
exit "$status"
