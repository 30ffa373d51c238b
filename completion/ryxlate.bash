# SPDX-License-Identifier: Apache-2.0
# bash completion for ryxlate: commands, each command's options, directories
# after --resources, "lang" or "properties" after --as, the two typed forms
# after --typed-form, and for check the files named by their suffix. A new command is one more entry in the two
# tables at the top.

_ryxlate_commands="get check explain dump format stats export import convert pseudo extract log help"

# The options of each command.
_ryxlate_options() {
  case "$1" in
    get) echo "--resources --fallback --count --help" ;;
    explain | dump) echo "--resources --help" ;;
    check) echo "--json --format --strict --as --resources --reference --typed-form --help" ;;
    stats) echo "--resources --reference --json --min-percent --help" ;;
    format) echo "--help" ;;
    export) echo "--resources --format --reference -o --help" ;;
    import) echo "--resources --format --force --typed-form --reference --help" ;;
    convert) echo "--from --encoding --help" ;;
    pseudo) echo "--resources --locale --expand --help" ;;
    extract) echo "--resources --json --help" ;;
    log) echo "--json --against --help" ;;
    *) echo "--help" ;;
  esac
}

_ryxlate() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  local prev=""
  ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
  COMPREPLY=()

  if ((COMP_CWORD == 1)); then
    mapfile -t COMPREPLY < <(compgen -W "$_ryxlate_commands --help --version" -- "$cur")
    return 0
  fi
  local command=${COMP_WORDS[1]}

  case "$prev" in
    --resources | --against)
      mapfile -t COMPREPLY < <(compgen -d -- "$cur")
      return 0
      ;;
    --as)
      mapfile -t COMPREPLY < <(compgen -W "lang properties" -- "$cur")
      return 0
      ;;
    --typed-form)
      mapfile -t COMPREPLY < <(compgen -W "insert-variable insert-variable-va" -- "$cur")
      return 0
      ;;
    --reference | --min-percent)
      return 0
      ;;
    --format)
      local formats="po pot xliff"
      [[ $command == import ]] && formats="po xliff"
      [[ $command == check ]] && formats="text json sarif github"
      mapfile -t COMPREPLY < <(compgen -W "$formats" -- "$cur")
      return 0
      ;;
    --from)
      mapfile -t COMPREPLY < <(compgen -W "java-properties" -- "$cur")
      return 0
      ;;
    --encoding)
      mapfile -t COMPREPLY < <(compgen -W "ISO-8859-1 UTF-8" -- "$cur")
      return 0
      ;;
  esac

  # After "--" every word is an argument.
  local i
  for ((i = 2; i < COMP_CWORD; i++)); do
    if [[ ${COMP_WORDS[i]} == -- ]]; then
      [[ $command == check ]] && _ryxlate_files "$cur"
      return 0
    fi
  done

  if [[ $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$(_ryxlate_options "$command")" -- "$cur")
    return 0
  fi
  case "$command" in
    check) _ryxlate_files "$cur" ;;
    convert | extract)
      mapfile -t COMPREPLY < <(compgen -f -- "$cur")
      compopt -o filenames 2>/dev/null
      ;;
    help) ((COMP_CWORD == 2)) &&
      mapfile -t COMPREPLY < <(compgen -W "$_ryxlate_commands" -- "$cur") ;;
  esac
  return 0
}

# Files that check reads: ".lang" and ".properties" ones, every file once
# --as names the kind, and directories to descend into.
_ryxlate_files() {
  local word extglob
  for word in "${COMP_WORDS[@]}"; do
    if [[ $word == --as ]]; then
      mapfile -t COMPREPLY < <(compgen -f -- "$1")
      compopt -o filenames 2>/dev/null
      return 0
    fi
  done
  extglob=$(shopt -p extglob)
  shopt -s extglob
  mapfile -t COMPREPLY < <(compgen -f -X '!*.@(lang|properties)' -- "$1"; compgen -d -- "$1")
  eval "$extglob"
  compopt -o filenames 2>/dev/null
  return 0
}

complete -F _ryxlate ryxlate
