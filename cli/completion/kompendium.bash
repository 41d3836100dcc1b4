# bash completion for kompendium: the commands, their options, and folders
# and files where an option names one.
_kompendium() {
  local cur prev command
  cur="${COMP_WORDS[COMP_CWORD]}"
  prev="${COMP_WORDS[COMP_CWORD-1]}"
  # bash cuts "--graphics=no" into "--graphics", "=" and "no": the value
  # after the "=" is completed.
  if [ "$prev" = "=" ]; then
    case "${COMP_WORDS[COMP_CWORD-2]}" in
      --graphics)
        COMPREPLY=($(compgen -W "auto none sixel kitty iterm2" -- "$cur")) ;;
      --encoding)
        COMPREPLY=($(compgen -W "cp437 cp852 mazovia utf-8" -- "$cur")) ;;
    esac
    return
  fi
  local commands="route routes methods search stats find check add import"
  local interactive="--base --esc-delay --transcript --encoding= --graphics= --help --version"
  case "$prev" in
    --base|--to)
      COMPREPLY=($(compgen -d -- "$cur"))
      return ;;
    --transcript|--currency)
      COMPREPLY=($(compgen -f -- "$cur"))
      return ;;
    --encoding)
      COMPREPLY=($(compgen -W "cp437 cp852 mazovia utf-8" -- "$cur"))
      return ;;
  esac
  # The first word is a command or an option of the interactive program,
  # whose options may come one after another.
  command="${COMP_WORDS[1]}"
  if [ "$COMP_CWORD" -eq 1 ] || [[ "$command" == -* ]]; then
    if [[ "$cur" == -* ]]; then
      COMPREPLY=($(compgen -W "$interactive" -- "$cur"))
      # The value of "--graphics=" follows without a blank.
      if [[ ${#COMPREPLY[@]} -eq 1 && "${COMPREPLY[0]}" == *= ]]; then
        compopt -o nospace 2>/dev/null
      fi
    elif [ "$COMP_CWORD" -eq 1 ]; then
      COMPREPLY=($(compgen -W "$commands" -- "$cur"))
    fi
    return
  fi
  if [ "$command" = "import" ]; then
    if [ "$COMP_CWORD" -eq 2 ]; then
      COMPREPLY=($(compgen -W "sbml" -- "$cur"))
    elif [[ "$cur" == -* ]]; then
      COMPREPLY=($(compgen -W "--to --keep-compartments --currency --description-length --force --json --ignore-sbml-errors --help" -- "$cur"))
    else
      COMPREPLY=($(compgen -f -- "$cur"))
    fi
    return
  fi
  local options="--base --encoding --json --help"
  case "$command" in
    route) options="$options --dot --max-steps --block" ;;
    routes) options="$options --dot --depth --limit" ;;
    methods) options="$options --product --substrate --pair" ;;
  esac
  if [[ "$cur" == -* ]]; then
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
  fi
}
complete -F _kompendium kompendium
