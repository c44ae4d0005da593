#!/usr/bin/env bash
# Installs the build into a temporary folder (DESTDIR, prefix /usr) and runs
# the installed programs from there, with an empty environment and outside
# the build folder: the installed tree must work on its own.
#   installed_tree_test.sh BUILD_DIR WORK_DIR VERSION WITH_KORVENW WITH_PLOT SOURCE_DIR WITH_REPORT
set -euo pipefail
build=$1 work=$2 version=$3 with_korvenw=$4 with_plot=$5 source=$6 with_report=${7:-0}

fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"
work=$(realpath "$work")
root=$work/root
DESTDIR=$root "${CMAKE:-cmake}" --install "$build" --prefix /usr >"$work/install.log" || { cat "$work/install.log"; fail "cmake --install"; }
usr=$root/usr
clean_env=(env -i PATH=/usr/bin:/bin HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" LANG=C.UTF-8)
mkdir -p "$work/home"

# The layout.
expected=(
  bin/korven
  share/applications/korven.desktop
  share/mime/packages/korven.xml
  share/icons/hicolor/scalable/apps/korven.svg
  share/icons/hicolor/16x16/apps/korven.png
  share/icons/hicolor/256x256/apps/korven.png
  share/man/man1/korven.1.gz
  share/doc/korven/README.md
  share/doc/korven/copyright
  share/doc/korven/changelog.gz
  share/korven/examples/sand-clay-english.kvd
)
if [ "$with_korvenw" = 1 ]; then
  expected+=(libexec/korven/korvenw libexec/korven/korvencalc.so bin/korvenw share/man/man1/korvenw.1.gz)
fi
if [ "$with_plot" = 1 ]; then expected+=(bin/korven-plot share/man/man1/korven-plot.1.gz); fi
if [ "$with_report" = 1 ]; then expected+=(bin/korven-report share/man/man1/korven-report.1.gz); fi
for f in "${expected[@]}"; do [ -e "$usr/$f" ] || fail "$f is not installed"; done
# Every example project, verification example and documentation file.
for f in "$source"/examples/*.kvd; do
  [ -f "$usr/share/korven/examples/$(basename "$f")" ] || fail "the example $(basename "$f") is not installed"
done
if [ -d "$source/verification" ]; then
  for f in "$source"/verification/*; do
    [ -f "$usr/share/korven/verification/$(basename "$f")" ] || fail "verification/$(basename "$f") is not installed"
  done
fi
if [ -d "$source/docs" ]; then
  (cd "$source" && find docs -name '*.md' -o -name '*.png') | while read -r f; do
    [ -f "$usr/share/doc/korven/$f" ] || fail "$f is not installed"
  done
fi

# Programs started from bin/ are links into the program folder, where the
# engine library lies beside them.
for link in "$usr"/bin/*; do
  if [ -L "$link" ]; then
    target=$(readlink "$link")
    case $target in /*) fail "$link points to the absolute path $target" ;; esac
    [ -x "$(realpath "$link")" ] || fail "$link points to $target, which is not a program"
  fi
done

# No installed program looks for libraries in the build folder, and every
# library they need is found.
# (A build without the desktop application has no program folder.)
for f in "$usr"/bin/* "$usr"/libexec/korven/*; do
  [ -e "$f" ] || continue
  f=$(realpath "$f")
  if readelf -d "$f" 2>/dev/null | grep -E 'R(UN)?PATH' | grep -qF "$build"; then
    fail "$f searches the build folder for libraries"
  fi
  if ldd "$f" 2>/dev/null | grep -q 'not found'; then
    ldd "$f" >&2
    fail "$f needs a library that is not found"
  fi
done

out=$("${clean_env[@]}" "$usr/bin/korven" --version)
[ "$out" = "korven $version" ] || fail "korven --version says '$out', the project is $version"

# korven run on an installed example, in a folder of its own.
mkdir -p "$work/run"
cp "$usr/share/korven/examples/sand-clay-english.kvd" "$work/run/"
(cd "$work/run" && "${clean_env[@]}" "$usr/bin/korven" run --summary sand-clay-english.kvd) >"$work/run.out" 2>&1 ||
  { cat "$work/run.out"; fail "the installed korven run failed"; }
grep -q '^OK .*sand-clay-english.kvd: ok' "$work/run.out" || { cat "$work/run.out"; fail "no OK line from korven run"; }
grep -q 'THE MOST EFFICIENT SHAFT' "$work/run.out" || { cat "$work/run.out"; fail "no summary from korven run"; }
for ext in kvo kvp kvr; do [ -f "$work/run/sand-clay-english.$ext" ] || fail "korven run wrote no .$ext file"; done

if [ "$with_plot" = 1 ]; then
  # korven plot finds korven-plot beside it and draws every graph and the
  # elevation view of the run above, offscreen.
  (cd "$work/run" && "${clean_env[@]}" QT_QPA_PLATFORM=offscreen "$usr/bin/korven" plot sand-clay-english.kvd --out pictures) \
    >"$work/plot.out" 2>&1 || { cat "$work/plot.out"; fail "the installed korven plot failed"; }
  pictures=$(ls "$work"/run/pictures/sand-clay-english-*.png 2>/dev/null | wc -l)
  [ "$pictures" -eq 13 ] || { cat "$work/plot.out"; fail "korven plot drew $pictures pictures, not the 12 graphs and the elevation view"; }
fi

if [ "$with_report" = 1 ]; then
  # korven report finds korven-report beside it and writes the calculation
  # report of the run above, offscreen, without analysing it again.
  (cd "$work/run" && "${clean_env[@]}" "$usr/bin/korven" report sand-clay-english.kvd) \
    >"$work/report.out" 2>&1 || { cat "$work/report.out"; fail "the installed korven report failed"; }
  grep -q 'analysing' "$work/report.out" && { cat "$work/report.out"; fail "korven report analysed an up-to-date run again"; }
  head -c 5 "$work/run/sand-clay-english-report.pdf" | grep -q '%PDF-' ||
    { cat "$work/report.out"; fail "korven report wrote no PDF document"; }
fi

if [ "$with_korvenw" = 1 ]; then
  # korvenw --version names the engine library in the program folder it
  # resolved through the link in bin/, and has loaded it.
  "${clean_env[@]}" "$usr/bin/korvenw" --version >"$work/version.out" 2>&1 ||
    { cat "$work/version.out"; fail "korvenw --version failed"; }
  engine=$(realpath "$usr/libexec/korven/korvencalc.so")
  printf 'korvenw %s\nengine %s\n' "$version" "$engine" | diff - "$work/version.out" ||
    fail "korvenw --version does not show the version and the installed engine"

  # The window caption, the About box and the run request show the
  # program's version as a text of their own: it must be the project's.
  shown=$(sed -n 's/.*kProgramVersion = "\([^"]*\)".*/\1/p' "$source/app/model/include/korven/app/filenames.h")
  [ "$shown" = "$version" ] || fail "the main window shows version $shown, the project is $version"

  # An offscreen start on the example: the main window comes up and stays.
  set +e
  (cd "$work/run" && "${clean_env[@]}" QT_QPA_PLATFORM=offscreen timeout -s TERM 8 "$usr/bin/korvenw" sand-clay-english) \
    >"$work/start.out" 2>&1
  status=$?
  set -e
  [ $status -eq 124 ] || { cat "$work/start.out"; fail "korvenw ended by itself with status $status"; }
fi

echo "installed tree works: $(find "$root" -type f | wc -l) files"
