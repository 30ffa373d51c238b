#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# copyright_test.sh SOURCE_DIR
# debian/copyright against the files of the sources: every Files pattern
# names at least one file, and a file that carries a notice of another
# holder ("Copyright 2012 Someone", "Licensed to Someone under ...") is
# listed in a paragraph of its own whose Copyright names that holder, not
# left to the catch-all "Files: *" of the project's own files.
set -euo pipefail
# shellcheck source=tracked_files.sh
. "$(dirname "$0")/tracked_files.sh"
cd "$1"
mapfile -t files < <(tracked_files .)
[ "${#files[@]}" -gt 0 ] || { echo "no files found in $1" >&2; exit 1; }

# The Files paragraphs: patterns[i] holds paragraph i's patterns, holders[i]
# its Copyright field, on one line each.
patterns=() holders=()
while IFS=$'\t' read -r kind value; do
  case "$kind" in
    files) patterns+=("$value") holders+=("") ;;
    copyright) holders[${#holders[@]}-1]="${holders[${#holders[@]}-1]} $value" ;;
  esac
done < <(awk '
  /^[^ \t]/ { field = "" }
  /^Files:/ { sub(/^Files:[ \t]*/, ""); files = $0; field = "files"; next }
  /^Copyright:/ && files != "" {
    sub(/^Copyright:[ \t]*/, ""); print "files\t" files; print "copyright\t" $0
    files = ""; field = "copyright"; next }
  /^[ \t]/ && field == "files" { sub(/^[ \t]+/, ""); files = files " " $0; next }
  /^[ \t]/ && field == "copyright" { sub(/^[ \t]+/, ""); print "copyright\t" $0 }
' debian/copyright)
[ "${#patterns[@]}" -gt 0 ] || { echo "debian/copyright has no Files paragraph" >&2; exit 1; }

status=0
# The paragraph that governs a file: the last one with a matching pattern.
governing() {
  local f=$1 i p found=-1
  for i in "${!patterns[@]}"; do
    for p in ${patterns[$i]}; do
      # shellcheck disable=SC2053
      [[ "$f" == $p ]] && found=$i
    done
  done
  echo "$found"
}

set -f
for i in "${!patterns[@]}"; do
  for p in ${patterns[$i]}; do
    matched=0
    for f in "${files[@]}"; do
      # shellcheck disable=SC2053
      if [[ "$f" == $p ]]; then matched=1; break; fi
    done
    if [ "$matched" = 0 ]; then
      echo "debian/copyright: the pattern $p names no file" >&2
      status=1
    fi
  done
done

for f in "${files[@]}"; do
  case "$f" in LICENSE|debian/copyright) continue ;; esac
  [ -f "$f" ] || continue
  notice=$(grep -a -m1 -E '^[#/* \t!;-]*(Copyright( \([cC]\))? [0-9]|Licensed to )' "$f" || true)
  [ -n "$notice" ] || continue
  holder=$(sed -E -e 's/^[#/* \t!;-]*//' \
    -e 's/^Copyright( \([cC]\))? [0-9, -]+//' -e 's/^Licensed to (the )?//' \
    -e 's/^The //' -e 's/ \(.*//' -e 's/ under .*//' -e 's/[ .,]*$//' <<<"$notice")
  i=$(governing "$f")
  if [ "$i" -lt 0 ] || [ "${patterns[$i]}" = "*" ]; then
    echo "$f: a notice of $holder, but debian/copyright has no paragraph for it" >&2
    status=1
  elif ! grep -qiF -- "$holder" <<<"${holders[$i]}"; then
    echo "$f: a notice of $holder, but its paragraph names${holders[$i]}" >&2
    status=1
  fi
done
exit "$status"
