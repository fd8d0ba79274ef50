#!/usr/bin/env bash
# Replays every input script of the demo data and checks that replays repeat:
# each script twice with the release build's replay tool, once drawing every
# frame and once drawing none (the game's draw passes run either way; the two
# traces must be byte-identical), and once, drawing none, with the sanitizer
# build's (its trace must be the release build's). A script whose comments name a saved game of the
# demo ("replays/NAME.sav") is replayed from that save, the others as a new
# game. A script with a line "# start-mode: MODE" starts there (the replay
# tool's --start-mode: title, bossrush:K, ...). Each runs two seconds past its last scripted frame, or FRAMES frames.
# Every run checks the script's "# expect:" lines (the replay tool's --check):
# a script whose expectations do not hold fails the check.
#   tools/check_replays.sh DEMO RELEASE_TOOL SANITIZER_TOOL [FRAMES]
set -euo pipefail
demo=$1 release=$2 sanitized=$3 fixed=${4:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
shopt -s nullglob
scripts=("$demo"/replays/*.txt)
if [ ${#scripts[@]} -eq 0 ]; then
  echo "check_replays: no input scripts in $demo/replays" >&2
  exit 1
fi
for script in "${scripts[@]}"; do
  name=$(basename "$script" .txt)
  last=$(sed 's/#.*//' "$script" | awk '$1 ~ /^[0-9]/ { n = split($1, span, "-"); if (span[n] + 0 > last) last = span[n] + 0 } END { print last + 0 }')
  frames=${fixed:-$((last + 120))}
  args=("$demo" --frames "$frames" --input "$script" --check)
  save=$(grep -o 'replays/[A-Za-z0-9_]*\.sav' "$script" | head -n 1 || true)
  [ -n "$save" ] && args+=(--save "$demo/$save")
  mode=$(sed -n 's/^# start-mode: *\([a-z0-9:]*\).*/\1/p' "$script" | head -n 1)
  [ -n "$mode" ] && args+=(--start-mode "$mode")
  # The three runs side by side: each has a scratch folder and a window title of its own.
  "$release" "${args[@]}" --draw all --trace "$work/$name.1.csv" 2> "$work/$name.1.log" & first=$!
  "$release" "${args[@]}" --trace "$work/$name.2.csv" 2> "$work/$name.2.log" & second=$!
  "$sanitized" "${args[@]}" --trace "$work/$name.s.csv" 2> "$work/$name.s.log" & third=$!
  failed=0 shown=""
  for run in "$first:1" "$second:2" "$third:s"; do
    wait "${run%%:*}" && continue
    failed=1
    # A failed expectation fails all three runs alike: said once.
    report=$(grep -v ' ms worst$' "$work/$name.${run##*:}.log" || true)
    if [ "$report" != "$shown" ]; then
      echo "$report" >&2
      shown=$report
    fi
  done
  if [ $failed -ne 0 ]; then status=1; continue; fi
  if ! cmp -s "$work/$name.1.csv" "$work/$name.2.csv"; then
    echo "check_replays: $name: two release replays differ:" >&2
    diff "$work/$name.1.csv" "$work/$name.2.csv" | head -n 6 >&2 || true
    status=1
  elif ! cmp -s "$work/$name.1.csv" "$work/$name.s.csv"; then
    echo "check_replays: $name: the sanitizer build's replay differs from the release build's:" >&2
    diff "$work/$name.1.csv" "$work/$name.s.csv" | head -n 6 >&2 || true
    status=1
  else
    held=$(grep -h 'expectations hold$' "$work/$name.1.log" | sed 's/^replay: //' || true)
    echo "check_replays: $name${save:+ (from $save)}: $frames frames, the same trace three times ($(tail -n 1 "$work/$name.1.csv"))${held:+, $held}; $(tail -n 1 "$work/$name.1.log" | sed 's/^replay: //')"
  fi
done
exit $status
