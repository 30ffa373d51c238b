# SPDX-License-Identifier: Apache-2.0
# bash completion for ryxlate: commands, each command's options, the values
# of options, and the files that commands read. Made by "ryxlate __completion"
# from the commands' own declarations (tools/commands/cmd_*.cpp); a test keeps
# this file equal to what the tool makes.

_ryxlate_commands="get check explain dump format stats export import convert pseudo extract log help"

# The options of command $1.
_ryxlate_options() {
  case "$1" in
    get)
      echo "--resources --fallback --count --help"
      ;;
    check)
      echo "--json --format --strict --as --resources --reference --typed-form --disable --enable --since --summary --help"
      ;;
    explain | dump)
      echo "--resources --help"
      ;;
    format)
      echo "--help"
      ;;
    stats)
      echo "--resources --reference --json --html --min-percent --help"
      ;;
    export)
      echo "--resources --format --reference -o --last-translator --since --bugs-to --help"
      ;;
    import)
      echo "--resources --format --force --typed-form --reference --help"
      ;;
    convert)
      echo "--from --encoding --help"
      ;;
    pseudo)
      echo "--resources --locale --expand --help"
      ;;
    extract)
      echo "--resources --json --pot --keyword --help"
      ;;
    log)
      echo "--json --against --help"
      ;;
    *)
      echo "--help"
      ;;
  esac
}

# Offers the value of option $2 of command $1 (the word $3); false when the
# option takes no value.
_ryxlate_value() {
  local cur=$3
  case "$1 $2" in
    *" --resources" | *" --against")
      mapfile -t COMPREPLY < <(compgen -d -- "$cur")
      ;;
    *" --count" | *" --reference" | *" --disable" | *" --enable" | *" --since" | *" --min-percent" | *" --last-translator" | *" --bugs-to" | *" --locale" | *" --expand" | *" --keyword")
      : # free text: nothing to offer
      ;;
    "check --format")
      mapfile -t COMPREPLY < <(compgen -W "text json sarif github" -- "$cur")
      ;;
    *" --as")
      mapfile -t COMPREPLY < <(compgen -W "lang properties" -- "$cur")
      ;;
    *" --typed-form")
      mapfile -t COMPREPLY < <(compgen -W "insert-variable insert-variable-va" -- "$cur")
      ;;
    *" --html" | *" -o" | *" --pot")
      mapfile -t COMPREPLY < <(compgen -f -- "$cur")
      compopt -o filenames 2>/dev/null
      ;;
    "export --format")
      mapfile -t COMPREPLY < <(compgen -W "po pot xliff" -- "$cur")
      ;;
    "import --format")
      mapfile -t COMPREPLY < <(compgen -W "po xliff" -- "$cur")
      ;;
    *" --from")
      mapfile -t COMPREPLY < <(compgen -W "java-properties" -- "$cur")
      ;;
    *" --encoding")
      mapfile -t COMPREPLY < <(compgen -W "ISO-8859-1 UTF-8" -- "$cur")
      ;;
    *)
      return 1
      ;;
  esac
  return 0
}

# Offers the arguments of command $1 (the word $2).
_ryxlate_arguments() {
  case "$1" in
    check)
      _ryxlate_files "$2"
      ;;
    convert | extract | log)
      mapfile -t COMPREPLY < <(compgen -f -- "$2")
      compopt -o filenames 2>/dev/null
      ;;
    help)
      ((COMP_CWORD == 2)) &&
        mapfile -t COMPREPLY < <(compgen -W "$_ryxlate_commands" -- "$2")
      ;;
  esac
  return 0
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

  # After "--" every word is an argument.
  local i
  for ((i = 2; i < COMP_CWORD; i++)); do
    if [[ ${COMP_WORDS[i]} == -- ]]; then
      _ryxlate_arguments "$command" "$cur"
      return 0
    fi
  done

  _ryxlate_value "$command" "$prev" "$cur" && return 0
  if [[ $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$(_ryxlate_options "$command")" -- "$cur")
    return 0
  fi
  _ryxlate_arguments "$command" "$cur"
}

# Files that check reads: dictionary and bundle files, every file once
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
