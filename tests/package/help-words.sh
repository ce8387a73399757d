# Sourced by the checks that compare what a program's --help lists with what
# else must know its options: the manual pages, the shell completion.

# help_options HELP: the options HELP names, one a line, sorted: "--name"
# anywhere, "-x" where an option is listed.
help_options() {
  grep -oE -- '(^|[ ,])(--[a-z][a-z-]*|-[a-z])\b' <<< "$1" | tr -d ' ,' | sort -u
}

# help_actions HELP: the words of the line that lists the buttons
# ("forward | right | ..."), one a line; none for a program without actions.
help_actions() {
  (grep -E '^ +[a-z]+( \| [a-z]+)+ *$' <<< "$1" || true) | tr -d ' ' | tr '|' '\n'
}
