#!/usr/bin/env bash
# Builds the benchmarks (Release, in build-bench), runs all of them and prints the table of
# medians, each as a ratio against its reference measured in the same run. Exit status 1
# when a figure is outside its budget or could not be measured.
#
#   bench/run.sh                 everything (about three minutes)
#   BENCH_REPETITIONS=3 bench/run.sh   fewer repetitions, for a quick look
#   VIQ_BENCH_IDLE_S=3 bench/run.sh    a shorter idle wait than the 10 s of the figure
#
# The idle figure needs Xvfb (apt-get install xvfb); without it that figure is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD
build=$top/build-bench
repetitions=${BENCH_REPETITIONS:-9}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVIQ_BUILD_TESTS=OFF \
  -DVIQ_BUILD_BENCH=ON >/dev/null
ninja -C "$build" viq-bench-drawing viq-bench-programs >/dev/null

out=$build/bench
flags=(--benchmark_repetitions="$repetitions" --benchmark_enable_random_interleaving=true
       --benchmark_out_format=json)

echo "Drawing (in process, $repetitions repetitions) ..."
"$out/viq-bench-drawing" "${flags[@]}" --benchmark_out="$out/drawing.json" >"$out/drawing.log" 2>&1

echo "Programs (whole processes, $repetitions repetitions; idle 3 x ${VIQ_BENCH_IDLE_S:-10} s) ..."
if command -v xvfb-run >/dev/null && command -v Xvfb >/dev/null; then
  # A display of our own, so that the idle figure never depends on the user's desktop.
  xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
    "$out/viq-bench-programs" "${flags[@]}" --benchmark_out="$out/programs.json" >"$out/programs.log" 2>&1
else
  echo "  Xvfb not found: the idle figure is skipped (apt-get install xvfb)"
  env -u DISPLAY "$out/viq-bench-programs" "${flags[@]}" --benchmark_out="$out/programs.json" \
    >"$out/programs.log" 2>&1
fi

echo
status=0
python3 "$top/bench/report.py" "$out/drawing.json" "$out/programs.json" "$out/results.md" || status=$?
echo "Table also in $out/results.md; raw results in $out/drawing.json and $out/programs.json"
exit "$status"
