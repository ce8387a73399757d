#!/usr/bin/env bash
# Builds the Debian package from an existing build tree and checks its control
# fields and its files with dpkg-deb. Exits with 77, which CTest counts as a
# skip, where the Debian packaging tools are missing.
#
# Usage: check-package.sh CPACK BUILD_DIR VERSION
set -euo pipefail
cpack=$1 build=$2 version=$3

for tool in dpkg-deb dpkg-shlibdeps; do
  if ! command -v "$tool" > /dev/null; then
    echo "skipped: $tool is not installed (dpkg-dev provides dpkg-shlibdeps)"
    exit 77
  fi
done

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

out=$build/package-test
rm -rf "$out"
mkdir -p "$out"
# Packs what this tree has built already; nothing is compiled again.
if ! "$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$out" > "$out/cpack.log" 2>&1; then
  cat "$out/cpack.log"
  echo "FAIL: cpack could not build the package"
  exit 1
fi

arch=$(dpkg --print-architecture)
deb=$out/cherepakha_${version}_${arch}.deb
if [ ! -f "$deb" ]; then
  echo "FAIL: no $(basename "$deb"); cpack wrote:" "$(cd "$out" && ls ./*.deb)"
  exit 1
fi

# Control fields: each must read exactly so.
while IFS='|' read -r name want; do
  got=$(dpkg-deb -f "$deb" "$name")
  [ "$got" = "$want" ] || fail "$name is '$got', expected '$want'"
done << FIELDS
Package|cherepakha
Version|$version
Architecture|$arch
Section|graphics
Recommends|qt6-translations-l10n
Maintainer|Cherepakha maintainers <maintainers@users.noreply.c-seed-0fb16460.example>
FIELDS

# Depends comes from dpkg-shlibdeps: the libraries the two programs link.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
depended=$(sed 's/ ([^)]*)//g; s/, /\n/g' <<< "$depends")
for library in libc6 libstdc++6 libpng16-16 libqt6core6 libqt6gui6 libqt6widgets6; do
  grep -qxF "$library" <<< "$depended" || fail "Depends lacks $library"
done

description=$(dpkg-deb -f "$deb" Description)
[ "$(wc -l <<< "$description")" -gt 1 ] || fail "Description has no long part: '$description'"

files=$(dpkg-deb -c "$deb" | awk '{ print $6 }')
for file in \
  ./usr/bin/cherepakha \
  ./usr/bin/cherepakha-render \
  ./usr/share/applications/org.cherepakha.cherepakha.desktop \
  ./usr/share/metainfo/org.cherepakha.cherepakha.metainfo.xml \
  ./usr/share/mime/packages/cherepakha.xml \
  ./usr/share/bash-completion/completions/cherepakha \
  ./usr/share/bash-completion/completions/cherepakha-render \
  ./usr/share/icons/hicolor/scalable/apps/cherepakha.svg \
  ./usr/share/man/man1/cherepakha.1.gz \
  ./usr/share/man/man1/cherepakha-render.1.gz \
  ./usr/share/doc/cherepakha/copyright \
  ./usr/share/doc/cherepakha/changelog.gz \
  ./usr/share/cherepakha/examples/dragon.lsys; do
  grep -qxF "$file" <<< "$files" || fail "the package lacks $file"
done
# Nothing else: a library or header installed by mistake would show here.
stray=$(grep -vE '^\./(usr/(bin/.*|share/((applications|bash-completion|cherepakha|icons|man|metainfo|mime|doc)/.*)?)?)?$' <<< "$files" || true)
[ -z "$stray" ] || fail "unexpected files in the package:" $stray

root=$out/root
dpkg-deb -x "$deb" "$root"
for program in cherepakha cherepakha-render; do
  # The window answers --version before it looks for a display. The name and
  # version, then the copyright and the licence, as GNU programs print them.
  printed=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/$program" --version)
  [ "$(head -n 1 <<< "$printed")" = "$program $version" ] ||
    fail "$program --version starts with '$(head -n 1 <<< "$printed")'"
  for line in 'Copyright (c) 2026 The Cherepakha authors.' \
    'License MIT: <https://spdx.org/licenses/MIT.html>.'; do
    grep -qxF "$line" <<< "$printed" || fail "$program --version lacks '$line'"
  done
done
grep -qx 'License: Expat' "$root/usr/share/doc/cherepakha/copyright" ||
  fail "the copyright file names no Expat (MIT) licence"
latest=$(zcat "$root/usr/share/doc/cherepakha/changelog.gz" | head -n 1)
[[ "$latest" == "cherepakha ($version) "* ]] ||
  fail "the changelog's latest entry is '$latest', not version $version"
for program in cherepakha cherepakha-render; do
  if readelf -S "$root/usr/bin/$program" | grep -q '\.debug_info'; then
    fail "usr/bin/$program is not stripped"
  fi
done

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed; the package is $deb"
  exit 1
fi
echo "$deb checked"
