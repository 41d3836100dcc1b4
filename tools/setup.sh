#!/usr/bin/env bash
# Installs the Debian packages that are missing, and no more:
#   tools/setup.sh build   what building and running the program need
#   tools/setup.sh test    that, and what the tests, the benchmarks and the
#                          fuzzers need
#   tools/setup.sh package that, and what `cpack -G DEB` needs (dpkg-shlibdeps
#                          finds the package's library dependencies, on the
#                          files that `file` tells are programs)
# As root it installs them; as another user through sudo; without either it
# prints the exact apt-get line to run as root and stops (exit status 1).
# Does nothing when every package is there. On a system without dpkg it
# lists the packages by their Debian names and goes on.
set -euo pipefail

build_packages=(
  cmake g++ make pkg-config
  libsixel-dev libpng-dev libncurses-dev libutf8proc-dev libxxhash-dev
  libsbml5-dev libcli11-dev nlohmann-json3-dev
)
test_packages=(
  clang clang-format libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libvterm-dev tmux python3 python3-jsonschema
  # The import's tests read the models this package ships, and recount them
  # through the libSBML Python binding.
  python3-cobra python3-sbml5
)

package_packages=(dpkg-dev file)

case "${1:-test}" in
  build) packages=("${build_packages[@]}") ;;
  test) packages=("${build_packages[@]}" "${test_packages[@]}") ;;
  package) packages=("${build_packages[@]}" "${package_packages[@]}") ;;
  *)
    echo "usage: tools/setup.sh build|test|package" >&2
    exit 2
    ;;
esac

if ! command -v dpkg-query >/dev/null; then
  echo "No dpkg here: make sure the equivalents of these Debian packages are" \
    "installed: ${packages[*]}" >&2
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

line="apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null; then
  as_root=(sudo)
else
  echo "These packages are missing: ${missing[*]}" >&2
  echo "Run as root, then start this command again:" >&2
  echo "  apt-get update && $line" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
if ! "${as_root[@]}" apt-get update -qq ||
  ! "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
    --no-install-recommends "${missing[@]}"; then
  echo "Installing failed. Run as root, then start this command again:" >&2
  echo "  apt-get update && $line" >&2
  exit 1
fi
