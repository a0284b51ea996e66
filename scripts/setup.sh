#!/usr/bin/env bash
# Installs what is missing (Debian 12), fetches the interface font, configures and builds.
# Usage: scripts/setup.sh release|test
set -euo pipefail
cd "$(dirname "$0")/.."
flavour=${1:-release}

packages=(g++ cmake ninja-build ccache pkg-config libgtest-dev libgmock-dev
  libsdl2-dev libepoxy-dev libegl-dev libgl1-mesa-dri libegl-mesa0 xvfb xauth
  libglm-dev libstb-dev libfreetype-dev fonts-dejavu-core
  libopenal-dev libvorbis-dev libbullet-dev libenet-dev
  libboost1.81-dev libssl-dev ca-certificates nlohmann-json3-dev libsqlite3-dev)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# npm may come with a nodejs package of its own; install Debian's only when there is none.
command -v npm >/dev/null 2>&1 || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The interface font, from the npm registry only.
if [ ! -f fonts/FredokaSemiBold.ttf ]; then
  tmp=$(mktemp -d)
  (cd "$tmp" && npm pack --silent @expo-google-fonts/fredoka@0.4.1 >/dev/null && tar xzf ./*.tgz)
  mkdir -p fonts
  cp "$tmp/package/600SemiBold/Fredoka_600SemiBold.ttf" fonts/FredokaSemiBold.ttf
  cp "$tmp/package/LICENSE_FONT" fonts/LICENSE_FONT.txt 2>/dev/null || cp "$tmp/package/LICENSE" fonts/LICENSE_FONT.txt
  rm -rf "$tmp"
fi

case "$flavour" in
  release) dir=build/release; opts=(-DCMAKE_BUILD_TYPE=Release -DZIBO_TESTS=OFF) ;;
  test)    dir=build/test;    opts=(-DCMAKE_BUILD_TYPE=Debug -DZIBO_SANITIZE=ON -DZIBO_TESTS=ON) ;;
  *) echo "setup: unknown flavour $flavour" >&2; exit 2 ;;
esac

if [ ! -f "$dir/build.ninja" ]; then
  cmake -S . -B "$dir" -G Ninja "${opts[@]}"
fi
cmake --build "$dir" -j "$(nproc)"
