#!/usr/bin/env bash
# Sets up a Debian 12 machine and builds the game.
#   tools/setup.sh run    install what is missing, build a release build, start the game
#   tools/setup.sh test   install what is missing, build and run every test, fuzz target and benchmark
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=$(nproc)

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

build_release() {
  cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DGAME_BENCH=ON > /dev/null
  cmake --build "$root/build/release" -j "$jobs"
}

case "${1:-}" in
  run)
    install_missing
    build_release
    exec "$root/build/release/velmora"
    ;;
  test)
    install_missing
    status=0
    # The tests run under AddressSanitizer and UndefinedBehaviorSanitizer.
    cmake -S "$root" -B "$root/build/test" -DCMAKE_BUILD_TYPE=Debug -DGAME_SANITIZE=ON -DGAME_TESTS=ON > /dev/null
    cmake --build "$root/build/test" -j "$jobs"
    ctest --test-dir "$root/build/test" --output-on-failure -j "$jobs" || status=1
    # The fuzz targets, built with clang, each run briefly.
    cmake -S "$root" -B "$root/build/fuzz" -DGAME_FUZZ_ONLY=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ > /dev/null
    cmake --build "$root/build/fuzz" -j "$jobs"
    if ctest --test-dir "$root/build/fuzz" -N | grep -q "Total Tests: [1-9]"; then
      ctest --test-dir "$root/build/fuzz" --output-on-failure -j "$jobs" || status=1
    fi
    # The benchmarks, on the release build, each run briefly: they report, never fail on a figure.
    build_release
    for bench in "$root"/build/release/bench/bench_*; do
      [ -x "$bench" ] || continue
      echo "== $(basename "$bench")"
      "$bench" --benchmark_min_time=0.05 || status=1
    done
    exit $status
    ;;
  *)
    echo "usage: tools/setup.sh run|test" >&2
    exit 2
    ;;
esac
