#!/usr/bin/env bash
# Plays one unattended LAN show with a host and two clients, each its own zibo process on
# 127.0.0.1, and checks that all three print the same results of the first round.
# Run it inside a network namespace of its own (tools: netns-run), so no datagram leaves the machine.
# Usage: tools/checks/lan_play.sh <zibo binary> <source root> [level id, "race" by default]
set -uo pipefail
zibo=$1
root=$2
level=${3:-race}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ZIBO_ROOT=$root ALSOFT_DRIVERS=null
unset DISPLAY WAYLAND_DISPLAY

run() {  # name, switches...
  local name=$1
  shift
  mkdir -p "$work/$name"
  XDG_DATA_HOME=$work/$name HOME=$work/$name timeout 280 "$zibo" --autotest "$@" >"$work/$name.log" 2>&1 &
}

run host --host --clients=2 --only="$level"
host=$!
# The clients dial once the host listens.
for _ in $(seq 50); do grep -q "^NET host pe " "$work/host.log" 2>/dev/null && break; sleep 0.1; done
run one --join=127.0.0.1
one=$!
run two --join=127.0.0.1
two=$!

first_results() {  # the ranking lines of the first results of a round of $level
  awk -v want="$level" '
    /^ZIBO start, level=/ { sub(/^ZIBO start, level=/, ""); cur = $1; next }
    /^=== REZULTAT / { if (taking) exit; taking = (cur == want); next }
    taking && /^[0-9]+\. / { print; next }
    taking && /^=== / { exit }' "$work/$1.log"
}
# --only draws the level in the first round whose pool holds it (an arena's comes after a
# race); that round's results are compared.
# Rounds after the first may hold fewer racers: the table is whole once every peer shows one and
# the counts hold still for a poll (a peer prints its table in one frame).
last=
for _ in $(seq 2500); do
  counts=
  for p in host one two; do counts="$counts $(first_results $p | wc -l)"; done
  if [[ " $counts " != *" 0 "* ]] && [ "$counts" = "$last" ]; then break; fi
  last=$counts
  kill -0 $host 2>/dev/null || break
  sleep 0.1
done
sleep 0.5
kill $host $one $two 2>/dev/null
wait $host $one $two 2>/dev/null
status=0
expected=$(first_results host)
if [ -z "$expected" ]; then
  echo "lan_play: the host printed no results of a round of $level"; tail -n 20 "$work/host.log"; exit 1
fi
for peer in one two; do
  got=$(first_results $peer)
  if [ "$got" != "$expected" ]; then
    echo "lan_play: client $peer ended with other results"
    diff <(echo "$expected") <(echo "$got")
    tail -n 20 "$work/$peer.log"
    status=1
  fi
done
grep -q "net=client" "$work/one.log" || { echo "lan_play: client one never played a round"; status=1; }
[ $status -eq 0 ] && echo "lan_play: host and two clients end with the same finish order" && echo "$expected"
exit $status
