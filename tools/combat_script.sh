#!/usr/bin/env bash
# Writes an input script of the replay tool for a long replay started at the
# title (--start-mode title) with a saved game in slot 0 (--save): round
# after round of a minute, each entered through the start menu's LOAD GAME,
# fought with random walks, jumps, hammer strikes, rising strikes, shots
# (charged or not), magic changes and casts, with the pause screen opened and
# closed now and then, and left through the pause screen's RETURN TO TITLE
# (the logos, then the title again). The random numbers are the script's own
# (a fixed linear congruence), so a seed gives the same script on any machine.
# Walks go in pairs, there and back, so she stays near where the save puts her.
# PAUSE is held for half a second to open the pause screen: a press while she
# reels from a hit is kept until she can pause (a tap would be lost and the
# closing tap would open it instead).
#   tools/combat_script.sh FRAMES [SEED, default 1] > script.txt
set -euo pipefail
frames=${1:?usage: combat_script.sh FRAMES [SEED]}
state=${2:-1}
round=3600       # frames of a round, from the title to the title again
fight_from=400   # play has begun (LOAD GAME at 110, the room shown by about 250)
leave=2628       # the way out: the title comes back 972 frames after the pause

random() {  # the next number in 0..$1-1, in $draw
  state=$(((state * 1103515245 + 12345) % 2147483648))
  draw=$(((state / 65536) % $1))
}

echo "# A long fight: rounds of $round frames from the title, seed ${2:-1} (tools/combat_script.sh)."
for ((start = 0; start + round <= frames; start += round)); do
  echo "# round from frame $start: the title, LOAD GAME"
  echo "$((start + 1)) JUMP"
  echo "$((start + 90)) DOWN"
  echo "$((start + 100)) DOWN"
  echo "$((start + 110)) JUMP"
  f=$((start + fight_from))
  end=$((start + leave - 40))
  while :; do
    # A move is drawn with its lines and its length; the first that would
    # not be over before the way out ends the round's fight.
    random 9
    case $draw in
      0 | 1)  # a walk there and back, with a jump on the way
        random 90
        d=$((30 + draw))
        random 2
        if [ $draw -eq 0 ]; then there=RIGHT back=LEFT; else there=LEFT back=RIGHT; fi
        move="$f-$((f + d)) $there
$((f + d / 2))-$((f + d / 2 + 8)) JUMP
$((f + d + 1))-$((f + 2 * d + 1)) $back"
        length=$((2 * d + 10)) ;;
      2)  # a jump, held for its height
        random 16
        move="$f-$((f + 4 + draw)) JUMP"
        length=40 ;;
      3)  # a hammer combo
        move="$f-$((f + 2)) HAMMER
$((f + 10))-$((f + 12)) HAMMER
$((f + 20))-$((f + 22)) HAMMER"
        length=40 ;;
      4)  # the rising strike
        move="$f-$((f + 2)) UP,HAMMER"
        length=45 ;;
      5)  # shots, or a charged one
        random 2
        if [ $draw -eq 0 ]; then
          move="$f-$((f + 2)) SHOOT
$((f + 20))-$((f + 22)) SHOOT"
        else
          move="$f-$((f + 70)) SHOOT"
        fi
        length=90 ;;
      6)  # another magic, then a cast
        random 2
        if [ $draw -eq 0 ]; then move="$f MAGIC_LEFT"; else move="$f MAGIC_RIGHT"; fi
        move="$move
$((f + 20))-$((f + 22)) BOOST"
        length=80 ;;
      7)  # a jump with a strike in the air
        move="$f-$((f + 10)) JUMP
$((f + 8))-$((f + 10)) HAMMER"
        length=50 ;;
      8)  # the pause screen, opened and closed
        random 60
        move="$f-$((f + 30)) PAUSE
$((f + 90 + draw)) PAUSE"
        length=$((190 + draw)) ;;
    esac
    [ $((f + length)) -le $end ] || break
    echo "$move"
    f=$((f + length))
  done
  e=$((start + leave))
  echo "# round from frame $start: RETURN TO TITLE on the pause screen's system tab, YES"
  echo "$e-$((e + 30)) PAUSE"
  for ((k = 0; k < 6; ++k)); do echo "$((e + 40 + 10 * k)) DOWN"; done
  echo "$((e + 120)) JUMP"
  echo "$((e + 160)) DOWN"
  echo "$((e + 180)) JUMP"
  echo "$((e + 240))-$((e + 250)) UP"
  # The pause screen takes the press first and rests 14 frames: the box reads it after.
  echo "$((e + 280))-$((e + 310)) JUMP"
done
