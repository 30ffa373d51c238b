#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# completion_test.sh COMPLETION_FILE TOOL
# Loads the bash completion and asks it what a user gets after "ryxlate ".
# The commands must be those the tool's --help lists, and each command's
# options those its own --help names; then directories after --resources,
# kinds after --as, and for check the ".lang" and ".properties" files.
set -euo pipefail
completion=$(realpath "$1") tool=$(realpath "$2")
work=$(mktemp -d "${TMPDIR:-/tmp}/ryxlate-completion-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tree/resources" "$work/tree/docs"
touch "$work/tree/a.lang" "$work/tree/b.properties" "$work/tree/notes.txt"
cd "$work/tree"

# shellcheck disable=SC1090
source "$completion"
complete_words() {  # WORD... (the last one is being completed)
  COMP_WORDS=(ryxlate "$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _ryxlate
  printf '%s\n' "${COMPREPLY[@]}" | sort
}
status=0
expect() {  # WHAT EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then
    printf '%s:\n  expected: %s\n  offered:  %s\n' "$1" "$(echo $2)" "$(echo $3)" >&2
    status=1
  fi
}

# The commands of the tool's own help: the indented words of its list.
commands=$("$tool" --help | sed -n 's/^  \([a-z][a-z-]*\)  .*/\1/p' | sort)
[ -n "$commands" ] || { echo "no commands in ryxlate --help" >&2; exit 1; }
offered=$(complete_words "" | grep -v -e '^--' -e '^help$')
expect "commands" "$commands" "$offered"

for command in $commands; do
  options=$("$tool" "$command" --help | { grep -o -- '--[a-z][a-z-]*' || true; } |
            sort -u | { grep -v -e '^--help$' || true; })
  offered=$(complete_words "$command" "--" | { grep -v -e '^--help$' || true; })
  expect "options of $command" "$options" "$offered"
done

expect "after --resources" "$(printf 'docs\nresources')" "$(complete_words get --resources "")"
expect "after --as" "$(printf 'lang\nproperties')" "$(complete_words check --as "")"
expect "after --typed-form" "$(printf 'insert-variable\ninsert-variable-va')" \
  "$(complete_words check --resources resources --typed-form "")"
expect "files of check" "$(printf 'a.lang\nb.properties\ndocs\nresources')" \
  "$(complete_words check --json "")"
expect "files of check --as" "$(printf 'a.lang\nb.properties\ndocs\nnotes.txt\nresources')" \
  "$(complete_words check --as lang "")"
expect "after --from" "java-properties" "$(complete_words convert --from "")"
expect "after --encoding" "$(printf 'ISO-8859-1\nUTF-8')" "$(complete_words convert --encoding "")"
exit "$status"
