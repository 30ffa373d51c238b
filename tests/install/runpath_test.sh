#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# runpath_test.sh BUILD_DIR CXX TOOL SHIPPED...
# The run paths of the build tree: every binary's RUNPATH (readelf -d) names
# build directories only, never an empty entry (which the dynamic linker
# takes for the current directory); the binaries that are installed (TOOL
# and the SHIPPED libraries) name theirs relative to themselves ($ORIGIN),
# with no path of the build machine. Then TOOL runs in a directory that
# holds a fake of every library it needs: none of them is loaded.
set -euo pipefail
build=$(cd "$1" && pwd -P) cxx=$2 tool=$(realpath "$3")
shift 3
shipped=("$tool" "$@")
work=$(mktemp -d "${TMPDIR:-/tmp}/ryxlate-runpath-XXXXXX")
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "runpath test: $*" >&2; status=1; }

runpath() { readelf -d "$1" | sed -n 's/.*(R\(UN\)\{0,1\}PATH).*\[\(.*\)\]$/\2/p'; }
is_shipped() {
  local s
  for s in "${shipped[@]}"; do [ "$(realpath "$s")" = "$(realpath "$1")" ] && return 0; done
  return 1
}

checked=0
while IFS= read -r f; do
  head -c 4 "$f" | grep -q $'\x7fELF' || continue
  rp=$(runpath "$f")
  [ -n "$rp" ] || continue
  checked=$((checked + 1))
  dir=$(dirname "$f")
  # Each entry, including an empty one before, between or after the others.
  IFS=: read -r -a entries <<<"$rp:"
  [[ "$rp" == :* || "$rp" == *: || "$rp" == *::* ]] && fail "$f: an empty entry in $rp"
  for e in "${entries[@]}"; do
    [ -n "$e" ] || continue
    case "$e" in
      '$ORIGIN'*) resolved=$(realpath -m "$dir/${e#\$ORIGIN}") ;;
      /*) resolved=$(realpath -m "$e")
          is_shipped "$f" && fail "$f: an absolute path in its run path: $e" ;;
      *) fail "$f: a relative entry in its run path: $e"; continue ;;
    esac
    [[ "$resolved" == "$build" || "$resolved" == "$build"/* ]] \
      || fail "$f: $e leads out of the build tree, to $resolved"
  done
done < <(find "$build" -path "$build/CMakeFiles" -prune -o -type f \
           \( -perm -u+x -o -name '*.so*' \) -print)
[ "$checked" -gt 0 ] || fail "no binary with a run path in $build"
for s in "${shipped[@]}"; do
  [ -n "$(runpath "$s")" ] || [[ "$s" != "$tool" ]] || fail "$tool has no run path"
done

# Fakes of every library the tool needs, each announcing itself when loaded.
mkdir "$work/cwd"
cat >"$work/fake.cpp" <<'SRC'
#include <cstdio>
__attribute__((constructor)) static void Announce() {
  if (std::FILE* f = std::fopen("FAKE-LOADED", "a")) std::fclose(f);
}
SRC
for lib in $(readelf -d "$tool" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p'); do
  "$cxx" -shared -fPIC -o "$work/cwd/$lib" -Wl,-soname,"$lib" "$work/fake.cpp"
done
out=$(cd "$work/cwd" && env -u LD_LIBRARY_PATH "$tool" --version 2>&1) \
  || fail "the tool failed beside fake libraries: $out"
[ ! -e "$work/cwd/FAKE-LOADED" ] || fail "a library in the current directory was loaded"
grep -q '^ryxlate ' <<<"$out" || fail "the tool printed: $out"
[ "$status" = 0 ] && echo "runpath test: $checked binaries, fine"
exit "$status"
