#!/usr/bin/env bash
# Holds a tool's man page and shell completions to its --help: every option
# and subcommand that --help lists must appear in each of them, and every
# long option that they name must still exist. Fails with the list of what
# is missing or stale.
#   options_documented.sh PROGRAM MAN_PAGE COMPLETION...
# MAN_PAGE is the generated roff page; a completion named *.fish is read as
# fish's `complete -s X -l NAME` lines, any other as bash or zsh text.
set -euo pipefail
program=$1 man_page=$2
shift 2
completions=("$@")
name=$(basename "$program")

# The options of an option list of CLI11's help ("  -n,--top N ..."), one a
# line, and the subcommands of its "Subcommands:" section.
help_options() { "$@" --help | sed -n 's/^  \(-[^ ]*\).*/\1/p' | sed 's/{[^}]*}//g' | tr ',' '\n'; }
help_subcommands() {
  "$@" --help | sed -n '/^Subcommands:/,/^$/s/^  \([a-z][a-z0-9-]*\) .*/\1/p'
}

# The page as text: font changes dropped and escaped hyphens made plain.
man_text=$(sed -e 's/\\f\[[A-Z]*\]//g' -e 's/\\f[BIRP]//g' -e 's/\\-/-/g' "$man_page")

failures=()
has_word() { grep -qE -- "(^|[^A-Za-z0-9-])$1([^A-Za-z0-9-]|\$)" <<<"$2"; }
# In a zsh spec an option stands before its description ("--top=[",
# "{-n+,--top=}"), not only in another option's exclusion list.
has_zsh_spec() { grep -qE -- "(^|[^A-Za-z0-9-])$1[][+=,}']" <<<"$2"; }
has_fish() {
  case $1 in
    --*) grep -qE -- "-l ${1#--}( |\$)" <<<"$2" ;;
    -?) grep -qE -- "-s ${1#-}( |\$)" <<<"$2" ;;
    *) grep -qE -- "-a ${1}( |\$)" <<<"$2" ;;
  esac
}
check_in_all() {  # WHAT ITEM
  has_word "$2" "$man_text" || failures+=("$1 $2 is not in the man page $man_page")
  for c in "${completions[@]}"; do
    local text
    text=$(<"$c")
    case $(basename "$c") in
      *.fish) has_fish "$2" "$text" || failures+=("$1 $2 is not in $c") ;;
      _*) if [[ $2 == -* ]]; then
          has_zsh_spec "$2" "$text" || failures+=("$1 $2 has no spec in $c")
        else
          has_word "$2" "$text" || failures+=("$1 $2 is not in $c")
        fi ;;
      *) has_word "$2" "$text" || failures+=("$1 $2 is not in $c") ;;
    esac
  done
}

all_options=()
commands=("")
mapfile -t -O 1 commands < <(help_subcommands "$program")
for command in "${commands[@]}"; do
  label="$name${command:+ $command}"
  mapfile -t options < <(help_options "$program" ${command:+"$command"})
  [ ${#options[@]} -gt 0 ] || failures+=("$label --help lists no options: has its layout changed?")
  [ -z "$command" ] || check_in_all "subcommand" "$command"
  for option in "${options[@]}"; do
    check_in_all "$label option" "$option"
    all_options+=("$option")
  done
done

# The reverse: a long option that the page or a completion names but no
# --help lists any more.
known=" ${all_options[*]} "
stale() {  # SOURCE NAMES...
  local source=$1
  shift
  for option in "$@"; do
    [[ $known == *" $option "* ]] || failures+=("$source names $option, which $name --help does not list")
  done
}
stale "the man page $man_page" $(grep -oE -- "(^|[^A-Za-z0-9-])--[a-z][a-z0-9-]*" <<<"$man_text" |
  sed 's/^[^-]*//' | sort -u)
for c in "${completions[@]}"; do
  case $(basename "$c") in
    *.fish) stale "$c" $(grep "^complete" "$c" | grep -oE -- "-l [a-z][a-z0-9-]*" | sed 's/^-l /--/' | sort -u) ;;
    *) stale "$c" $(grep -oE -- "(^|[^A-Za-z0-9-])--[a-z][a-z0-9-]*" "$c" | sed 's/^[^-]*//' | sort -u) ;;
  esac
done

if [ ${#failures[@]} -gt 0 ]; then
  printf '%s\n' "${failures[@]}"
  echo "$name: ${#failures[@]} differences between --help and its man page or completions" \
    "(docs/man/, dist/completions/)"
  exit 1
fi
echo "$name: every option of --help (${#all_options[@]}) is in the man page and the completions"
