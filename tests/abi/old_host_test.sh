#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# old_host_test.sh CXX SANITIZERS LIBRARY INCLUDE_DIR...
# A host linked against the library as it was before its symbols carried a
# version still runs against the versioned library. The "old" library is a
# stand-in with the same soname and unversioned definitions of one symbol of
# each kind a host binds to (a static member function, a free C++ function,
# an extern "C" function, exported data, the typeinfo a sanitizer checks
# against); the host is linked against it, so
# its references carry no version, and then run against LIBRARY, whose
# definitions are versioned.
set -euo pipefail
cxx=$1 sanitize=$2 library=$3
shift 3
flags=()
if [ -n "$sanitize" ]; then flags=("-fsanitize=$sanitize"); fi
includes=()
for dir in "$@"; do includes+=("-I$dir"); done
work=$(mktemp -d "${TMPDIR:-/tmp}/ryxlate-oldhost-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "old host test: $*" >&2; exit 1; }

cat >"$work/old.cpp" <<'CPP'
#include <RyXlate.h>
bool g_LogFile = true;
CRyXlate::~CRyXlate() = default;  // with it, the vtable and typeinfo of CRyXlate
CRyXlate* CRyXlate::GetBundle(const char*, const char*) { return nullptr; }
CRyXlate* CRyXlate_GetLanguage(const char*, const char*, const char*) { return nullptr; }
const char* getProductVersion() { return "old"; }
CPP
cat >"$work/host.cpp" <<'CPP'
#include <RyXlate.h>
#include <cstdio>
#include <cstring>
int main() {
  g_LogFile = false;
  // Empty names give null from GetBundle; the dictionary lookup always
  // answers: the stand-in would give null for both.
  if (CRyXlate::GetBundle("", "fr") != nullptr) return 3;
  CRyXlate* t = CRyXlate_GetLanguage("OldHost", "en", nullptr);
  if (t == nullptr) return 4;
  t->Release();
  std::puts(getProductVersion());
  return std::strcmp(getProductVersion(), "old") == 0 ? 5 : 0;
}
CPP
mkdir "$work/old"
"$cxx" -std=c++17 -shared -fPIC "${flags[@]}" "${includes[@]}" -Wl,-soname,libRyXlate.so.1 \
  "$work/old.cpp" -o "$work/old/libRyXlate.so.1"
ln -s libRyXlate.so.1 "$work/old/libRyXlate.so"
"$cxx" -std=c++17 "${flags[@]}" "${includes[@]}" "$work/host.cpp" -L"$work/old" -lRyXlate \
  -o "$work/host"

# The host's references are unversioned, the library's definitions are not.
host_syms=$(readelf --dyn-syms -W "$work/host")
library_syms=$(readelf --dyn-syms -W "$library")
grep -q ' getProductVersion$' <<<"$host_syms" \
  || fail "the host's reference to getProductVersion is versioned"
grep -q ' getProductVersion@@RYXLATE_1.0$' <<<"$library_syms" \
  || fail "the library's getProductVersion has no default version"

libdir=$(dirname "$library")
out=$(cd "$work" && LD_LIBRARY_PATH="$libdir" ./host) || fail "the host failed (status $?): $out"
case "$out" in
  "Ryvola version "*) ;;
  *) fail "the host did not reach the new library: $out" ;;
esac
echo "old host test: fine ($out)"
