#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang under the address and
# undefined-behaviour sanitizers, runs each for a bounded time on its seed
# corpus, then runs every kept regression input once. Prints each target's
# run time and corpus size. Exits non-zero when any target crashed or a
# sanitizer reported anything; the input that did it is left in
# build-fuzz/fuzz-artifacts/<target>/ (keep it in fuzz/regressions/<target>/
# once it is fixed).
#
# Usage: tools/run_fuzzers.sh [seconds per target] [target ...]
#   seconds per target: default 60 (or FUZZ_SECONDS)
#   targets: default all of fuzz/*_fuzz.cpp
#   FUZZ_JOBS: how many targets run at the same time (default: all, or
#     KOMPENDIUM_JOBS when that is set and smaller)
#   KOMPENDIUM_JOBS: the parallel jobs of the build (default: one a core)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-fuzz"
seconds="${1:-${FUZZ_SECONDS:-60}}"
shift || true

if [ "$#" -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for f in "$root"/fuzz/*_fuzz.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi
jobs="${FUZZ_JOBS:-${#targets[@]}}"
if [ -z "${FUZZ_JOBS:-}" ] && [ -n "${KOMPENDIUM_JOBS:-}" ] &&
  [ "$KOMPENDIUM_JOBS" -lt "$jobs" ]; then
  jobs="$KOMPENDIUM_JOBS"
fi

# Largest input per target: enough for the seeds and for the readers' own
# limits (a picture file longer than the 32763 bytes that are drawn), small
# enough that one input stays quick.
max_len() {
  case "$1" in
    picture_fuzz) echo 33000 ;;
    kb_load_fuzz) echo 8192 ;;
    item_reader_fuzz) echo 4096 ;;
    *) echo 1024 ;;
  esac
}

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKOMPENDIUM_FUZZ=ON -DKOMPENDIUM_TESTS=OFF -DKOMPENDIUM_BENCH=OFF \
  -DKOMPENDIUM_SANITIZE=ON >/dev/null
cmake --build "$build" --target "${targets[@]}" -j"${KOMPENDIUM_JOBS:-$(nproc)}" >/dev/null

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
common=(-rss_limit_mb=2048 -timeout=30 -print_final_stats=1)
logs="$build/fuzz-logs"
mkdir -p "$logs"

fuzz_one() {
  local t="$1"
  local corpus="$build/fuzz-corpus/$t"
  local artifacts="$build/fuzz-artifacts/$t/"
  mkdir -p "$corpus" "$artifacts" "$root/fuzz/corpus/$t"
  local start end status=0
  start=$(date +%s)
  "$build/fuzz/$t" "${common[@]}" -max_len="$(max_len "$t")" \
    -max_total_time="$seconds" -artifact_prefix="$artifacts" \
    "$corpus" "$root/fuzz/corpus/$t" >"$logs/$t.log" 2>&1 || status=$?
  end=$(date +%s)
  echo "$status $((end - start))" >"$logs/$t.result"
}

running=0
for t in "${targets[@]}"; do
  fuzz_one "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait

failed=0
printf '%-18s %8s %8s %12s %s\n' target seconds corpus executions result
for t in "${targets[@]}"; do
  read -r status took <"$logs/$t.result"
  # The last status line of libFuzzer: "#N ... corp: files/bytes ...".
  corpus=$(grep -o 'corp: [0-9]*/[0-9]*[a-zA-Z]*' "$logs/$t.log" | tail -1 | cut -d' ' -f2)
  execs=$(grep -o '^stat::number_of_executed_units: [0-9]*' "$logs/$t.log" | awk '{print $2}')
  result=ok
  if [ "$status" -ne 0 ]; then
    result="FAILED (exit $status, log $logs/$t.log)"
    failed=1
  fi
  printf '%-18s %8s %8s %12s %s\n' "$t" "$took" "${corpus:-?}" "${execs:-?}" "$result"
done

for t in "${targets[@]}"; do
  dir="$root/fuzz/regressions/$t"
  [ -d "$dir" ] || continue
  inputs=()
  while IFS= read -r -d '' f; do inputs+=("$f"); done \
    < <(find "$dir" -type f -print0 | sort -z)
  [ "${#inputs[@]}" -gt 0 ] || continue
  if "$build/fuzz/$t" "${common[@]}" "${inputs[@]}" >"$logs/$t.regressions.log" 2>&1; then
    echo "$t: ${#inputs[@]} regression inputs ok"
  else
    echo "$t: regression inputs FAILED (log $logs/$t.regressions.log)"
    failed=1
  fi
done

if [ "$failed" -ne 0 ]; then
  for t in "${targets[@]}"; do
    read -r status _ <"$logs/$t.result"
    [ "$status" -eq 0 ] && continue
    echo "---- $t"
    grep -m1 -A30 -E '^==[0-9]+==ERROR|runtime error|check failed|deadly signal|Test unit written' \
      "$logs/$t.log" || tail -30 "$logs/$t.log"
  done
  exit 1
fi
