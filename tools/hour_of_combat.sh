#!/usr/bin/env bash
# An hour of combat: the release build's replay tool plays FRAMES frames
# (216,000, an hour at 60 frames a second) of tools/combat_script.sh from
# the title with a saved game made by make_combat_save from the demo's slot
# 0 (the hammer, the companion and magic), twice side by side; then the
# sanitizer build's plays the first SANITIZER_FRAMES (36,000) of the same.
# Every run must end with status 0, the two release traces must be the same
# and the sanitizer run's rows the release runs' first rows. The resident
# size of the first release run is sampled as it plays; the most of the
# second half must stay within GROWTH_MB (default 8) of the most of the first
# half past its first minute. Each round must get into play through LOAD
# GAME. Not part of the test command: a maintainer runs it (about ten minutes
# on a quiet machine).
#   tools/hour_of_combat.sh [FRAMES] [SANITIZER_FRAMES] [SEED]
# Its figures are written to build/hour/ (traces, logs, rss.txt).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
frames=${1:-216000}
sanitizer_frames=${2:-36000}
seed=${3:-1}
growth_mb=${GROWTH_MB:-8}
minute=3600
launcher=()
if command -v ccache > /dev/null; then
  export CCACHE_BASEDIR="$root"
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" > /dev/null
cmake --build "$root/build/release" -j 3 --target replay make_demo_data make_combat_save > /dev/null
demo="$root/build/demo"
[ -d "$demo/pack" ] || "$root/build/release/tools/make_demo_data" "$demo"
out="$root/build/hour"
rm -rf "$out"
mkdir -p "$out"
"$root/build/release/tools/make_combat_save" "$demo/save/save0.sav" "$out/combat.sav"
bash "$root/tools/combat_script.sh" "$frames" "$seed" > "$out/combat.txt"
status=0

# The resident size (kB) of a process and the frames its trace holds so far
# (the trace is streamed to NAME.tmp and renamed at the end), twice a second:
# a run of an hour's frames takes a few minutes, so every minute of play gets
# samples of its own. None once the trace is renamed (its frame unknown).
sample_rss() {
  local pid=$1 trace=$2
  while kill -0 "$pid" 2> /dev/null; do
    local rss rows
    rss=$(sed -n 's/^VmRSS:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/$pid/status" 2> /dev/null || true)
    rows=$({ wc -l < "$trace.tmp"; } 2> /dev/null || true)
    [ -n "$rss" ] && [ -n "$rows" ] && echo "$((rows - 1)) $rss"
    sleep 0.5
  done
}

args=("$demo" --start-mode title --save "$out/combat.sav" --input "$out/combat.txt")
started=$(date +%s)
"$root/build/release/tools/replay" "${args[@]}" --frames "$frames" --trace "$out/release1.csv" 2> "$out/release1.log" & first=$!
"$root/build/release/tools/replay" "${args[@]}" --frames "$frames" --trace "$out/release2.csv" 2> "$out/release2.log" & second=$!
sample_rss "$first" "$out/release1.csv" > "$out/rss.txt" &
sampler=$!
for run in "$first:1" "$second:2"; do
  ended=0
  wait "${run%%:*}" || ended=$?
  echo "hour_of_combat: release run ${run##*:}: status $ended; $(tail -n 1 "$out/release${run##*:}.log")"
  [ $ended -eq 0 ] || status=1
done
wait "$sampler" || true
echo "hour_of_combat: $frames frames twice in $(($(date +%s) - started)) s"
if cmp -s "$out/release1.csv" "$out/release2.csv"; then
  echo "hour_of_combat: the two release traces are the same ($(tail -n 1 "$out/release1.csv"))"
else
  echo "hour_of_combat: the two release traces differ" >&2
  status=1
fi

# Each round gets into play (mode 2) once, through the start menu (mode 8).
rounds=$((frames / 3600))
entered=$(awk -F, 'NR > 1 && $1 ~ /^[0-9]+$/ { if ($2 == 2 && last == 8) n++; last = $2 } END { print n + 0 }' \
  "$out/release1.csv")
echo "hour_of_combat: $entered of $rounds rounds got into play through LOAD GAME"
[ "$entered" -eq "$rounds" ] || status=1

# The resident size by the minute of play (the most sampled in it: it swings
# by some 20 MB as rounds go between the title and play, and grows while new
# rooms' pictures are first loaded). Flat after the first minute: the most of
# the second half of the run is at most GROWTH_MB above the most of the first
# half past its first minute, which any steady leak would exceed.
awk -v minute=$minute '{ m = int($1 / minute); if ($2 > rss[m]) rss[m] = $2; if (m > last) last = m }
  END { for (m = 0; m <= last; ++m) if (m in rss) printf "hour_of_combat: minute %d: %.1f MB\n", m, rss[m] / 1024 }' \
  "$out/rss.txt"
verdict=$(awk -v minute=$minute -v half=$((frames / 2)) -v limit=$((growth_mb * 1024)) '
  $1 >= minute && $1 < half { if ($2 > first) first = $2 }
  $1 >= half { if ($2 > second) second = $2 }
  END { if (first == "" || second == "") { print "not sampled in both halves"; exit 1 }
        printf "at most %.1f MB in the first half past its first minute, at most %.1f MB in the second (%+.1f MB)\n",
               first / 1024, second / 1024, (second - first) / 1024
        exit (second - first > limit) }' "$out/rss.txt") || status=1
echo "hour_of_combat: resident size $verdict"

# The sanitizer build's replay tool, built only now (the release runs take a while).
cmake -S "$root" -B "$root/build/test" -DCMAKE_BUILD_TYPE=Debug -DGAME_SANITIZE=ON -DGAME_TESTS=ON \
  "${launcher[@]}" > /dev/null
cmake --build "$root/build/test" -j 3 --target replay > /dev/null
started=$(date +%s)
ended=0
"$root/build/test/tools/replay" "${args[@]}" --frames "$sanitizer_frames" --trace "$out/sanitizer.csv" \
  2> "$out/sanitizer.log" || ended=$?
echo "hour_of_combat: sanitizer run of $sanitizer_frames frames: status $ended in $(($(date +%s) - started)) s; $(tail -n 1 "$out/sanitizer.log")"
[ $ended -eq 0 ] || status=1
rows=$((sanitizer_frames + 1))
if cmp -s <(head -n $rows "$out/release1.csv") <(head -n $rows "$out/sanitizer.csv"); then
  echo "hour_of_combat: the sanitizer run's $sanitizer_frames rows are the release runs' first"
else
  echo "hour_of_combat: the sanitizer run's rows differ from the release runs'" >&2
  status=1
fi
exit $status
