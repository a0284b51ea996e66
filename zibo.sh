#!/usr/bin/env bash
# ./zibo.sh play [switches...]   set up what is missing, build, start the game
# ./zibo.sh test                 set up what is missing, build with sanitizers, run every test
# ./zibo.sh bench                build and run the benchmarks
# ./zibo.sh server [switches...] set up, build, start the game server on 127.0.0.1:8080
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
  server)
    scripts/setup.sh release
    data=${XDG_DATA_HOME:-$HOME/.local/share}/zibo
    mkdir -p "$data"
    exec build/release/zibo-server --listen=127.0.0.1 --port=8080 --db="$data/zibo_server.db" \
      --game="$PWD/build/release/zibo" "$@"
    ;;
  bench)
    scripts/setup.sh release
    for b in build/release/bench/*_bench; do echo "== $(basename "$b")"; "$b"; done
    echo "== server_rooms"
    tools/bench/server_rooms.sh build/release/zibo build/release/zibo-server 4 20 || true
    echo "== window_fps"
    tools/bench/window_fps.sh build/release/zibo 30 || true
    ;;
  *)
    echo "usage: $0 play|test|bench|server" >&2
    exit 2
    ;;
esac
