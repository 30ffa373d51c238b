#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# license_headers_test.sh SOURCE_DIR
# Every source file of the project carries an SPDX licence line near its top:
# C++ sources and headers, CMake files and shell scripts. Test data, fuzz
# corpora and example resources are content, not sources, and are left out.
set -euo pipefail
cd "$1"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  list() { git ls-files; }
else
  list() { find . -type f -not -path './build*' | sed 's|^\./||'; }
fi
status=0
while IFS= read -r f; do
  case "$f" in
    tests/data/*|fuzz/corpus/*|fuzz/regressions/*|examples/resources/*) continue ;;
    *.cpp|*.h|*.cmake|*/CMakeLists.txt|CMakeLists.txt|*.sh|scripts/*|.ci/run) ;;
    *) continue ;;
  esac
  [ -f "$f" ] || continue
  if ! head -n 5 "$f" | grep -q 'SPDX-License-Identifier: Apache-2.0'; then
    echo "$f: no SPDX-License-Identifier line in its first lines" >&2
    status=1
  fi
done < <(list)
exit "$status"
