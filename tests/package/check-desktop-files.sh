#!/usr/bin/env bash
# Installs the build tree into a scratch folder and checks, with the tools a
# desktop reads them with, the files that make Cherepakha known to it:
#   appstream  the AppStream metadata, with `appstreamcli validate-tree
#              --pedantic` (which also needs the desktop entry it launches);
#   desktop    the desktop entry, with desktop-file-validate;
#   mime       the MIME type of L-system files: well-formed XML, compiled by
#              update-mime-database into the type, glob and parent expected,
#              and named by the desktop entry and the metadata.
# Exits with 77, which CTest counts as a skip, where the tool is missing.
#
# Usage: check-desktop-files.sh CMAKE BUILD_DIR appstream|desktop|mime
set -euo pipefail
cmake=$1 build=$2 what=$3
id=org.cherepakha.cherepakha
type=text/x-lsystem

case $what in
  appstream) tools=(appstreamcli) ;;
  desktop) tools=(desktop-file-validate) ;;
  mime) tools=(xmllint update-mime-database) ;;
  *) echo "unknown check '$what'"; exit 2 ;;
esac
for tool in "${tools[@]}"; do
  if ! command -v "$tool" > /dev/null; then
    echo "skipped: $tool is not installed"
    exit 77
  fi
done

out=$build/desktop-files-$what
rm -rf "$out"
"$cmake" --install "$build" --prefix "$out/usr" > "$out.log" 2>&1 || { cat "$out.log"; exit 1; }
share=$out/usr/share
metainfo=$share/metainfo/$id.metainfo.xml
entry=$share/applications/$id.desktop
mime=$share/mime/packages/cherepakha.xml

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
# quiet NAME COMMAND...: COMMAND must succeed and report no issue at all,
# not even a pedantic hint.
quiet() {
  local name=$1 report status=0
  shift
  report=$("$@" 2>&1) || status=$?
  echo "$report"
  [ "$status" -eq 0 ] || fail "$name exited with status $status"
  if grep -qE '^ *[EWIP]: |error|warning|hint' <<< "$report"; then
    fail "$name reports issues"
  fi
}

case $what in
  appstream)
    quiet "appstreamcli validate-tree" appstreamcli validate-tree --pedantic --no-net "$out"
    ;;
  desktop)
    [ -f "$entry" ] || fail "no $entry installed"
    quiet desktop-file-validate desktop-file-validate "$entry"
    ;;
  mime)
    xmllint --noout "$mime" || fail "$mime is not well-formed XML"
    # A database of this file alone, compiled as the system compiles its own.
    database=$out/database
    mkdir -p "$database/packages"
    cp "$mime" "$database/packages/"
    report=$(XDG_DATA_DIRS=$out update-mime-database -V "$database" 2>&1)
    if grep -qiE 'error|warning|unknown' <<< "$report"; then
      echo "$report"
      fail "update-mime-database reports problems"
    fi
    grep -qxF "50:$type:*.lsys" "$database/globs2" || fail "*.lsys is not a glob of $type"
    grep -qxF "$type text/plain" "$database/subclasses" || fail "$type is not a kind of text/plain"
    for comment in '<comment>L-system</comment>' '<comment xml:lang="ru">L-система</comment>'; do
      grep -qF "$comment" "$database/$type.xml" || fail "$type lacks $comment"
    done
    # The types of the file are those the desktop entry opens and the
    # metadata lists, so that a file manager offers the window for them.
    defined=$(xmllint --xpath '//*[local-name()="mime-type"]/@type' "$mime" |
      sed -E 's/ *type="([^"]*)"/\1\n/g' | sed '/^$/d' | sort)
    opened=$(sed -n 's/^MimeType=//p' "$entry" | tr ';' '\n' | sed '/^$/d' | sort)
    listed=$(xmllint --xpath '//provides/mediatype/text()' "$metainfo" | sort)
    [ "$defined" = "$type" ] || fail "$mime defines '$defined', expected $type"
    [ "$opened" = "$defined" ] || fail "the desktop entry opens '$opened', not '$defined'"
    [ "$listed" = "$defined" ] || fail "the metadata lists '$listed', not '$defined'"
    grep -qE '^Exec=cherepakha %[fF]$' "$entry" || fail "the desktop entry's Exec passes no file"
    ;;
esac

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed; the installed files are in $out"
  exit 1
fi
echo "$what: the installed files are valid"
