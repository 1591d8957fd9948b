#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the game and the tests need; quiet and quick
# when they are all there already.
set -euo pipefail

PKGS=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libsdl2-mixer-dev libglm-dev libbullet-dev libstb-dev libepoxy-dev
  nlohmann-json3-dev libspdlog-dev libcli11-dev fonts-dejavu-core
  libgl1-mesa-dri libegl-dev xvfb xauth
  libgtest-dev libgmock-dev libbenchmark-dev
  mono-mcs mono-runtime
)
if [[ "${1:-}" == "--test" ]]; then
  PKGS+=(clang)
fi

missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "deps: installing ${missing[*]}" >&2
  if [[ $(id -u) -ne 0 ]]; then
    SUDO=sudo
  else
    SUDO=
  fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
fi
