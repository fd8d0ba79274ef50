#!/usr/bin/env bash
# Runs fuzz targets for longer than the test command does (each alone on a
# core, under AddressSanitizer and UndefinedBehaviorSanitizer, two at a time)
# and says for each how many inputs it ran in how long and what it found.
# Every target of fuzz/targets.cmake when none is named; each takes the
# largest input its line there gives. A run's corpus is the build's
# (build/fuzz/fuzz/corpus/NAME), so runs build on each other; an input that
# fails is kept beside the run's log (build/fuzz/long/NAME-crash-...).
#   tools/fuzz_long.sh [SECONDS per target, default 300] [TARGET ...]
# FUZZ_PARALLEL (default 2) sets how many run at once. Fails when a target
# finds something or runs fewer than a million inputs.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
seconds=${1:-300}
[ $# -gt 0 ] && shift
parallel=${FUZZ_PARALLEL:-2}
list="$root/fuzz/targets.cmake"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets < <(sed -n 's/^add_fuzz_target(\([A-Za-z0-9_]*\).*/\1/p' "$list")
fi
launcher=()
if command -v ccache > /dev/null; then
  export CCACHE_BASEDIR="$root"
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
build="$root/build/fuzz"
cmake -S "$root" -B "$build" -DGAME_FUZZ_ONLY=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  "${launcher[@]}" > /dev/null
cmake --build "$build" -j 3 --target "${targets[@]}" > /dev/null
logs="$build/long"
mkdir -p "$logs"

fuzz_one() {
  local target=$1 max_len
  max_len=$(sed -n "s/^add_fuzz_target($target MAX_LEN \([0-9]*\) .*/\1/p" "$list")
  local corpus="$build/fuzz/corpus/$target"
  mkdir -p "$corpus"
  nice -n 10 "$build/fuzz/$target" -max_total_time="$seconds" -max_len="${max_len:-4096}" -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$logs/$target-" "$corpus" "$root/fuzz/seeds/$target" \
    > "$logs/$target.log" 2>&1
}

# Finished runs are said in the order of the list.
running=()
for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
  rm -f "$logs/$target.log" "$logs/$target"-crash-* "$logs/$target"-leak-* "$logs/$target"-timeout-* \
    "$logs/$target"-oom-* "$logs/$target"-slow-unit-*
  fuzz_one "$target" &
  running+=("$target:$!")
done
status=0
for run in "${running[@]}"; do
  target=${run%%:*}
  ran=0
  wait "${run##*:}" || ran=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$logs/$target.log" | tail -n 1)
  time=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$logs/$target.log" | tail -n 1)
  findings=$(find "$logs" -maxdepth 1 -name "$target-*" -type f | wc -l)
  corpus=$(find "$build/fuzz/corpus/$target" -type f | wc -l)
  echo "fuzz_long: $target: ${runs:-0} inputs in ${time:-?} s, $findings found, status $ran, corpus $corpus"
  if [ "$ran" -ne 0 ] || [ "$findings" -ne 0 ]; then
    grep -m 3 -E 'ERROR|SUMMARY|deadly' "$logs/$target.log" >&2 || true
    status=1
  elif [ "${runs:-0}" -lt 1000000 ]; then
    echo "fuzz_long: $target: fewer than a million inputs" >&2
    status=1
  fi
done
exit $status
