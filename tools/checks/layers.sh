#!/usr/bin/env bash
# Fails when a source includes a layer it must not see: each engine part only the parts it links,
# the engine no game code, and each game layer only the layers below it (as CMakeLists.txt links
# them).
# Usage: tools/checks/layers.sh [source root]
set -euo pipefail
root=${1:-$(dirname "$0")/../..}
cd "$root/src"

engine_all="engine/core engine/files engine/physics engine/render engine/ui engine/input engine/audio engine/net"
declare -A allowed=(
  [engine/core]="engine/core"
  [engine/files]="engine/core engine/files"
  [engine/physics]="engine/core engine/physics"
  [engine/render]="engine/core engine/files engine/render"
  [engine/ui]="engine/core engine/files engine/render engine/ui"
  [engine/input]="engine/core engine/input"
  [engine/audio]="engine/core engine/files engine/audio"
  [engine/net]="engine/core engine/net"
  [level_rows]="level_rows"
  [switches]="engine/core switches"
  [api]="engine/core api"
  [kit]="$engine_all kit"
  [round]="$engine_all switches kit level_rows round"
  [hazards]="$engine_all switches kit level_rows round hazards"
  [levels]="$engine_all switches kit level_rows round hazards levels"
  [net]="$engine_all switches kit level_rows round api net"
  [lang]="$engine_all switches lang"
  [frontend]="$engine_all switches lang kit level_rows round net api frontend"
  [bubble]="$engine_all switches api bubble"
  [server]="$engine_all level_rows api server"
  [app]="$engine_all switches lang kit level_rows round hazards levels net frontend bubble api app"
)

status=0
for part in "${!allowed[@]}"; do
  [ -d "$part" ] || continue
  while IFS= read -r line; do
    file=${line%%:*}
    [[ ${line#*:} =~ \#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]] || continue
    target=${BASH_REMATCH[1]}
    case $target in
      engine/*) used=${target#engine/}; used=engine/${used%%/*} ;;
      */*) used=${target%%/*} ;;
      *) used="" ;;
    esac
    [ -z "$used" ] && continue
    if [[ " ${allowed[$part]} " != *" $used "* ]]; then
      echo "layers: src/$file includes $target; $part may use only: ${allowed[$part]}"
      status=1
    fi
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$part" --include='*.h' --include='*.cpp' | sed -E 's/^([^:]+):[0-9]+:/\1:/')
done
for dir in */; do
  dir=${dir%/}
  [ "$dir" = engine ] && continue
  if [ -z "${allowed[$dir]+x}" ]; then
    echo "layers: src/$dir is no known layer"
    status=1
  fi
done
[ $status -eq 0 ] && echo "layers: every layer includes only what it links"
exit $status
