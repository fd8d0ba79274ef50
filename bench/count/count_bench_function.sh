#!/bin/bash
# Instruction count (callgrind) of one function of a benchmark, for a build
# tree of this repository or of an older checkout:
#   bench/count/count_bench_function.sh BUILD_TREE BENCH FUNCTION [BENCH ARGS...]
# BUILD_TREE is a release build (GAME_BENCH on); BENCH a benchmark's name
# (bench_play_passes); FUNCTION the name callgrind collects in, as the
# benchmark spells it for that purpose (MeasuredSkipFrame). The benchmark is
# linked again without the movie libraries, one of which starts with an
# instruction the simulator lacks; the benchmarks counted play no movie, and
# the stubs of their entry points stop the run if one is called. The
# function is called once an iteration of the one benchmark the arguments
# select; prints the iterations and the instructions per call. With
# CALLGRIND_FILE set, the callgrind file is kept there (for callgrind_annotate).
set -euo pipefail
build=$(cd "$1" && pwd)
bench=$2
function=$3
shift 3
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
dir="$build/bench/CMakeFiles/$bench.dir"
link=$(sed -e 's#[^ ]*/libav[a-z]*\.so##g' -e 's#[^ ]*/libsw[a-z]*\.so##g' "$dir/link.txt")
# The link line is relative to the benchmark's folder.
cd "$build/bench"
{ eval "${link/-o $bench/-o $out/driver}" 2>&1 || true; } |
  sed -n "s/.*undefined reference to \`\([A-Za-z_0-9]*\)'.*/\1/p" | sort -u |
  sed 's/.*/void &(void) { abort(); }/' | { echo '#include <stdlib.h>'; cat; } >"$out/stubs.c"
cc -c "$out/stubs.c" -o "$out/stubs.o"
eval "${link/-o $bench/-o $out/driver $out/stubs.o}"
cg=${CALLGRIND_FILE:-$out/cg}
valgrind --tool=callgrind --callgrind-out-file="$cg" --toggle-collect="*$function*" \
  "$out/driver" "$@" >"$out/run" 2>"$out/log" || { cat "$out/log" >&2; exit 1; }
total=$(sed -n 's/^summary: *\([0-9]*\).*/\1/p' "$cg")
# One call a benchmark iteration: the iterations of the (one) benchmark run.
calls=$(awk '$1 ~ /^BM_/ { n = $(NF - 1) ~ /^[0-9]+$/ ? $(NF - 1) : n; for (i = 2; i <= NF; i++) if ($i ~ /^[0-9]+$/ && $(i - 1) ~ /s$/) n = $i } END { print n + 0 }' "$out/run")
echo "$bench $function: $total instructions over $calls calls, $((total / (calls > 0 ? calls : 1))) per call"
