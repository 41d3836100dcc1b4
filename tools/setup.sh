#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need,
# when any of them is missing. Safe to run again; does nothing when all are
# there.
set -euo pipefail

packages=(
  cmake g++ clang clang-format make pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libvterm-dev libsixel-dev libpng-dev libncurses-dev libutf8proc-dev
  libclang-rt-14-dev
  tmux
  libsbml5-dev libcli11-dev nlohmann-json3-dev
  # The import's tests read the models this package ships, and recount them
  # through the libSBML Python binding.
  python3-cobra python3-sbml5
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
