#!/usr/bin/env bash
# Long fuzz runs: builds the fuzz preset (clang + libFuzzer, ASan + UBSan) and runs each target for
# SECONDS (default 600) over its seed corpus, in parallel, keeping what each finds under
# build/fuzz/fuzz/corpus_<name>. Crashing inputs are written to build/fuzz/findings/. RUNS=N stops
# each target after N inputs instead, if that comes first. Each target takes one core.
#   [RUNS=N] tools/fuzz.sh [SECONDS] [script|template|saved|vectorart ...]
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
pids=()
for t in "${TARGETS[@]}"; do
  corpus=build/fuzz/fuzz/corpus_$t
  mkdir -p "$corpus"
  # shellcheck disable=SC2086
  ASAN_OPTIONS=detect_leaks=0 build/fuzz/fuzz/fuzz_$t -max_total_time="$SECONDS_EACH" -runs="${RUNS:--1}" -max_len=65536 \
    -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 -artifact_prefix=build/fuzz/findings/$t- \
    "$corpus" ${seeds[$t]} > build/fuzz/findings/$t.log 2>&1 &
  pids+=($!)
done
status=0
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || status=1
  t=${TARGETS[$i]}
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' build/fuzz/findings/$t.log | grep -o '[0-9]*$' || echo "?")
  echo "$t: $runs executions; log build/fuzz/findings/$t.log"
done
ls build/fuzz/findings | grep -v '\.log$' && echo "findings above (crash-/leak-/oom-/timeout- inputs)" || echo "no findings"
exit $status
