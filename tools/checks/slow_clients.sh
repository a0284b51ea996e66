#!/usr/bin/env bash
# The game server under a slow-client attack: 1,000 connections from 1,000 addresses across
# 127.0.0.0/8, each sending its request head one byte a second and opening a new connection a
# second after it is closed (give a third argument 0 to reopen at once), while 100 normal
# requests come from 127.0.0.1, one every 0.1 s. Passes when at least 99 of them are answered,
# each within 1 s, and the server's memory stays bounded. Prints the figures. Takes about 25 s.
# Usage: tools/checks/slow_clients.sh <zibo-server binary> [attackers] [reopen seconds]
set -uo pipefail
server=$1
attackers=${2:-1000}
reopen=${3:-1}
work=$(mktemp -d)
port=47731
cleanup() {
  [ -n "${spid:-}" ] && kill "$spid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
ulimit -n 8192 2>/dev/null || ulimit -n "$(ulimit -Hn)"

# A sanitizer build keeps freed memory in quarantine (256 MB by default): keep that small so the
# figure shows what the server holds.
ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=16} "$server" --listen=127.0.0.1 --port=$port --db="$work/scores.db" --game=/bin/false >"$work/server.log" 2>&1 &
spid=$!
for _ in $(seq 50); do
  (exec 3<>/dev/tcp/127.0.0.1/$port) 2>/dev/null && break
  sleep 0.1
done

python3 - "$port" "$attackers" "$spid" "$reopen" <<'PY'
import asyncio, sys, time

port, attackers, spid, reopen = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3]), float(sys.argv[4])
HEAD = b"GET /api/rooms/1234 HTTP/1.1\r\nHost: zibo\r\nX-Slow: " + b"a" * 4000 + b"\r\n\r\n"

def rss_kb():
    with open(f"/proc/{spid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0

stop = False
reconnects = 0

async def slow(i):
    global reconnects
    source = f"127.{1 + i // 65025}.{(i // 255) % 255}.{1 + i % 255}"
    while not stop:
        try:
            r, w = await asyncio.open_connection("127.0.0.1", port, local_addr=(source, 0))
        except OSError:
            await asyncio.sleep(0.2)
            continue
        reconnects += 1
        try:
            for b in HEAD:
                if stop:
                    break
                w.write(bytes([b]))
                await w.drain()
                # A closed connection shows as a read at its end.
                try:
                    data = await asyncio.wait_for(r.read(1), 1.0)
                    if not data:
                        break
                except asyncio.TimeoutError:
                    pass
        except (OSError, ConnectionError):
            pass
        w.close()
        await asyncio.sleep(reopen)

async def normal():
    t0 = time.monotonic()
    try:
        r, w = await asyncio.wait_for(asyncio.open_connection("127.0.0.1", port), 1.0)
        w.write(b"GET /api/rooms/1234 HTTP/1.1\r\nHost: zibo\r\nConnection: close\r\n\r\n")
        line = await asyncio.wait_for(r.readline(), 1.0 - (time.monotonic() - t0))
        w.close()
        ok = line.startswith(b"HTTP/1.1 ")
    except (OSError, ConnectionError, asyncio.TimeoutError):
        ok = False
    return ok, time.monotonic() - t0

async def main():
    global stop
    before = rss_kb()
    tasks = [asyncio.create_task(slow(i)) for i in range(attackers)]
    await asyncio.sleep(12)  # the attack takes hold
    peak = rss_kb()
    results = []
    for _ in range(100):
        results.append(await normal())
        peak = max(peak, rss_kb())
        await asyncio.sleep(0.1)
    stop = True
    for t in tasks:
        t.cancel()
    await asyncio.gather(*tasks, return_exceptions=True)
    answered = sum(1 for ok, t in results if ok and t <= 1.0)
    slowest = max(t for ok, t in results)
    closed = sum(1 for ok, t in results if not ok and t < 1.0)
    print(f"slow_clients: {attackers} slow clients ({reconnects} connections), "
          f"{answered}/100 normal requests answered within 1 s ({closed} closed unanswered), slowest {slowest:.3f} s, "
          f"server memory {before} kB before, {peak} kB at most during the attack")
    sys.exit(0 if answered >= 99 and peak < before + 256 * 1024 else 1)

asyncio.run(main())
PY
status=$?
[ $status -ne 0 ] && tail -n 5 "$work/server.log"
exit $status
