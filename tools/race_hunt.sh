#!/usr/bin/env bash
# The race hunt: the kit runs the sound mixer's refill, the movie's decoding
# and the decoding of pictures ahead of their loads (a group's files as LOAD
# GAME leaves the start menu) on threads of their own. This builds the replay
# tool and the tests with ThreadSanitizer (build/tsan) and runs under it
# every input script of the demo data, a replay of FRAMES frames from the
# title (tools/combat_script.sh: rounds of a minute, each entered through
# LOAD GAME and left through the pause screen, fought with walks, jumps,
# strikes, shots and casts, the pause screen opened and closed) and the
# tests of the sound, the music, the movie and the pictures decoded ahead.
# Any report fails it.
#   tools/race_hunt.sh [FRAMES, default 21600]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
frames=${1:-21600}
jobs=$(nproc)
launcher=()
if command -v ccache > /dev/null; then
  export CCACHE_BASEDIR="$root"
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
build="$root/build/tsan"
cmake -S "$root" -B "$build" -DGAME_TSAN=ON -DGAME_TESTS=ON "${launcher[@]}" > /dev/null
cmake --build "$build" -j "$jobs" --target replay game_tests make_combat_save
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
    # A test's failure is told on its standard output, a report on its errors.
    grep -E -B 5 -A 5 'Failure|FAILED' "$work/$name.out" >&2 || true
    cat "$work/$name.log" >&2
    status=1
  fi
}

run tests "$build/tests/game_tests" --gtest_filter='Movie.*:SoundMixer.*:Music.*:SoundEffects.*:LoopPoints.*:JumpSounds.*:KitImage.*:SpriteDrawing.*'
for script in "$demo"/replays/*.txt; do
  name=$(basename "$script" .txt)
  last=$(sed 's/#.*//' "$script" | awk '$1 ~ /^[0-9]/ { n = split($1, span, "-"); if (span[n] + 0 > last) last = span[n] + 0 } END { print last + 0 }')
  args=("$demo" --frames $((last + 120)) --input "$script")
  save=$(grep -o 'replays/[A-Za-z0-9_]*\.sav' "$script" | head -n 1 || true)
  [ -n "$save" ] && args+=(--save "$demo/$save")
  run "replay-$name" "$replay" "${args[@]}"
done
# The long run, from the title with the fights' saved game in slot 0.
"$build/tools/make_combat_save" "$demo/save/save0.sav" "$work/combat.sav"
bash "$root/tools/combat_script.sh" "$frames" > "$work/long.txt"
run "replay-$frames-frames" "$replay" "$demo" --frames "$frames" --start-mode title --input "$work/long.txt" \
  --save "$work/combat.sav"
run "replay-from-the-title" "$replay" "$demo" --frames 600 --start-mode title
exit $status
