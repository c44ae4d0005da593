#!/usr/bin/env bash
# The manual pages against the programs: every option and command that a
# program's --help lists is described in its manual page, and the page
# names no option the program does not list (but --help and -h). The pages also format without
# a warning from groff.
#   manpages_test.sh MAN_DIR PROGRAM [PROGRAM ...]
set -euo pipefail
man_dir=$1
shift

failed=0
complain() { echo "FAIL: $*" >&2; failed=1; }

# Options in a text: words starting with - or -- after a blank, a bracket, a
# bar or a comma.
options_of() {
  grep -oE '(^|[][[:space:](|,])--?[A-Za-z][A-Za-z0-9-]*' | sed -E 's/^[][[:space:](|,]//' | sort -u
}

for program in "$@"; do
  name=$(basename "$program")
  page=$man_dir/$name.1
  [ -f "$page" ] || { complain "$name has no manual page ($page)"; continue; }

  warnings=$(groff -man -ww -z -Tutf8 "$page" 2>&1) || true
  [ -z "$warnings" ] || complain "$name.1: groff: $warnings"
  # Rendered without hyphenation on long lines, so that no option is split.
  text=$(groff -man -rHY=0 -rLL=200n -Tascii -P-cbou "$page" 2>/dev/null)

  help=$("$program" --help)
  # Commands: the word after the program's name in the usage lines
  # ("Usage: korven run ...", "       korven plot ..."), and their own help.
  commands=$(printf '%s\n' "$help" | sed -nE "s/^(Usage:)?[[:space:]]+$name ([a-z][a-z-]*).*/\\2/p" | sort -u)
  for command in $commands; do
    printf '%s\n' "$text" | grep -qE "(^|[[:space:]])$name $command([[:space:]]|\$)" ||
      complain "$name.1 does not show the command '$name $command'"
    if own=$("$program" "$command" --help 2>/dev/null); then help+=$'\n'"$own"; fi
  done
  page_commands=$(printf '%s\n' "$text" | sed -n '/^SYNOPSIS/,/^[A-Z]/p' | sed -nE "s/^[[:space:]]+$name ([a-z][a-z-]*).*/\\1/p" | sort -u)
  for command in $page_commands; do
    printf '%s\n' "$commands" | grep -qx "$command" || complain "$name.1 shows the command '$command', which $name --help does not list"
  done

  help_options=$(printf '%s\n' "$help" | options_of)
  page_options=$(printf '%s\n' "$text" | options_of)
  missing=$(comm -23 <(printf '%s\n' "$help_options") <(printf '%s\n' "$page_options"))
  # --help and -h answered the question above, listed or not.
  extra=$(comm -13 <(printf '%s\n' "$help_options") <(printf '%s\n' "$page_options") | grep -vxE -- '--help|-h' || true)
  [ -z "$missing" ] || complain "$name.1 does not describe:" $missing
  [ -z "$extra" ] || complain "$name.1 describes options that $name --help does not list:" $extra
  [ $failed -ne 0 ] || echo "$name.1: $(printf '%s\n' "$help_options" | wc -l) options and the commands $(echo ${commands:-(none)}) agree with $name --help"
done
exit $failed
