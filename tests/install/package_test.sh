#!/usr/bin/env bash
# Builds the Debian package from the build folder with CPack, lists it and
# checks its name, control fields and contents, then runs lintian on it:
# no error may remain.
#   package_test.sh BUILD_DIR WORK_DIR VERSION WITH_KORVENW WITH_PLOT WITH_REPORT
set -euo pipefail
build=$1 work=$2 version=$3 with_korvenw=$4 with_plot=$5 with_report=${6:-0}
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"
"${CPACK:-cpack}" --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; }
arch=$(dpkg --print-architecture)
deb=$work/korven_${version}_${arch}.deb
[ -f "$deb" ] || { ls "$work" >&2; fail "no package korven_${version}_${arch}.deb"; }

dpkg-deb -c "$deb" | tee "$work/contents"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = korven ] || fail "package name $(field Package)"
[ "$(field Version)" = "$version" ] || fail "package version $(field Version)"
[ -n "$(field Maintainer)" ] || fail "no maintainer"
[ -n "$(field Description)" ] || fail "no description"
depends=$(field Depends)
echo "Depends: $depends"
# korven is a static program: the libraries come from the programs built
# with Qt. A build without them ships korven alone and depends on nothing.
if [ "$with_korvenw" = 1 ] || [ "$with_plot" = 1 ] || [ "$with_report" = 1 ]; then
  grep -q 'libc6' <<<"$depends" || fail "the dependencies were not computed (no libc6)"
else
  [ -z "$depends" ] || fail "korven alone depends on nothing, not on $depends"
fi
if [ "$with_korvenw" = 1 ]; then
  grep -q 'libqt6widgets6' <<<"$depends" || fail "korvenw's Qt libraries are not among the dependencies"
fi

expect() { grep -qE "$1" "$work/contents" || fail "the package lacks $1"; }
expect ' \./usr/bin/korven$'
expect ' \./usr/share/applications/korven\.desktop$'
expect ' \./usr/share/mime/packages/korven\.xml$'
expect ' \./usr/share/icons/hicolor/48x48/apps/korven\.png$'
expect ' \./usr/share/man/man1/korven\.1\.gz$'
expect ' \./usr/share/doc/korven/copyright$'
expect ' \./usr/share/korven/examples/sand-clay-english\.kvd$'
if [ "$with_korvenw" = 1 ]; then
  expect ' \./usr/bin/korvenw -> \.\./libexec/korven/korvenw$'
  expect ' \./usr/libexec/korven/korvencalc\.so$'
  expect ' \./usr/libexec/korven/korvenw$'
fi
if [ "$with_plot" = 1 ]; then expect ' \./usr/bin/korven-plot$'; expect ' \./usr/share/man/man1/korven-plot\.1\.gz$'; fi
if [ "$with_report" = 1 ]; then
  expect ' \./usr/bin/korven-report$'
  expect ' \./usr/share/man/man1/korven-report\.1\.gz$'
fi
if [ -d "$(dirname "$0")/../../verification" ]; then expect ' \./usr/share/korven/verification/published\.csv$'; fi
if [ -f "$(dirname "$0")/../../docs/data-file.md" ]; then expect ' \./usr/share/doc/korven/docs/data-file\.md$'; fi
if grep -vE '^[-dlrwx]{10} root/root ' "$work/contents"; then fail "files not owned by root"; fi

# Nothing to run on installing or removing: the menu, file type, icon and
# manual page caches follow through dpkg triggers, and a package without a
# postrm script leaves nothing behind on apt remove.
scripts=$(dpkg-deb -I "$deb" | { grep -oE '\b(preinst|postinst|prerm|postrm)\b' || true; } | sort -u | tr '\n' ' ')
[ -z "$scripts" ] || fail "the package has maintainer scripts: $scripts"

# lintian (which says so when it runs as root, nothing more).
status=0
lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian.all" 2>&1 || status=$?
grep -v 'running with root privileges' "$work/lintian.all" >"$work/lintian.out" || true
cat "$work/lintian.out"
[ "$status" -eq 0 ] || fail "lintian found errors"
echo "korven_${version}_${arch}.deb: $(wc -l <"$work/contents") entries, lintian: $(grep -c '^W:' "$work/lintian.out" || true) warnings, no errors"
