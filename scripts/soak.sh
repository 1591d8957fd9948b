#!/usr/bin/env bash
# Soak run: the bot plays headless from an empty data folder with a fixed seed for a given
# amount of game time (six hours by default), then this reports, from the bot's progress lines:
#  - resident memory after the first city (or the first street, or ten minutes of play when
#    the game has neither yet) and at the end; they must differ by less than 10 MB;
#  - live tweens, timed calls and scene objects over the run; they must stay bounded: the peak
#    of the second half of the run (after that first mark) no higher than the first half's
#    peak plus a fifth;
#  - error lines in the log: there must be none.
# Exits 0 when all hold, 1 when one fails, 2 on a usage error, 3 when the game ended by itself
# before the target (the figures are still reported).
#   scripts/soak.sh [--game-hours H | --game-seconds S] [--seed N] [--build DIR] [--out DIR]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

seconds=$((6 * 3600))
seed=1
build=build
out=""
while (($#)); do
  case "$1" in
    --game-hours) seconds=$(awk -v h="$2" 'BEGIN { printf "%d", h * 3600 }'); shift 2 ;;
    --game-seconds) seconds=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    -h | --help) sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "soak: unknown option $1 (see --help)" >&2; exit 2 ;;
  esac
done
bin=$build/street-rescue
[[ -x "$bin" ]] || { echo "soak: no game at $bin (build it first)" >&2; exit 2; }
[[ -n "$out" ]] || out=$(mktemp -d /tmp/sr-soak-XXXXXX)
mkdir -p "$out"
rm -rf "$out/data"
log=$out/game.log summary=$out/summary.json
: >"$summary"

echo "soak: seed $seed, $seconds s of game time, output in $out" >&2
start=$(date +%s)
"$bin" --headless --autoplay --levels 100000 --seed "$seed" --data-dir "$out/data" >"$summary" 2>"$log" &
pid=$!
# The game runs far faster than real time; stop it once its game clock passes the target. An
# interrupt or TERM (a background job ignores interrupts) stops the run early and still reports.
ended_by_game=1
asked=0
trap 'asked=1' INT TERM
while kill -0 "$pid" 2>/dev/null; do
  sleep 2 || true
  if ((asked)); then
    ended_by_game=0
    echo "soak: stopped early on request" >&2
    kill -TERM "$pid" 2>/dev/null || true
    sleep 1
    kill -TERM "$pid" 2>/dev/null || true
    break
  fi
  t=$(grep -ao 'autoplay: progress[^,]*game [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || true)
  if [[ -n "$t" ]] && ((t >= seconds)); then
    ended_by_game=0
    # The first signal asks, the second one ends it (the headless bot does not stop on asking).
    kill -TERM "$pid" 2>/dev/null || true
    sleep 1
    kill -TERM "$pid" 2>/dev/null || true
    break
  fi
done
wait "$pid" 2>/dev/null && rc=0 || rc=$?
wall=$(($(date +%s) - start))

grep -a 'autoplay: progress' "$log" >"$out/progress.txt" || true
if [[ ! -s "$out/progress.txt" ]]; then
  echo "soak: FAILED: no progress lines in $log (exit $rc)" >&2
  exit 1
fi
if ((ended_by_game)); then
  echo "soak: the game ended by itself (exit $rc) before the target: $(cat "$summary")"
fi

# One record a line: game s, levels, city, streets, tweens, timers, objects, rss kB, mark.
awk '{
  mark = /\(city done\)/ ? "city" : /\(street done\)/ ? "street" : "-"
  match($0, /game [0-9]+ s/); g = substr($0, RSTART + 5, RLENGTH - 7)
  match($0, /levels [0-9]+/); lv = substr($0, RSTART + 7, RLENGTH - 7)
  match($0, /city [0-9]+ street/); c = substr($0, RSTART + 5, RLENGTH - 12)
  match($0, /streets [0-9]+/); st = substr($0, RSTART + 8, RLENGTH - 8)
  match($0, /tweens [0-9]+/); tw = substr($0, RSTART + 7, RLENGTH - 7)
  match($0, /timed calls [0-9]+/); tc = substr($0, RSTART + 12, RLENGTH - 12)
  match($0, /objects [0-9]+/); ob = substr($0, RSTART + 8, RLENGTH - 8)
  match($0, /rss -?[0-9]+/); rs = substr($0, RSTART + 4, RLENGTH - 4)
  print g, lv, c, st, tw, tc, ob, rs, mark
}' "$out/progress.txt" >"$out/samples.txt"

errors=$(grep -acE '\] \[(error|critical)\]' "$log" || true)
awk -v errors="$errors" -v wall="$wall" -v out="$out" '
  { g[NR] = $1; lv[NR] = $2; c[NR] = $3; st[NR] = $4; tw[NR] = $5; tc[NR] = $6; ob[NR] = $7; rs[NR] = $8; mk[NR] = $9 }
  END {
    n = NR
    base = 0; why = ""
    for (i = 1; i <= n && !base; i++) if (mk[i] == "city") { base = i; why = "after the first city" }
    for (i = 1; i <= n && !base; i++) if (mk[i] == "street") { base = i; why = "after the first street" }
    for (i = 1; i <= n && !base; i++) if (g[i] >= 600) { base = i; why = "after 10 min of play (no street or city done)" }
    if (!base) { base = 1; why = "at the start (the run was short)" }
    fail = 0
    printf "game time: %d s (%.1f h) in %d s wall; levels %d, cities %d, streets %d\n", g[n], g[n] / 3600, wall, lv[n], c[n], st[n]
    d = rs[n] - rs[base]
    printf "resident memory: %d kB %s (game %d s), %d kB at the end: %+d kB\n", rs[base], why, g[base], rs[n], d
    if (rs[base] < 0 || rs[n] < 0) { print "  FAILED: resident memory not known"; fail = 1 }
    else if (d >= 10240 || d <= -10240) { print "  FAILED: differs by 10 MB or more"; fail = 1 }
    # Bounded: the later half of the run peaks no higher than the earlier half, plus a fifth.
    mid = base + int((n - base) / 2)
    split("tweens timed-calls objects", names, " ")
    for (k = 1; k <= 3; k++) {
      lo = 1e18; hi = 0; e = 0; l = 0
      for (i = 1; i <= n; i++) {
        v = k == 1 ? tw[i] : k == 2 ? tc[i] : ob[i]
        if (v < lo) lo = v
        if (v > hi) hi = v
        if (i >= base && i <= mid && v > e) e = v
        if (i > mid && v > l) l = v
      }
      printf "%s: min %d, max %d over %d samples; peak %d in the first half after that mark, %d in the second\n", names[k], lo, hi, n, e, l
      if (n - base >= 4 && l > e * 1.2 + 10) { printf "  FAILED: %s grow over the run\n", names[k]; fail = 1 }
    }
    printf "error lines in the log: %d\n", errors
    if (errors > 0) fail = 1
    printf "samples: %s/samples.txt (game s, levels, city, streets, tweens, timed calls, objects, rss kB, mark)\n", out
    exit fail
  }' "$out/samples.txt" && ok=1 || ok=0
if ((errors)); then grep -aE '\] \[(error|critical)\]' "$log" | head -5; fi
((ok)) || { echo "soak: FAILED"; exit 1; }
if ((ended_by_game)); then echo "soak: INCOMPLETE: the game ended before $seconds s of game time"; exit 3; fi
if ((asked)); then echo "soak: INCOMPLETE: stopped on request before $seconds s of game time"; exit 3; fi
echo "soak: passed"
