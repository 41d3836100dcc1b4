#!/usr/bin/env bash
# Fails when a C++ file of the source tree is not formatted as the project's
# .clang-format says, and names every such file (run `clang-format -i` on it).
# The files are the ones git tracks, or every *.cpp and *.h outside the build
# folders when the tree is not a git work tree.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
command -v clang-format >/dev/null || {
  echo "clang-format missing (tools/setup.sh installs it)" >&2
  exit 1
}

files=()
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  while IFS= read -r -d '' f; do
    [ -e "$f" ] && files+=("$f")
  done < <(git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h')
else
  while IFS= read -r -d '' f; do files+=("$f"); done < <(
    find . \( -name 'build*' -o -name '.git' \) -prune -o \
      -type f \( -name '*.cpp' -o -name '*.h' \) -print0)
fi

# One run over all files; only when it fails, one run per file to name them.
if clang-format --dry-run --Werror "${files[@]}" >/dev/null 2>&1; then
  echo "format: ${#files[@]} C++ files as .clang-format says"
  exit 0
fi
unformatted=()
for f in "${files[@]}"; do
  clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || unformatted+=("$f")
done
if [ ${#unformatted[@]} -gt 0 ]; then
  echo "Not formatted with .clang-format (run clang-format -i on them):" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  exit 1
fi
echo "clang-format failed" >&2
exit 1
