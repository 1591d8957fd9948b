#!/usr/bin/env bash
# Installs what is missing, builds Release into build/ and starts the game. With no display
# the game starts headless. Arguments are passed to the game.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
./scripts/deps.sh
if [[ ! -f build/build.ninja ]]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DSR_BUILD_TESTS=OFF -DSR_BUILD_BENCH=OFF >/dev/null
fi
cmake --build build --target street-rescue
args=("$@")
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  case " ${args[*]} " in
    *" --headless "*) ;;
    *) echo "run: no display, starting headless" >&2; args=(--headless "${args[@]}") ;;
  esac
fi
exec build/street-rescue "${args[@]}"
