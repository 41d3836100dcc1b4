#!/usr/bin/env bash
# Installs what is missing, checks that every C++ file is formatted as
# .clang-format says, builds everything and runs every test: the normal
# build, then the same tests under the address and undefined-behaviour
# sanitizers. KOMPENDIUM_JOBS limits the parallel build and test jobs.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
jobs="${KOMPENDIUM_JOBS:-$(nproc)}"
bash "$root/tools/setup.sh" test
bash "$root/tools/check_format.sh"

cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKOMPENDIUM_TESTS=ON -DKOMPENDIUM_BENCH=ON >/dev/null
cmake --build "$root/build" -j"$jobs"
(cd "$root/build" && ctest --output-on-failure -j"$jobs")

cmake -S "$root" -B "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug \
  -DKOMPENDIUM_SANITIZE=ON -DKOMPENDIUM_BENCH=OFF >/dev/null
cmake --build "$root/build-asan" -j"$jobs"
(cd "$root/build-asan" && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j"$jobs")

# Fuzzing: every target of fuzz/ for a bounded time (60 s each, run side by
# side), then every kept regression input once.
bash "$root/tools/run_fuzzers.sh"
