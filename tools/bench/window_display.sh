# Sourced by the window benches: uses $DISPLAY, or starts Xvfb 1280x720 on a free display and sets
# xvfb_pid (empty when none was started). $1 names the bench in messages.
window_display() {
  xvfb_pid=
  [ -n "${DISPLAY:-}" ] && return 0
  command -v Xvfb >/dev/null || { echo "$1: no DISPLAY and no Xvfb" >&2; exit 2; }
  # Xvfb picks a free display and writes its number once it is ready.
  exec 3< <(Xvfb -displayfd 1 -screen 0 1280x720x24 2>/dev/null & echo "pid $!")
  read -r _ xvfb_pid <&3
  read -r number <&3 || { echo "$1: Xvfb did not start" >&2; exit 2; }
  export DISPLAY=:$number
}
