#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# license_headers_test.sh SOURCE_DIR
# Every source file of the project carries an SPDX licence line near its top:
# C++ sources and headers, CMake files and shell scripts. Test data, fuzz
# corpora, example resources and the guides' inputs (examples/docs/) are
# content, not sources, and are left out.
set -euo pipefail
# shellcheck source=tracked_files.sh
. "$(dirname "$0")/tracked_files.sh"
cd "$1"
status=0
while IFS= read -r f; do
  case "$f" in
    tests/data/*|fuzz/corpus/*|fuzz/regressions/*|examples/resources/*|examples/docs/*) continue ;;
    *.cpp|*.h|*.cmake|*/CMakeLists.txt|CMakeLists.txt|*.sh|scripts/*|.ci/run) ;;
    *) continue ;;
  esac
  [ -f "$f" ] || continue
  if ! head -n 5 "$f" | grep -q 'SPDX-License-Identifier: Apache-2.0'; then
    echo "$f: no SPDX-License-Identifier line in its first lines" >&2
    status=1
  fi
done < <(tracked_files .)
exit "$status"
