#!/usr/bin/env bash
# Checks that a manual page names every option and action that the program's
# --help lists, so that an option added to the program cannot be left out of
# its page.
#
# Usage: check-man-options.sh PROGRAM PAGE
set -euo pipefail
program=$1 page=$2

source "$(dirname "$0")/help-words.sh"

help=$("$program" --help)
options=$(help_options "$help")
actions=$(help_actions "$help")
[ -n "$options" ] || { echo "FAIL: no options found in $program --help"; exit 1; }

missing=0
for option in $options; do
  # The page writes each hyphen as \- so that it prints as a minus sign.
  grep -qF -- "${option//-/\\-}" "$page" || { echo "FAIL: $page does not name $option"; missing=1; }
done
for action in $actions; do
  grep -qxF ".B $action" "$page" || { echo "FAIL: $page does not name the action $action"; missing=1; }
done
[ "$missing" -eq 0 ] && echo "$page names all of:" $options $actions
exit "$missing"
