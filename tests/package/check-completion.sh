#!/usr/bin/env bash
# Asks bash for completions as the shell does when Tab is pressed: sources
# bash-completion and the program's completion file in a non-interactive
# bash, sets COMP_WORDS, COMP_CWORD, COMP_LINE and COMP_POINT, calls the
# completion function and reads COMPREPLY. Checks a table of command lines,
# and that each program's completion offers every option and action that its
# --help names. Exits with 77, which CTest counts as a skip, where
# bash-completion is not installed.
#
# Usage: check-completion.sh COMPLETIONS_DIR RENDER [WINDOW]
set -euo pipefail
completions=$(cd "$1" && pwd) render=$2 window=${3-}
source "$(dirname "$0")/help-words.sh"
library=/usr/share/bash-completion/bash_completion
if [ ! -f "$library" ]; then
  echo "skipped: $library is missing (the bash-completion package)"
  exit 77
fi

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# A folder to complete file names in: systems, a command file, a subfolder
# and a name that starts with '-'.
fixture=$(mktemp -d)
trap 'rm -rf "$fixture"' EXIT
mkdir "$fixture/systems"
touch "$fixture/dragon.lsys" "$fixture/dragon.txt" "$fixture/-odd.txt"

# completions LINE: what Tab offers at the end of LINE, sorted, on one line.
# The words are split as bash splits them, "=" being a word of its own.
completions() {
  (cd "$fixture" && bash --norc --noprofile -c '
    source "$1"
    line=$2
    read -ra COMP_WORDS <<< "${line//=/ = }"
    [[ $line == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE=$line
    COMP_POINT=${#line}
    source "$3/${COMP_WORDS[0]}"
    function=$(complete -p "${COMP_WORDS[0]}" | sed -E "s/.* -F ([^ ]+) .*/\1/")
    "$function" "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf "%s\n" "${COMPREPLY[@]}"
  ' _ "$library" "$1" "$completions") | sed '/^$/d' | sort | tr '\n' ' ' | sed 's/ $//'
}

# LINE | the completions expected at its end
while IFS='|' read -r line expected; do
  [ -n "$window" ] || [[ $line != "cherepakha "* ]] || continue
  got=$(completions "$line")
  [ "$got" = "$expected" ] || fail "'$line' completes to '$got', expected '$expected'"
done << 'CASES'
cherepakha-render --sa|--save-algo --save-lsystem
cherepakha-render --algo|--algo --algo-file
cherepakha-render fo|forward
cherepakha-render r|right run
cherepakha-render --ahead 10 --right 90 c|clear
cherepakha-render --lsystem |dragon.lsys systems
cherepakha-render --lsystem=|dragon.lsys systems
cherepakha-render --lsystem=dr|dragon.lsys
cherepakha-render --algo-file dr|dragon.lsys dragon.txt
cherepakha-render -o |-odd.txt dragon.lsys dragon.txt systems
cherepakha-render --save-lsystem sys|systems
cherepakha-render --ahead |
cherepakha-render --axiom F|
cherepakha-render --version=|
cherepakha-render --f|--fit
cherepakha-render --ma|--margin
cherepakha-render --margin |
cherepakha --v|--version
cherepakha |-odd.txt dragon.lsys dragon.txt systems
cherepakha dr|dragon.lsys dragon.txt
cherepakha -|-- --help --version -h
cherepakha -- -|-odd.txt
CASES

# Every option and action --help names is offered after "-", or as a word.
for program in "$render" $window; do
  name=$(basename "$program")
  help=$("$program" --help)
  offered=" $(completions "$name -") $(completions "$name ") "
  for word in $(help_options "$help") $(help_actions "$help"); do
    [[ $offered == *" $word "* ]] || fail "the completion of $name does not offer $word, which --help names"
  done
done

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "the completions of cherepakha-render${window:+ and cherepakha} offer what --help names"
