#!/bin/sh
# The Windows zip: korvencalc.dll exports ISHAFT and _ISHAFT and nothing
# else, the DLL and korven.exe need no DLL beyond those of Windows itself,
# and the zip holds the programs, the examples, the worked examples and the
# documentation in one folder.
#   package_test.sh OBJDUMP KORVENCALC.DLL KORVEN.EXE ZIP SOURCE-FOLDER
set -eu
objdump=$1
dll=$2
exe=$3
zip=$4
source=$5
failed=0
fail() {
  echo "$*"
  failed=1
}

# Windows' own DLLs, which every installation has.
system_dlls=' kernel32.dll msvcrt.dll shell32.dll user32.dll advapi32.dll ws2_32.dll bcrypt.dll ntdll.dll '
for program in "$dll" "$exe"; do
  for needed in $("$objdump" -p "$program" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z'); do
    case "$system_dlls" in
      *" $needed "*) ;;
      *) fail "$(basename "$program") needs $needed, which Windows does not have" ;;
    esac
  done
done

exports=$("$objdump" -p "$dll" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' | sed -n 's/^[[:space:]]*\[ *[0-9]*\] //p' | sort | tr '\n' ' ')
[ "$exports" = "ISHAFT _ISHAFT " ] || fail "korvencalc.dll exports '$exports', not 'ISHAFT _ISHAFT '"

folder=$(basename "$zip" .zip)
listing=$(cmake -E tar tf "$zip" | sed 's,/$,,' | sort)
expected=$(
  {
    echo "$folder"
    for f in korven.exe korvencalc.dll README.md docs docs/data-file.md examples verification; do echo "$folder/$f"; done
    for f in "$source"/examples/*.kvd; do echo "$folder/examples/$(basename "$f")"; done
    for f in "$source"/verification/*; do echo "$folder/verification/$(basename "$f")"; done
  } | sort
)
[ "$listing" = "$expected" ] || fail "$(printf 'the zip holds\n%s\ninstead of\n%s' "$listing" "$expected")"
exit $failed
