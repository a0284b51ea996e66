#!/usr/bin/env bash
# Plays one unattended online room: a dedicated room server and three clients, each its own zibo
# process, the clients reaching the room's WebSocket through a stand-in game server on 127.0.0.1.
# Checks that the three clients print the same results of the first round as the room server.
# Usage: tools/checks/room_play.sh <zibo binary> <source root>
set -uo pipefail
zibo=$1
root=$2
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
export ZIBO_ROOT=$root ALSOFT_DRIVERS=null
unset DISPLAY WAYLAND_DISPLAY
room_port=47711
game_port=47712

run() {  # name, switches...
  local name=$1
  shift
  mkdir -p "$work/$name"
  XDG_DATA_HOME=$work/$name HOME=$work/$name timeout 280 "$zibo" "$@" >"$work/$name.log" 2>&1 &
}

python3 "$root/tools/checks/fake_game_server.py" $game_port $room_port >"$work/server.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do grep -q "^fake game server on" "$work/server.log" 2>/dev/null && break; sleep 0.1; done
run room --dedicated --autotest --ws-port=$room_port --code=0000 --only=race
room=$!
for _ in $(seq 50); do grep -q "^ZIBO dedicat gata" "$work/room.log" 2>/dev/null && break; sleep 0.1; done
clients=()
for c in one two three; do
  run $c --autotest --online-code=0000 --clients=3 --server=http://127.0.0.1:$game_port
  clients+=($!)
done
first_results() {
  awk '/^=== REZULTAT /{n++; next} n==1 && /^[0-9]+\. /{print} n>1{exit}' "$work/$1.log"
}
# The show may go on; the first round is what is compared.
for _ in $(seq 2500); do
  done_all=1
  for p in room one two three; do [ "$(first_results $p | wc -l)" -ge 8 ] || done_all=0; done
  [ $done_all -eq 1 ] && break
  kill -0 $room 2>/dev/null || break
  sleep 0.1
done
sleep 0.5
kill $room "${clients[@]}" 2>/dev/null
wait $room "${clients[@]}" 2>/dev/null
status=0
expected=$(first_results room)
if [ -z "$expected" ]; then
  echo "room_play: the room server printed no results"; tail -n 20 "$work/room.log"; tail -n 5 "$work/one.log"; exit 1
fi
for c in one two three; do
  got=$(first_results $c)
  if [ "$got" != "$expected" ]; then
    echo "room_play: client $c ended with other results"
    diff <(echo "$expected") <(echo "$got")
    tail -n 20 "$work/$c.log"
    status=1
  fi
done
[ $status -eq 0 ] && echo "room_play: the room server and three clients end with the same finish order" && echo "$expected"
exit $status
