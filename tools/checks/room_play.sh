#!/usr/bin/env bash
# Plays one unattended online show through the game server: zibo-server on 127.0.0.1, one client
# that creates a room ("--online-new") and two that join it by its code, each its own zibo process;
# the room server is a child of the game server, reached through "/ws/<code>". Checks that every
# client ends every round of the show with the same results as the room server, that the race's
# times were posted and can be read back from the board, and that the room server ends by itself
# once its players have gone.
# Usage: tools/checks/room_play.sh <zibo binary> <zibo-server binary> <source root>
set -uo pipefail
zibo=$1
server=$2
root=$3
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
export ZIBO_ROOT=$root ALSOFT_DRIVERS=null
unset DISPLAY WAYLAND_DISPLAY
port=47712
url=http://127.0.0.1:$port
levels=race,logs,canyon,halloween,bear,curte,clock,xmas,survival,pirates,final

fail() {
  echo "room_play: $1"
  for f in server one two three; do echo "--- $f"; tail -n 15 "$work/$f.log" 2>/dev/null; done
  exit 1
}

run() {  # name, switches...
  local name=$1
  shift
  mkdir -p "$work/$name"
  XDG_DATA_HOME=$work/$name HOME=$work/$name timeout 420 "$zibo" --autotest --clients=3 --post-score \
    --server=$url "$@" >"$work/$name.log" 2>&1 &
  pids+=($!)
}

get() {  # path: the body of a GET to the game server
  exec 3<>/dev/tcp/127.0.0.1/$port || return 1
  printf 'GET %s HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n' "$1" >&3
  sed '1,/^\r$/d' <&3
  exec 3<&-
}

mkdir -p "$work/rooms"
XDG_DATA_HOME=$work/rooms "$server" --port=$port --db="$work/scores.db" --game="$zibo" \
  --room-arg=--autotest --room-arg=--only=$levels >"$work/server.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do grep -q "listening on" "$work/server.log" 2>/dev/null && break; sleep 0.1; done

run one --online-new
code=
for _ in $(seq 600); do
  code=$(sed -n 's/^NET online, camera \([0-9][0-9][0-9][0-9]\)$/\1/p' "$work/one.log" | head -n 1)
  [ -n "$code" ] && break
  sleep 0.1
done
[ -n "$code" ] || fail "the first client got no room"
run two --online-code=$code
run three --online-code=$code
room_log=$work/rooms/room.log

results() {  # name: the ranking lines of every results block, each block headed
  awk '/^=== REZULTAT /{print "#"; next} /^[0-9]+\. /{print}' "$1"
}
# The room server's own lines arrive through the game server's log only in part: the clients'
# results are compared with each other, and each must have seen the final.
for _ in $(seq 3300); do
  done_all=1
  for c in one two three; do grep -q "^=== REZULTAT .*[Ff]inal" "$work/$c.log" 2>/dev/null || done_all=0; done
  [ $done_all -eq 1 ] && break
  sleep 0.1
done
sleep 1
expected=$(results "$work/one.log" | awk '/^#/{n++} n<=3')
rounds=$(echo "$expected" | grep -c '^#')
[ "$rounds" -ge 3 ] || fail "the show did not reach its final ($rounds rounds)"
status=0
for c in two three; do
  got=$(results "$work/$c.log" | awk '/^#/{n++} n<=3')
  if [ "$got" != "$expected" ]; then
    echo "room_play: client $c ended with other results"
    diff <(echo "$expected") <(echo "$got")
    status=1
  fi
done
[ $status -eq 0 ] || fail "the results differ"

grep -q "^SCOR online {improved=" "$work/one.log" || fail "no score was posted"
# The race's board: its level id, or for a level with worlds one of its ten.
level=$(grep -m1 -o 'ZIBO start, level=[a-z_0-9]*' "$work/one.log" | sed 's/.*level=//')
boards=$level
case $level in bear|team|shiftmaze|escape|curte) boards=$(for w in 0 1 2 3 4 5 6 7 8 9; do echo "${level}_$w"; done) ;; esac
board=
for b in $boards; do
  top=$(get "/api/top?level=$b")
  echo "$top" | grep -q '"name":"TU"' && board=$b && break
done
[ -n "$board" ] || fail "no board of $level holds the posted time"

# The players leave; the room server ends by itself once its room has been empty for 25 s.
for p in "${pids[@]:1}"; do kill "$p" 2>/dev/null; done
for _ in $(seq 450); do grep -q "room $code ended, status 0" "$work/server.log" && break; sleep 0.1; done
grep -q "room $code ended, status 0" "$work/server.log" || fail "the empty room did not end"

echo "room_play: three clients end the show of $rounds rounds with the same results; board $board: $top"
echo "$expected"
exit 0
