#!/usr/bin/env bash
# Frames per second of a level with eight bots in a window (the basic race unless levels are
# named), low and high quality, and the renderer the game found. Uses $DISPLAY, or starts Xvfb on
# a free display when there is none.
# Usage: tools/bench/window_fps.sh [path/to/zibo] [seconds per quality] [level id ...]
set -euo pipefail
zibo=${1:-build/release/zibo}
seconds=${2:-40}
shift $(( $# < 2 ? $# : 2 ))
levels=("${@:-race}")
[ -x "$zibo" ] || { echo "window_fps: no program at $zibo (build it with ./zibo.sh bench)" >&2; exit 2; }

. "$(dirname "$0")/window_display.sh"
window_display window_fps
data=$(mktemp -d)
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$data"' EXIT

for level in "${levels[@]}"; do
[ "${#levels[@]}" -gt 1 ] || [ "$level" != race ] && echo "level $level:"
for quality in --lq --hq; do
  # The game prints "FPS <n>  t=..." after each 5 s of frame time; the first report includes the
  # start-up and is left out. A frame counts at most 0.25 s of that time, so below 4 fps the
  # game's figure is too high: a report of n fps stands for about 5 n + 1 frames, and those are
  # timed here on the wall clock (never above n).
  XDG_DATA_HOME="$data" timeout "$seconds" "$zibo" --autotest --level="$level" "$quality" 2>&1 |
    while IFS= read -r line; do
      case $line in
        FPS\ [0-9]*) echo "$(date +%s.%N) $line" ;;
        *"] render: OpenGL 3.3 ("*) [ "$quality" = --lq ] && echo "renderer: ${line#*render: }" ;;
      esac
    done |
    awk -v q="$quality" '
      /^renderer:/ { print; next }
      { n++; fps = $3
        for (i = 4; i <= NF; i++) if ($i ~ /^dc=/) dc = substr($i, 4)
        if (n > 1) { wall = (5 * fps + 1) / ($1 - t); if (wall > fps) wall = fps
                     sum += wall; cnt++; if (min == "" || wall < min) min = wall }
        t = $1 }
      END { if (cnt) printf "%s: mean %.1f fps, worst report %.1f fps, last draw calls %s (%d reports)\n", q, sum / cnt, min, dc, cnt;
            else if (n) printf "%s: only the start-up report in %s s; run longer\n", q, '"$seconds"';
            else printf "%s: no FPS report in the run\n", q }' || true
done
done
