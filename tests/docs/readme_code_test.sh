#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# readme_code_test.sh README EXAMPLES_DIR CXX SANITIZERS LIBRARY... -I... 
# Builds every ```cpp block of README as written and runs them all, in the
# README's order, against the built library and the example resources.
# Each block becomes the body of a function of its own (its #include lines
# go to the top of the file), so a block must stand on its own: it declares
# what it uses, and its asserts state what the README claims.
set -euo pipefail
readme=$1 examples=$2 cxx=$3 sanitize=$4
shift 4
libs=() includes=()
for a in "$@"; do
  case "$a" in
    -I*) includes+=("$a") ;;
    *) libs+=("$a" "-Wl,-rpath,$(dirname "$a")") ;;
  esac
done
work=$(mktemp -d "${TMPDIR:-/tmp}/ryxlate-readme-XXXXXX")
trap 'rm -rf "$work"' EXIT
flags=()
if [ -n "$sanitize" ]; then flags=("-fsanitize=$sanitize"); fi

awk -v dir="$work" '
  /^```cpp$/ { n++; inside = 1; file = sprintf("%s/block%02d.cpp", dir, n); next }
  /^```/ && inside { inside = 0; close(file); next }
  inside { print > file }
' "$readme"
blocks=("$work"/block*.cpp)
[ -e "${blocks[0]}" ] || { echo "no C++ blocks in $readme" >&2; exit 1; }

{
  cat "${blocks[@]}" | grep '^#include' | sort -u
  for b in "${blocks[@]}"; do
    name=$(basename "$b" .cpp)
    printf '\n// %s\nstatic void readme_%s() {\n' "$name" "$name"
    grep -v '^#include' "$b" | sed 's/^/  /'
    printf '}\n'
  done
  printf '\nint main() {\n'
  for b in "${blocks[@]}"; do printf '  readme_%s();\n' "$(basename "$b" .cpp)"; done
  printf '  return 0;\n}\n'
} >"$work/readme.cpp"

if ! "$cxx" -std=c++17 -Wall -Wextra -Werror "${flags[@]}" "${includes[@]}" \
     "$work/readme.cpp" "${libs[@]}" -pthread -o "$work/readme"; then
  echo "the README's code, as compiled:" >&2
  cat -n "$work/readme.cpp" >&2
  exit 1
fi
cp -r "$examples" "$work/examples"
mkdir "$work/run"
(cd "$work/run" && QALO_XLATE_ROOT="$work/examples" "$work/readme") || {
  status=$?
  echo "the README's code failed (status $status); as compiled:" >&2
  cat -n "$work/readme.cpp" >&2
  exit 1
}
echo "readme code: ${#blocks[@]} blocks built and run"
