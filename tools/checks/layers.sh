#!/usr/bin/env bash
# Fails when a source includes a layer it must not see: the engine no game code, and each engine
# part only the parts it links (as CMakeLists.txt gives them).
# Usage: tools/checks/layers.sh [source root]
set -euo pipefail
root=${1:-$(dirname "$0")/../..}
cd "$root/src"

declare -A allowed=(
  [core]="core"
  [files]="core files"
  [physics]="core physics"
  [render]="core files render"
  [ui]="core files render ui"
  [input]="core input"
  [audio]="core files audio"
  [net]="core net"
)

status=0
for part in "${!allowed[@]}"; do
  [ -d "engine/$part" ] || continue
  while IFS= read -r line; do
    file=${line%%:*}
    target=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"${line#*:}")
    case $target in
      engine/*)
        used=$(cut -d/ -f2 <<<"$target")
        if [[ " ${allowed[$part]} " != *" $used "* ]]; then
          echo "layers: src/$file includes $target; engine/$part may use only: ${allowed[$part]}"
          status=1
        fi
        ;;
      */*)
        echo "layers: src/$file includes game code $target"
        status=1
        ;;
    esac
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "engine/$part" --include='*.h' --include='*.cpp' | sed -E 's/^([^:]+):[0-9]+:/\1:/')
done
# The bubble shooter stands on the engine alone; the program plugs its services into its seams.
if [ -d bubble ]; then
  while IFS= read -r line; do
    file=${line%%:*}
    target=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"${line#*:}")
    case $target in
      engine/*|bubble/*) ;;
      */*)
        echo "layers: src/$file includes $target; bubble may use only the engine"
        status=1
        ;;
    esac
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' bubble --include='*.h' --include='*.cpp' | sed -E 's/^([^:]+):[0-9]+:/\1:/')
fi
[ $status -eq 0 ] && echo "layers: every engine part includes only what it links"
exit $status
