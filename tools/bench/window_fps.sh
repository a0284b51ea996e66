#!/usr/bin/env bash
# Frames per second of the basic race with eight bots in a window, low and high quality.
# Uses $DISPLAY, or starts Xvfb on a free display when there is none.
# Usage: tools/bench/window_fps.sh [path/to/zibo] [seconds]
set -euo pipefail
zibo=${1:-build/release/zibo}
seconds=${2:-30}
[ -x "$zibo" ] || { echo "window_fps: no program at $zibo (build it with ./zibo.sh bench)" >&2; exit 2; }

xvfb_pid=
if [ -z "${DISPLAY:-}" ]; then
  command -v Xvfb >/dev/null || { echo "window_fps: no DISPLAY and no Xvfb" >&2; exit 2; }
  export DISPLAY=:$((90 + RANDOM % 9))
  Xvfb "$DISPLAY" -screen 0 1280x720x24 >/dev/null 2>&1 &
  xvfb_pid=$!
  sleep 1
fi
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true' EXIT

data=$(mktemp -d)
for quality in --lq --hq; do
  # The game prints "FPS <n>  t=..." every 5 s; the first report includes the start-up.
  XDG_DATA_HOME="$data" timeout "$seconds" "$zibo" --autotest --level=race "$quality" 2>/dev/null |
    awk -v q="$quality" '/^FPS [0-9]/ { n++; if (n == 1) first = $2; if (n > 1) { sum += $2; if (min == "" || $2 < min) min = $2; cnt++ } }
      /dc=/ { for (i = 1; i <= NF; i++) if ($i ~ /^dc=/) dc = substr($i, 4) }
      END { if (cnt) printf "%s: mean %.1f fps, worst report %d fps, last draw calls %s (%d reports)\n", q, sum / cnt, min, dc, cnt;
            else if (n) printf "%s: %d fps in the only report, start-up included\n", q, first;
            else printf "%s: no FPS report in the run\n", q }' || true
done
rm -rf "$data"
