#!/bin/bash
# Instruction count of the full-table effect update (callgrind), for a build
# tree of this repository or of an older checkout:
#   bench/count/count_effect_update.sh SOURCE_TREE [ROUNDS [CALLGRIND_FILE]]
# SOURCE_TREE holds src/ and build/release (a release build with libgame.a and
# libkit.a). Prints the updates run, a digest of the table they leave, and
# the instructions spent inside the update per call; with a third argument,
# the callgrind file is kept there (cache simulation on, for
# callgrind_annotate).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tree=$(cd "$1" && pwd)
rounds=${2:-3}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
defs=""
grep -q InvalidateEffectSlotIndex "$tree/src/effects/effects.h" && defs="-DSLOT_INDEX"
c++ -O3 -DNDEBUG -std=c++17 -D_REENTRANT $defs -I"$tree/src" -I"$tree/bench" -I"$tree/tools/lib" \
  -isystem /usr/include/SDL2 -isystem /usr/include/libpng16 -isystem /usr/include/freetype2 \
  -c "$here/effect_update_count.cpp" -o "$out/driver.o"
# The movie libraries load one that valgrind cannot start, and the update
# never plays a movie: their entry points are stubs that stop the driver.
libs=("$tree/build/release/libgame.a" "$tree/build/release/libkit.a" "$tree/build/release/libgame.a"
  -lSDL2 -lpng16 -lz -logg -lvorbis -lvorbisfile -lfontconfig -lfreetype)
{ c++ "$out/driver.o" -o "$out/driver" "${libs[@]}" 2>&1 || true; } | sed -n "s/.*undefined reference to \`\([A-Za-z_0-9]*\)'.*/\1/p" |
  sort -u | sed 's/.*/void &(void) { abort(); }/' | { echo '#include <stdlib.h>'; cat; } >"$out/stubs.c"
cc -c "$out/stubs.c" -o "$out/stubs.o"
c++ "$out/driver.o" "$out/stubs.o" -o "$out/driver" "${libs[@]}"
"$out/driver" "$rounds"
cg=${3:-$out/cg}
valgrind --tool=callgrind --callgrind-out-file="$cg" ${3:+--cache-sim=yes} \
  --toggle-collect='(anonymous namespace)::CountedFullUpdate()' "$out/driver" "$rounds" >"$out/run" 2>"$out/log"
total=$(sed -n 's/^summary: *\([0-9]*\).*/\1/p' "$cg")
echo "instructions in the update: $total over $((rounds * 100)) calls, $((total / (rounds * 100))) per call"
