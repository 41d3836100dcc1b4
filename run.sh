#!/usr/bin/env bash
# Installs what building and running need when it is missing, builds the
# program (in build-run/, without the tests) and starts it on the user's
# working copy of the bundled base (~/.local/share/kompendium/base, made on
# first use). Extra arguments go to the program (--base DIR, --graphics=...).
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
bash "$root/tools/setup.sh" build
cmake -S "$root" -B "$root/build-run" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKOMPENDIUM_TESTS=OFF -DKOMPENDIUM_BENCH=OFF >/dev/null
cmake --build "$root/build-run" --target kompendium -j"${KOMPENDIUM_JOBS:-$(nproc)}"
# Started in the source tree's top folder, which holds no CONFIG.SYN, so the
# program takes the working copy unless --base names a folder. A --base
# folder and a --transcript file are made absolute here, since the folder
# changes; the default transcript then goes to the home folder.
absolute() { if [ -n "$1" ]; then realpath -m -- "$1"; fi; }
args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --base) args+=("--base=$(absolute "${2:-}")"); shift 2 || shift ;;
    --base=*) args+=("--base=$(absolute "${1#--base=}")"); shift ;;
    --transcript) args+=("--transcript=$(absolute "${2:-}")"); shift 2 || shift ;;
    --transcript=*) args+=("--transcript=$(absolute "${1#--transcript=}")"); shift ;;
    *) args+=("$1"); shift ;;
  esac
done
cd "$root"
exec "$root/build-run/kompendium" "${args[@]}"
