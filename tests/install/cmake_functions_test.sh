#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# cmake_functions_test.sh BUILD_DIR CONSUMER_DIR CXX [SANITIZERS]
# Installs the build into a temporary prefix and builds the consumer project
# against it: with a clean tree the host builds (its tree checked, its keys
# extracted into a POT), installs and finds its installed tree; with a
# broken tree, a warning under STRICT, a locale below MIN_PERCENT and a key
# the tree lacks, the build fails or warns with the finding's FILE:LINE.
set -euo pipefail
build=$1 consumer=$2 cxx=$3 sanitize=${4:-}
work=$(mktemp -d "${TMPDIR:-/tmp}/ryxlate-functions-XXXXXX")
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
prefix="$work/prefix"
flags=""
if [ -n "$sanitize" ]; then flags="-fsanitize=$sanitize"; fi
fail() { echo "cmake functions test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
# A fresh copy of the consumer for each case.
project() {
  rm -rf "$work/src" "$work/out"
  cp -r "$consumer" "$work/src"
  cmake -S "$work/src" -B "$work/out" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_INSTALL_PREFIX="$work/installed" \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" "$@" >/dev/null \
    || fail "the consumer does not configure"
}
# Builds and expects failure with a line matching $1 in the output.
expect_failure() {
  local out
  if out=$(cmake --build "$work/out" 2>&1); then
    fail "the build passed with $2: $out"
  fi
  grep -qE "$1" <<<"$out" || fail "no '$1' in the failed build ($2): $out"
  [ ! -e "$work/out/Shop" ] || fail "Shop was built with $2"
}

# A clean tree: the host builds, with its POT, and runs from its install.
project
out=$(cmake --build "$work/out" 2>&1) || fail "the clean consumer fails: $out"
grep -q '^msgid "Farewell"$' "$work/out/Shop.pot" || fail "no Farewell in the POT"
grep -q "^#: .*/main.cpp:12$" "$work/out/Shop.pot" || fail "no place in the POT"
cmake --install "$work/out" >/dev/null
[ -e "$work/installed/resources/Shop_fr.properties" ] || fail "the tree is not installed"
run=$(env -u LD_LIBRARY_PATH "$work/installed/bin/Shop") || fail "the installed host fails"
[ "$run" = "Bonjour / Au revoir" ] || fail "the installed host printed: $run"
# A change of the tree is checked again at the next build, before the host
# is linked.
rm "$work/out/Shop"
printf 'Greeting=Bonjour\nFarewell=Au revoir\nbroken line\n' >"$work/src/resources/Shop_fr.properties"
expect_failure "/resources/Shop_fr.properties:3: error: does not contain '='" "a line without '='"

# A warning fails the build under STRICT.
project
printf 'Greeting=Bonjour\nFarewell=Au revoir\ngreeting=Salut\n' >"$work/src/resources/Shop_fr.properties"
expect_failure "/resources/Shop_fr.properties:3: warning: key 'Greeting' is defined again .*\[duplicate-key\]" "a duplicate key"

# A locale below MIN_PERCENT fails it (without STRICT, a missing key is
# only a warning), its table shown.
project "-DSHOP_GATE=MIN_PERCENT;60"
printf 'Greeting=Bonjour\n' >"$work/src/resources/Shop_fr.properties"
expect_failure "^fr +50\.0% " "fr at 50 percent"

# A key the reference lacks is reported at its source line, and the build
# goes on.
project
sed -i 's/"Farewell"/"Goodbye"/' "$work/src/main.cpp"
out=$(cmake --build "$work/out" 2>&1) || fail "an undefined key fails the build: $out"
grep -qE "/main.cpp:12: warning: the key 'Goodbye' is not in .*\[undefined-key\]" <<<"$out" \
  || fail "the undefined key is not reported at its line: $out"
echo "cmake functions test: fine"
