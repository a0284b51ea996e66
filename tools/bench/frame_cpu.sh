#!/usr/bin/env bash
# CPU time per frame of a level in a window, split into the game's main thread and the GL
# driver's other threads (llvmpipe's rasteriser threads): steadier than frames per second on a
# shared machine. Reads /proc/<pid>/task/*/stat at each of the game's FPS reports; the first
# report (start-up) is left out. Uses $DISPLAY, or starts Xvfb 1280x720 when there is none.
# Usage: tools/bench/frame_cpu.sh [path/to/zibo] [seconds] [--hq|--lq] [level id ...]
set -euo pipefail
zibo=${1:-build/release/zibo}
seconds=${2:-30}
quality=${3:---hq}
shift $(( $# < 3 ? $# : 3 ))
levels=("${@:-race}")
[ -x "$zibo" ] || { echo "frame_cpu: no program at $zibo" >&2; exit 2; }

. "$(dirname "$0")/window_display.sh"
window_display frame_cpu
data=$(mktemp -d)
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$data"' EXIT
tick=$(getconf CLK_TCK)

# Prints "main <ticks> other <ticks>" for the process: utime + stime of each thread.
sample() {
  local pid=$1 main=0 other=0 t f
  for f in /proc/"$pid"/task/*/stat; do
    t=$(sed 's/^.*) //' "$f" 2>/dev/null | awk '{ print $12 + $13 }') || continue
    [ -n "$t" ] || continue
    if [ "$f" = "/proc/$pid/task/$pid/stat" ]; then main=$((main + t)); else other=$((other + t)); fi
  done
  echo "$main $other"
}

for level in "${levels[@]}"; do
  XDG_DATA_HOME="$data" "$zibo" --autotest --level="$level" "$quality" >"$data/out" 2>&1 &
  pid=$!
  end=$(( $(date +%s) + seconds ))
  seen=0
  : >"$data/samples"
  while kill -0 "$pid" 2>/dev/null; do
    n=$(grep -c '^FPS [0-9]' "$data/out" || true)
    if [ "$n" -gt "$seen" ]; then
      seen=$n
      line=$(grep '^FPS [0-9]' "$data/out" | tail -1)
      echo "$(sample "$pid") $line" >>"$data/samples"
    fi
    sleep 0.05
    [ "$(date +%s)" -lt "$end" ] || kill "$pid" 2>/dev/null || true
  done
  wait "$pid" 2>/dev/null || true
  # Frames between two reports: the later report's fps times its span of game time.
  awk -v lvl="$level" -v q="$quality" -v tick="$tick" '
    { main = $1; other = $2; fps = $4; t = substr($5, 3) + 0
      for (i = 6; i <= NF; i++) { if ($i ~ /^dc=/) dc = substr($i, 4); if ($i ~ /^vtx=/) vtx = substr($i, 5) }
      if (NR > 1) { frames += fps * (t - pt); dm += main - pm; doth += other - po; fsum += fps; n++ }
      pm = main; po = other; pt = t }
    END { if (frames > 0)
            printf "%s %s: %.0f frames, main %.1f ms/frame, driver threads %.1f ms/frame, mean %.1f fps, dc %s vtx %s\n",
                   lvl, q, frames, dm * 1000 / tick / frames, doth * 1000 / tick / frames, fsum / n, dc, vtx
          else printf "%s %s: too few reports\n", lvl, q }' "$data/samples"
done
