#!/usr/bin/env bash
# Soak run: the bot plays headless from an empty data folder with a fixed seed for a long time,
# and this script reports resident memory over the run, the bot's summary (peak tweens and
# zombies, game time) and any error lines in the log.
#   scripts/soak.sh [BUILD_DIR] [LEVELS] [SEED]
set -euo pipefail
build=${1:-build}
levels=${2:-100000}
seed=${3:-1}
work=$(mktemp -d /tmp/sr-soak-XXXXXX)
log=$work/game.log
"$build/street-rescue" --headless --autoplay --levels "$levels" --seed "$seed" --data-dir "$work/data" \
  >"$work/summary.json" 2>"$log" &
pid=$!
first="" last=""
while kill -0 "$pid" 2>/dev/null; do
  rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
  if [[ -n "$rss" ]]; then
    [[ -z "$first" ]] && first=$rss
    last=$rss
    echo "$(date -u +%T) rss ${rss} kB" >>"$work/rss.txt"
  fi
  sleep 2
done
wait "$pid" || true
echo "summary: $(cat "$work/summary.json")"
echo "resident memory: first sample ${first:-?} kB, last ${last:-?} kB (samples in $work/rss.txt)"
echo "error lines in the log: $(grep -c '\[error\]' "$log" || true)"
echo "log: $log"
