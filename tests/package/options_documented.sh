#!/usr/bin/env bash
# Holds a tool's man page and shell completions to its --help: every option
# and subcommand that --help lists must appear in each of them, and every
# long option that they name must still exist. Fails with the list of what
# is missing or stale.
#   options_documented.sh [--command WORD PAGE] PROGRAM MAN_PAGE COMPLETION...
# MAN_PAGE is the generated roff page; a completion named *.fish is read as
# fish's `complete -s X -l NAME` lines, any other as bash or zsh text.
# --command: `PROGRAM WORD` is a command with options and a page of its own
# (sorn serve); its options are held to PAGE and to the sections of the
# completions between "# >>> NAME WORD" and "# <<< NAME WORD", and the
# program's own options to the rest of the completions.
set -euo pipefail
word="" word_page=""
if [ "${1:-}" = --command ]; then
  word=$2 word_page=$3
  shift 3
fi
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

# A page as text: font changes dropped and escaped hyphens made plain.
page_text() { sed -e 's/\\f\[[A-Z]*\]//g' -e 's/\\f[BIRP]//g' -e 's/\\-/-/g' "$1"; }
man_text=$(page_text "$man_page")
# A completion's text: with a command WORD, its section (in) or the rest (out).
completion_text() {  # FILE [in|out]
  if [ -z "$word" ]; then
    cat "$1"
  elif [ "$2" = in ]; then
    sed -n "/^ *# >>> $name $word\$/,/^ *# <<< $name $word\$/p" "$1"
  else
    sed "/^ *# >>> $name $word\$/,/^ *# <<< $name $word\$/d" "$1"
  fi
}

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
check_in_all() {  # WHAT ITEM [in|out]
  local page=$man_page page_words=$man_text part=${3:-out}
  if [ "$part" = in ]; then page=$word_page page_words=$word_text; fi
  has_word "$2" "$page_words" || failures+=("$1 $2 is not in the man page $page")
  for c in "${completions[@]}"; do
    local text
    text=$(completion_text "$c" "$part")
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

word_options=()
if [ -n "$word" ]; then
  word_text=$(page_text "$word_page")
  has_word "$word" "$man_text" || failures+=("command $word is not in the man page $man_page")
  mapfile -t word_options < <(help_options "$program" "$word")
  [ ${#word_options[@]} -gt 0 ] || failures+=("$name $word --help lists no options")
  for option in "${word_options[@]}"; do
    check_in_all "$name $word option" "$option" in
  done
fi

# The reverse: a long option that the page or a completion names but no
# --help lists any more.
# (A command's page may name the program's options too, as its own.) The
# options of other programs that the pages' examples use are not ours.
others="--data-binary --now"
stale() {  # SOURCE HELP KNOWN NAMES...
  local source=$1 help=$2 known=" $3 $others "
  shift 3
  for option in "$@"; do
    [[ $known == *" $option "* ]] || failures+=("$source names $option, which $help --help does not list")
  done
}
long_options() { grep -oE -- "(^|[^A-Za-z0-9-])--[a-z][a-z0-9-]*" | sed 's/^[^-]*//' | sort -u; }
stale_completions() {  # PART HELP KNOWN
  for c in "${completions[@]}"; do
    case $(basename "$c") in
      *.fish) stale "$c" "$2" "$3" $(completion_text "$c" "$1" | grep "^complete" |
        grep -oE -- "-l [a-z][a-z0-9-]*" | sed 's/^-l /--/' | sort -u) ;;
      *) stale "$c" "$2" "$3" $(completion_text "$c" "$1" | long_options) ;;
    esac
  done
}
stale "the man page $man_page" "$name" "${all_options[*]}" $(long_options <<<"$man_text")
stale_completions out "$name" "${all_options[*]}"
if [ -n "$word" ]; then
  stale "the man page $word_page" "$name $word" "${word_options[*]} ${all_options[*]}" \
    $(long_options <<<"$word_text")
  stale_completions in "$name $word" "${word_options[*]}"
fi

if [ ${#failures[@]} -gt 0 ]; then
  printf '%s\n' "${failures[@]}"
  echo "$name: ${#failures[@]} differences between --help and its man page or completions" \
    "(docs/man/, dist/completions/)"
  exit 1
fi
echo "$name: every option of --help (${#all_options[@]}${word:+, and ${#word_options[@]} of $word}) is in" \
  "the man pages and the completions"
