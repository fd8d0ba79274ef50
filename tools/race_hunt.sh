#!/usr/bin/env bash
# The race hunt: the kit runs the sound mixer's refill and the movie's
# decoding on threads of their own. This builds the replay tool and the tests
# with ThreadSanitizer (build/tsan) and runs under it every input script of
# the demo data, a replay of FRAMES frames (walking, jumping and attacking)
# and the tests of the sound, the music and the movie. Any report fails it.
#   tools/race_hunt.sh [FRAMES, default 3000]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
frames=${1:-3000}
jobs=$(nproc)
launcher=()
if command -v ccache > /dev/null; then
  export CCACHE_BASEDIR="$root"
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
build="$root/build/tsan"
cmake -S "$root" -B "$build" -DGAME_TSAN=ON -DGAME_TESTS=ON "${launcher[@]}" > /dev/null
cmake --build "$build" -j "$jobs" --target replay game_tests
demo="$build/demo"
replay="$build/tools/replay"
# A report ends the process with status 66. The platform's own libraries are
# not instrumented; tools/tsan.supp leaves out what Mesa's rasteriser does
# among its own threads, so only the game's and the kit's accesses are judged.
export TSAN_OPTIONS="halt_on_error=1 exitcode=66 second_deadlock_stack=1 suppressions=$root/tools/tsan.supp"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

run() {
  local name=$1
  shift
  if "$@" > "$work/$name.out" 2> "$work/$name.log"; then
    echo "race_hunt: $name: clean"
  else
    echo "race_hunt: $name: failed (status $?)" >&2
    cat "$work/$name.log" >&2
    status=1
  fi
}

run tests "$build/tests/game_tests" --gtest_filter='Movie.*:SoundMixer.*:Music.*:SoundEffects.*:LoopPoints.*:JumpSounds.*'
for script in "$demo"/replays/*.txt; do
  name=$(basename "$script" .txt)
  last=$(sed 's/#.*//' "$script" | awk '$1 ~ /^[0-9]/ { n = split($1, span, "-"); if (span[n] + 0 > last) last = span[n] + 0 } END { print last + 0 }')
  args=("$demo" --frames $((last + 120)) --input "$script")
  save=$(grep -o 'replays/[A-Za-z0-9_]*\.sav' "$script" | head -n 1 || true)
  [ -n "$save" ] && args+=(--save "$demo/$save")
  run "replay-$name" "$replay" "${args[@]}"
done
# The long run: play from the title (the opening movie plays on its thread
# first), then walk and fight for the rest of the frames.
{
  for ((f = 0; f < frames; f += 200)); do
    echo "$((f + 10))-$((f + 12)) JUMP"
    echo "$((f + 20))-$((f + 90)) RIGHT"
    echo "$((f + 40))-$((f + 41)) HAMMER"
    echo "$((f + 60))-$((f + 61)) SHOOT"
    echo "$((f + 100))-$((f + 180)) LEFT"
    echo "$((f + 120))-$((f + 130)) JUMP"
    echo "$((f + 150))-$((f + 151)) HAMMER"
  done
} > "$work/long.txt"
run "replay-$frames-frames" "$replay" "$demo" --frames "$frames" --input "$work/long.txt" \
  --save "$demo/replays/before_enemy.sav"
run "replay-from-the-title" "$replay" "$demo" --frames 600 --start-mode title
exit $status
