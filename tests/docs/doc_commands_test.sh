#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# doc_commands_test.sh DOC TOOL_DIR SOURCE_DIR
# Runs every command block of DOC, in the document's order, with the built
# tool first on PATH, in a temporary directory that holds a copy of the
# source tree's examples/ (so a block may use examples/resources, and the
# inputs of the guides below examples/docs/ as they name them):
#   ```console  a session: each "$ COMMAND" line (a line ending in "\"
#               continues it) runs in bash, and what it prints, standard
#               output and error together, must be the lines that follow it
#               up to the next "$ ". A line ending in "(standard error; exit
#               N)" says the command exits N (then checked; the note is not
#               part of the text); without it the status is not compared.
#   ```sh       commands that must all succeed (exit 0); what they print is
#               not compared.
# Any other block is text (a synopsis, a file, a format); one that looks
# like a session (a line beginning "$ ") but is not marked so fails the test.
# Standard output is line-buffered, as on a terminal, so that the lines of
# the two streams come in the order a reader sees them.
set -euo pipefail
doc=$1 tooldir=$(cd "$2" && pwd) source=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/ryxlate-doc-XXXXXX")
trap 'rm -rf "$work"' EXIT
cp -r "$source/examples" "$work/examples"
rm -rf "$work/examples/log"
cp -r "$source/examples/docs/." "$work/"
mkdir "$work/home" "$work/tmp"
blocks="$work/.blocks"
mkdir "$blocks"

awk -v dir="$blocks" '
  /^```/ && !inside {
    inside = 1; n++; kind = substr($0, 4); if (kind == "") kind = "text"
    file = sprintf("%s/%03d.%s", dir, n, kind); printf "" > file; next }
  /^```/ && inside { inside = 0; close(file); next }
  inside { print > file }
' "$doc"

status=0 ran=0
fail() { echo "$(basename "$doc"): $*" >&2; status=1; }
# The sanitizers' settings of a sanitized build pass through; the summary of
# the leaks suppressed on purpose is the sanitizer's, not the tool's output.
sanitizers=()
for v in ASAN_OPTIONS UBSAN_OPTIONS TSAN_OPTIONS; do
  [ -z "${!v:-}" ] || sanitizers+=("$v=${!v}")
done
sanitizers+=("LSAN_OPTIONS=${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0")
run() {  # COMMAND: its output, standard error joined, and its status
  (cd "$work" && env -i PATH="$tooldir:/usr/bin:/bin" HOME="$work/home" TMPDIR="$work/tmp" \
     LANG=C.UTF-8 TERM=dumb "${sanitizers[@]}" stdbuf -oL bash -c "$1" 2>&1)
}

for b in "$blocks"/*; do
  kind=${b##*.}
  case "$kind" in
    console)
      command="" expected="" code="" seen=""
      flush() {
        [ -n "$command" ] || return 0
        ran=$((ran + 1))
        local actual actual_code=0
        actual=$(run "$command") || actual_code=$?
        # As $(...) drops the output's final line ends, so for the document.
        expected=$(printf '%s' "$expected")
        if [ "$actual" != "$expected" ]; then
          fail "\$ $command"$'\n'"printed:"$'\n'"$actual"$'\n'"the document shows:"$'\n'"$expected"
        fi
        [ -z "$code" ] || [ "$actual_code" = "$code" ] || fail "\$ $command: exit $actual_code, the document says $code"
      }
      continued=0
      while IFS= read -r line || [ -n "$line" ]; do
        if [ "$continued" = 1 ]; then
          command+=$'\n'"$line"
          [[ "$line" == *\\ ]] || continued=0
          continue
        fi
        if [[ "$line" == '$ '* ]]; then
          flush
          command=${line#\$ } expected="" code="" seen=""
          [[ "$line" == *\\ ]] && continued=1
          continue
        fi
        if [[ "$line" =~ ^(.*[^ ])\ +\(standard\ error\;\ exit\ ([0-9]+)\)$ ]]; then
          line=${BASH_REMATCH[1]} code=${BASH_REMATCH[2]}
        fi
        if [ -n "$seen" ]; then expected+=$'\n'"$line"; else expected=$line seen=1; fi
      done <"$b"
      flush
      ;;
    sh)
      ran=$((ran + 1))
      out=$(run "set -e; $(cat "$b")") || fail "a block failed:"$'\n'"$(cat "$b")"$'\n'"$out"
      ;;
    *)
      if grep -q '^\$ ' "$b"; then
        fail "a block of commands is not marked \`\`\`console:"$'\n'"$(head -n 3 "$b")"
      fi
      ;;
  esac
done
[ "$ran" -gt 0 ] || fail "no command block"
[ "$status" = 0 ] && echo "$(basename "$doc"): $ran commands and blocks as documented"
exit "$status"
