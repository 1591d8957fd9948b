#!/usr/bin/env bash
# Installs what is missing, builds and runs every test through CTest. Exits non-zero on any
# failure. `./test.sh --asan` builds and tests the Debug + ASan/UBSan configuration in build-asan/.
# `./test.sh --shuffle` runs each test binary of build/ in one process, in a shuffled order
# (seed printed; SR_SHUFFLE_SEED repeats one): no test may lean on what another left behind.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
./scripts/deps.sh --test

dir=build
cfg=(-DCMAKE_BUILD_TYPE=Release)
mode=${1:-}
if [[ "$mode" == "--asan" ]]; then
  dir=build-asan
  cfg=(-DCMAKE_BUILD_TYPE=Debug -DSR_SANITIZE=ON -DSR_BUILD_BENCH=OFF)
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi
# A compiler cache, when there is one, makes a rebuild of unchanged sources (CI's second and
# later runs) nearly free.
if command -v ccache >/dev/null; then
  cfg+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# Configure every time (quick when nothing changed): run.sh may have made build/ without tests.
cmake -S . -B "$dir" -G Ninja "${cfg[@]}" -DSR_BUILD_TESTS=ON >/dev/null
cmake --build "$dir"
jobs=$(nproc)
# Sanitized Debug binaries are several times slower; fewer at once keeps the tests that wait on
# a child process (the windowed runs) well inside their time limits.
[[ "$mode" == "--asan" ]] && jobs=$(( (jobs + 1) / 2 ))
display=()
if [[ -z "${DISPLAY:-}" ]] && command -v xvfb-run >/dev/null; then
  display=(xvfb-run -a -s "-screen 0 1080x1920x24")
fi
if [[ "$mode" == "--shuffle" ]]; then
  seed=${SR_SHUFFLE_SEED:-$((RANDOM % 10000 + 1))}
  echo "shuffle: seed $seed" >&2
  mapfile -t bins < <(find "$dir" -name '*_tests' -type f -executable | sort)
  ((${#bins[@]})) || { echo "shuffle: no test binaries in $dir" >&2; exit 1; }
  failed=()
  for b in "${bins[@]}"; do
    echo "shuffle: $b" >&2
    "${display[@]}" "$b" --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1 >"$b.shuffle.log" 2>&1 ||
      { failed+=("$b"); grep -E '^\[  FAILED  \]|Failure' "$b.shuffle.log" >&2 || tail -20 "$b.shuffle.log" >&2; }
  done
  if ((${#failed[@]})); then
    echo "shuffle: FAILED in ${failed[*]} (seed $seed; full logs beside each binary, *.shuffle.log)" >&2
    exit 1
  fi
  exit 0
fi
# The GL smoke tests need a display; give them a virtual one when there is none.
exec "${display[@]}" ctest --test-dir "$dir" --output-on-failure --no-tests=error -j "$jobs"
