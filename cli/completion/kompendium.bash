# bash completion for kompendium: the commands, their options, and folders
# for --base.
_kompendium() {
  local cur prev command
  cur="${COMP_WORDS[COMP_CWORD]}"
  prev="${COMP_WORDS[COMP_CWORD-1]}"
  local commands="route routes methods search stats find check add"
  if [ "$COMP_CWORD" -eq 1 ]; then
    COMPREPLY=($(compgen -W "$commands --help --version --graphics=auto --graphics=none --graphics=sixel --graphics=kitty --graphics=iterm2" -- "$cur"))
    return
  fi
  command="${COMP_WORDS[1]}"
  if [ "$prev" = "--base" ]; then
    COMPREPLY=($(compgen -d -- "$cur"))
    return
  fi
  local options="--base --json --help"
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
