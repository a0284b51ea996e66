#!/usr/bin/env bash
# CPU share and memory of the game server and of each room process, for N rooms played at once,
# each by one unattended client and seven bots, through zibo-server on 127.0.0.1; then what that
# comes to a room. Rooms share processes as the server's setting says (four to a process unless
# ZIBO_SERVER_ROOMS_PER_PROCESS says otherwise).
# Then, when the build has it, what the 30-frame pace alone costs on this host (wake_floor_bench).
# Usage: tools/bench/server_rooms.sh <zibo> <zibo-server> [rooms, default 4] [seconds, default 20]
set -uo pipefail
zibo=$1
server=$2
rooms=${3:-4}
seconds=${4:-20}
root=$(cd "$(dirname "$0")/../.." && pwd)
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
port=47790
hz=$(getconf CLK_TCK)

mkdir -p "$work/rooms"
XDG_DATA_HOME=$work/rooms "$server" --port=$port --db="$work/scores.db" --game="$zibo" --rooms=$((rooms + 1)) \
  --room-rate=100 --room-burst=1000 --room-arg=--autotest \
  --room-arg=--only=race,logs,canyon,halloween,bear,curte,clock,xmas,survival,pirates,final >"$work/server.log" 2>&1 &
server_pid=$!
pids+=($server_pid)
for _ in $(seq 100); do grep -q "listening on" "$work/server.log" && break; sleep 0.1; done
for i in $(seq "$rooms"); do
  mkdir -p "$work/c$i"
  XDG_DATA_HOME=$work/c$i HOME=$work/c$i "$zibo" --autotest --online-new --clients=1 \
    --server=http://127.0.0.1:$port >"$work/c$i.log" 2>&1 &
  pids+=($!)
done
# Every room started its show.
for _ in $(seq 600); do
  [ "$(grep -l '^ZIBO start, level=' "$work"/c*.log 2>/dev/null | wc -l)" -ge "$rooms" ] && break
  sleep 0.1
done
# A process is named once for each room it holds.
declare -A held
while read -r count pid; do held[$pid]=$count; done < <(sed -n 's/.*room [0-9]* started on port [0-9]*, process \([0-9]*\)$/\1/p' \
  "$work/server.log" | sort -n | uniq -c)
room_pids=$(printf '%s\n' "${!held[@]}" | sort -n)

ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }
rss() { awk '/^VmRSS/{print $2}' "/proc/$1/status" 2>/dev/null || echo 0; }
declare -A before
for p in $server_pid $room_pids; do before[$p]=$(ticks "$p"); done
sleep "$seconds"
echo "rooms: $rooms, each one client and seven bots; over $seconds s"
printf '%-14s %6s %8s %10s\n' process rooms "cpu %" "rss MiB"
all_ticks=0
all_kib=0
line() {  # label pid rooms
  local t
  t=$(ticks "$2")
  all_ticks=$((all_ticks + t - ${before[$2]}))
  all_kib=$((all_kib + $(rss "$2")))
  printf '%-14s %6s %8.2f %10.1f\n' "$1" "$3" "$(echo "($t - ${before[$2]}) * 100 / ($hz * $seconds)" | bc -l)" \
    "$(echo "$(rss "$2") / 1024" | bc -l)"
}
line zibo-server "$server_pid" -
all_ticks=0
all_kib=0
n=0
for p in $room_pids; do n=$((n + 1)); line "room process $n" "$p" "${held[$p]}"; done
printf 'a room: %.2f %% of a core, %.1f MiB\n' "$(echo "$all_ticks * 100 / ($hz * $seconds * $rooms)" | bc -l)" \
  "$(echo "$all_kib / 1024 / $rooms" | bc -l)"

# The host's own share of that pace, measured once the rooms are gone.
floor=$(dirname "$zibo")/bench/wake_floor_bench
if [ -x "$floor" ]; then
  cleanup
  trap - EXIT
  "$floor" 10
fi
