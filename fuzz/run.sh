#!/usr/bin/env bash
# Builds the fuzz targets with clang (AddressSanitizer, UndefinedBehaviorSanitizer,
# libFuzzer) in build-fuzz and runs each for SECONDS (default 60), all at once, starting
# from its kept corpus fuzz/corpus/<target>. Prints each target's executions.
#   fuzz/run.sh [SECONDS] [TARGET...]
# New inputs go to build-fuzz/corpus/<target>; a failing input to
# build-fuzz/artifacts/<target>-crash-*. With KEEP=1, up to five inputs of at most 512
# bytes that add coverage beyond the kept corpus (the largest such first) are copied into
# fuzz/corpus/<target>. SECONDS 0 only builds and, with KEEP=1, keeps from earlier runs.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(patch_points encode_command list_rewrite extension_table line_edit script_parse
    redo_record mount_lines)
fi

# The libraries get coverage feedback too; the fuzz targets add libFuzzer itself.
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer"
clang_major=$(clang++ -dumpversion | cut -d. -f1)
if [ "$clang_major" -lt 15 ]; then
  flags="$flags -isystem $PWD/fuzz/compat"  # std::source_location (fuzz/compat)
fi
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DVIQ_BUILD_FUZZ=ON -DVIQ_BUILD_TESTS=OFF -DVIQ_WITH_SDL=OFF \
  -DCMAKE_CXX_FLAGS="$flags" \
  >/dev/null
ninja -C build-fuzz "${targets[@]/#/fuzz_}"

if [ "$seconds" -le 0 ]; then targets_to_run=(); else targets_to_run=("${targets[@]}"); fi
mkdir -p build-fuzz/artifacts build-fuzz/logs
# The list-file target writes a file per input: a memory file system where there is one.
# libFuzzer ends its runs without running the targets' clean-up, so their scratch
# directories go into one folder of this run, removed at the end.
scratch_parent=/tmp
if [ -d /dev/shm ] && [ -w /dev/shm ]; then scratch_parent=/dev/shm; fi
TMPDIR=$(mktemp -d "$scratch_parent/viq-fuzz-run.XXXXXX")
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT
pids=()
for target in "${targets_to_run[@]}"; do
  mkdir -p "build-fuzz/corpus/$target"
  VIQ_VIDEO=headless "build-fuzz/bin/fuzz_$target" -max_total_time="$seconds" -max_len=4096 \
    -print_final_stats=1 -artifact_prefix="build-fuzz/artifacts/$target-" \
    "build-fuzz/corpus/$target" "fuzz/corpus/$target" >"build-fuzz/logs/$target.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!targets_to_run[@]}"; do
  target=${targets_to_run[$i]}
  if wait "${pids[$i]}"; then result=ok; else result=FAILED; status=1; fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "build-fuzz/logs/$target.log")
  printf '%-16s %-6s %12s executions  (log build-fuzz/logs/%s.log)\n' \
    "$target" "$result" "${runs:-?}" "$target"
done

if [ "${KEEP:-0}" = 1 ]; then
  for target in "${targets[@]}"; do
    fresh=$(mktemp -d)
    # -merge keeps the inputs that add coverage, the kept corpus first; libFuzzer names
    # its files by their SHA-1, so the kept ones are told apart by content.
    "build-fuzz/bin/fuzz_$target" -merge=1 "$fresh" "fuzz/corpus/$target" \
      "build-fuzz/corpus/$target" >/dev/null 2>&1 || true
    known=$(sha1sum "fuzz/corpus/$target"/* | cut -d' ' -f1)
    kept=0
    while IFS= read -r file; do
      name=$(basename "$file")
      grep -qx "$name" <<<"$known" && continue
      cp "$file" "fuzz/corpus/$target/$name"
      kept=$((kept + 1))
      [ $kept -ge 5 ] && break
    done < <(find "$fresh" -type f -size -513c -printf '%s %p\n' | sort -rn | cut -d' ' -f2-)
    echo "$target: kept $kept new corpus files"
    rm -rf "$fresh"
  done
fi
exit $status
