#!/usr/bin/env bash
# ./zibo.sh play [switches...]   set up what is missing, build, start the game
# ./zibo.sh test                 set up what is missing, build with sanitizers, run every test
# ./zibo.sh bench                build and run the benchmarks
set -euo pipefail
cd "$(dirname "$0")"
cmd=${1:-play}
shift || true

case "$cmd" in
  play)
    scripts/setup.sh release
    exec build/release/zibo "$@"
    ;;
  test)
    scripts/setup.sh test
    cd build/test
    exec ctest --output-on-failure -j "$(nproc)" --timeout 300 "$@"
    ;;
  bench)
    scripts/setup.sh release
    for b in build/release/bench/*_bench; do echo "== $(basename "$b")"; "$b"; done
    echo "== window_fps"
    tools/bench/window_fps.sh build/release/zibo 30 || true
    ;;
  *)
    echo "usage: $0 play|test|bench" >&2
    exit 2
    ;;
esac
