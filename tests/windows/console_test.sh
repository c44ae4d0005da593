#!/bin/sh
# korven.exe writing to a console (Wine's, on a terminal that `script`
# makes): a file name outside ASCII shows as written, not as the console's
# code page reads its UTF-8 bytes ("BrÃ¼cke").
#   console_test.sh WINE-RUN PREFIX KORVEN.EXE EXAMPLES-FOLDER
set -eu
wine_run=$1
prefix=$2
korven=$3
examples=$4
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
name='Brücke – ąę'
cp "$examples/sand-clay-english.kvd" "$dir/$name.kvd"
cd "$dir"
LANG=C.UTF-8 script -qec "'$wine_run' '$prefix' '$korven' run '$name.kvd'" /dev/null </dev/null >shown.raw
# Wine's console moves and hides the cursor between characters, and ends
# lines in CR LF: what a terminal shows is the rest.
shown=$(sed -e 's/\x1b\[[?0-9;]*[A-Za-z]//g' -e 's/\r//g' shown.raw)
expected="OK     $name.kvd: ok; report $name.kvo"
if [ "$shown" != "$expected" ]; then
  echo "shown:    $shown"
  echo "expected: $expected"
  exit 1
fi
echo "shown as written: $shown"
