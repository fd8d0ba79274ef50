#!/usr/bin/env bash
# Sets up a Debian 12 machine and builds the game.
#   tools/setup.sh run [data folder]
#                         install what is missing, build the game and the demo generator
#                         (release), start the game:
#                         in the data folder given, else in the folder the command was started
#                         from when it holds "pack" or "pack.murlen", else on the demo data
#                         (made in build/demo when missing or when its generator changed)
#   tools/setup.sh test   install what is missing, build and run every test, fuzz target, replay
#                         check (tools/check_replays.sh) and benchmark
set -euo pipefail
started_from=$(pwd)
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=$(nproc)

# ccache, when the machine has it, keeps a warm cache across clones and work trees.
launcher=()
if command -v ccache > /dev/null; then
  export CCACHE_BASEDIR="$root"
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

packages=(
  build-essential cmake pkg-config git clang libclang-rt-14-dev
  libsdl2-dev libpng-dev zlib1g-dev libogg-dev libvorbis-dev
  libfreetype-dev libfontconfig-dev
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev
  libgtest-dev libbenchmark-dev
  libgl1-mesa-dri libegl1 libegl-mesa0 libgles2
  fonts-dejavu-core fonts-wqy-microhei
)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
  fi
}

# A release build; with targets, only those (playing needs the game and the
# demo generator, not the tools, tests and benchmarks).
build_release() {
  cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DGAME_BENCH=ON "${launcher[@]}" > /dev/null
  if [ $# -gt 0 ]; then
    cmake --build "$root/build/release" -j "$jobs" --target "$@"
  else
    cmake --build "$root/build/release" -j "$jobs"
  fi
}

has_data() { [ -e "$1/pack" ] || [ -e "$1/pack.murlen" ]; }

# The demo data set, remade only when the generator changed (it takes the
# game's own slot tables, so its executable is what counts). It is written
# beside its place and moved in whole; the demo's saved games and settings
# stay, and the demo's slot 0 joins them only where the folder has none.
make_demo_data() {
  local demo="$root/build/demo"
  local generator="$root/build/release/tools/make_demo_data"
  local stamp
  stamp=$(sha256sum "$generator" | cut -d' ' -f1)
  if [ -f "$demo/.generator" ] && [ "$(cat "$demo/.generator")" = "$stamp" ]; then return; fi
  echo "Making the demo data in $demo"
  rm -rf "$demo.tmp"
  "$generator" "$demo.tmp"
  if [ -d "$demo/save" ]; then
    for file in "$demo.tmp/save"/*; do
      [ -e "$demo/save/${file##*/}" ] || cp -r "$file" "$demo/save/"
    done
    rm -rf "$demo.tmp/save"
    mv "$demo/save" "$demo.tmp/save"
  fi
  echo "$stamp" > "$demo.tmp/.generator"
  rm -rf "$demo"
  mv "$demo.tmp" "$demo"
}

case "${1:-}" in
  run)
    install_missing
    build_release velmora make_demo_data
    if [ -n "${2:-}" ]; then
      data=$(cd "$started_from" && cd "$2" && pwd)
    elif has_data "$started_from"; then
      data=$started_from
    else
      make_demo_data
      data="$root/build/demo"
    fi
    cd "$data"
    exec "$root/build/release/velmora"
    ;;
  test)
    install_missing
    status=0
    # The tests run under AddressSanitizer and UndefinedBehaviorSanitizer.
    cmake -S "$root" -B "$root/build/test" -DCMAKE_BUILD_TYPE=Debug -DGAME_SANITIZE=ON -DGAME_TESTS=ON "${launcher[@]}" > /dev/null
    cmake --build "$root/build/test" -j "$jobs"
    ctest --test-dir "$root/build/test" --output-on-failure -j "$jobs" || status=1
    # The fuzz targets, built with clang, each run briefly.
    cmake -S "$root" -B "$root/build/fuzz" -DGAME_FUZZ_ONLY=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" > /dev/null
    cmake --build "$root/build/fuzz" -j "$jobs"
    if ctest --test-dir "$root/build/fuzz" -N | grep -q "Total Tests: [1-9]"; then
      ctest --test-dir "$root/build/fuzz" --output-on-failure -j "$jobs" || status=1
    fi
    build_release
    # Replays of the demo's input scripts repeat: twice in the release build,
    # once in the sanitizer build, the same trace each time.
    make_demo_data
    bash "$root/tools/check_replays.sh" "$root/build/demo" "$root/build/release/tools/replay" \
      "$root/build/test/tools/replay" || status=1
    # The benchmarks, on the release build, each run briefly: they report, never fail on a figure,
    # but one that reports an error (it did not measure what it names) fails its executable.
    for bench in "$root"/build/release/bench/bench_*; do
      [ -x "$bench" ] || continue
      echo "== $(basename "$bench")"
      "$bench" --benchmark_min_time=0.05 || status=1
    done
    exit $status
    ;;
  *)
    echo "usage: tools/setup.sh run [data folder] | tools/setup.sh test" >&2
    exit 2
    ;;
esac
