#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it on the bundled
# knowledge base in data/. Extra arguments go to the program.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
bash "$root/tools/setup.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" --target kompendium -j"$(nproc)"
cd "$root/data"
exec "$root/build/kompendium" "$@"
