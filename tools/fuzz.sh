#!/usr/bin/env bash
# Long fuzz runs: builds the fuzz preset (clang + libFuzzer, ASan + UBSan) and runs each target for
# SECONDS (default 600) over its seed corpus, in parallel, keeping what each finds under
# build/fuzz/fuzz/corpus_<name>. Crashing, leaking or slow inputs are written to
# build/fuzz/findings/. RUNS=N stops each target after N inputs instead, if that comes first. Each
# target takes WORKERS cores (default 1): that many processes sharing one corpus, each stopping on
# its own after SECONDS or RUNS; the executions reported are their sum.
#   [RUNS=N] [WORKERS=N] tools/fuzz.sh [SECONDS] [script|template|saved|vectorart ...]
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=${1:-600}
shift || true
TARGETS=("$@")
[ ${#TARGETS[@]} -eq 0 ] && TARGETS=(script template saved vectorart)
[ -f build/fuzz/build.ninja ] || cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${JOBS:-4}"
mkdir -p build/fuzz/findings
declare -A seeds=(
  [script]="fuzz/seeds/script"
  [template]="assets/Circles assets/Knives assets/Configs assets/GUIs assets/Scenes"
  [saved]="fuzz/seeds/saved"
  [vectorart]="fuzz/seeds/vectorart assets/Sprites"
)
WORKERS=${WORKERS:-1}
root=$(pwd)
pids=()
for t in "${TARGETS[@]}"; do
  corpus=$root/build/fuzz/fuzz/corpus_$t
  logs=$root/build/fuzz/findings/$t-logs
  mkdir -p "$corpus" "$logs"
  rm -f "$logs"/fuzz-*.log
  parallel=()
  [ "$WORKERS" -gt 1 ] && parallel=(-jobs="$WORKERS" -workers="$WORKERS")
  # With several workers libFuzzer writes each one's log to fuzz-<n>.log in the current folder.
  # shellcheck disable=SC2086
  (cd "$logs" && exec "$root/build/fuzz/fuzz/fuzz_$t" "${parallel[@]}" \
    -max_total_time="$SECONDS_EACH" -runs="${RUNS:--1}" -max_len=65536 -rss_limit_mb=2048 -timeout=10 \
    -print_final_stats=1 -artifact_prefix="$root/build/fuzz/findings/$t-" \
    "$corpus" $(printf "$root/%s " ${seeds[$t]}) > "$root/build/fuzz/findings/$t.log" 2>&1) &
  pids+=($!)
done
status=0
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || status=1
  t=${TARGETS[$i]}
  # The sum over the workers' own logs (the main log repeats them), or the one log of a single worker.
  logs=(build/fuzz/findings/$t-logs/fuzz-*.log)
  [ -e "${logs[0]}" ] || logs=(build/fuzz/findings/$t.log)
  runs=$(cat "${logs[@]}" | grep -o 'stat::number_of_executed_units: *[0-9]*' | awk '{n += $2} END {print n + 0}')
  echo "$t: $runs executions in all; logs build/fuzz/findings/$t.log, build/fuzz/findings/$t-logs/"
done
ls build/fuzz/findings | grep -v -e '\.log$' -e '-logs$' && echo "findings above (crash-/leak-/oom-/timeout- inputs)" || echo "no findings"
exit $status
