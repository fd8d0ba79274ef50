#!/usr/bin/env bash
# Runs the archive fuzzers (reader and decoder) for longer than the test
# command does, under AddressSanitizer and UndefinedBehaviorSanitizer.
#   tools/fuzz_archive.sh [seconds per target, default 600]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
seconds=${1:-600}
cmake -S "$root" -B "$root/build/fuzz" -DGAME_FUZZ_ONLY=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ > /dev/null
cmake --build "$root/build/fuzz" -j 3 --target fuzz_archive_reader fuzz_archive_decoder
status=0
for target in fuzz_archive_reader fuzz_archive_decoder; do
  corpus="$root/build/fuzz/fuzz/corpus/$target"
  mkdir -p "$corpus"
  echo "== $target for ${seconds}s"
  "$root/build/fuzz/fuzz/$target" -max_total_time="$seconds" -max_len=16384 -rss_limit_mb=2048 -print_final_stats=1 \
    "$corpus" "$root/fuzz/seeds/$target" || status=1
done
exit $status
