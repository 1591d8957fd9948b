#!/usr/bin/env bash
# Installs what is missing, builds and runs every test through CTest. Exits non-zero on any
# failure. `./test.sh --asan` builds and tests the Debug + ASan/UBSan configuration in build-asan/.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
./scripts/deps.sh --test

dir=build
cfg=(-DCMAKE_BUILD_TYPE=Release)
if [[ "${1:-}" == "--asan" ]]; then
  dir=build-asan
  cfg=(-DCMAKE_BUILD_TYPE=Debug -DSR_SANITIZE=ON -DSR_BUILD_BENCH=OFF)
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi
# Configure every time (quick when nothing changed): run.sh may have made build/ without tests.
cmake -S . -B "$dir" -G Ninja "${cfg[@]}" -DSR_BUILD_TESTS=ON >/dev/null
cmake --build "$dir"
jobs=$(nproc)
# The GL smoke tests need a display; give them a virtual one when there is none.
if [[ -z "${DISPLAY:-}" ]] && command -v xvfb-run >/dev/null; then
  exec xvfb-run -a -s "-screen 0 1080x1920x24" ctest --test-dir "$dir" --output-on-failure --no-tests=error -j "$jobs"
fi
exec ctest --test-dir "$dir" --output-on-failure --no-tests=error -j "$jobs"
