#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# man_pages_test.sh MAN_DIR
# Renders every page in MAN_DIR with man -l and with groff, all warnings on;
# any message on standard error, or an empty page, fails.
set -euo pipefail
dir=$1
status=0
pages=("$dir"/*.[1-8])
[ -e "${pages[0]}" ] || { echo "no man pages in $dir" >&2; exit 1; }
for page in "${pages[@]}"; do
  for render in "man --warnings=w -l" "groff -man -Tutf8 -ww -z"; do
    # shellcheck disable=SC2086
    if ! messages=$(LC_ALL=C.UTF-8 MANWIDTH=80 $render "$page" 2>&1 >/dev/null) || [ -n "$messages" ]; then
      echo "$(basename "$page") ($render): ${messages:-failed}" >&2
      status=1
    fi
  done
  text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null)
  grep -q '^NAME' <<<"$text" || { echo "$(basename "$page") renders no NAME section" >&2; status=1; }
done
exit "$status"
