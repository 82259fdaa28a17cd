#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks the installed tree:
# programs, menu entry, icon, metainfo, man pages, bash completion, licence;
# the validators where they are installed; a prefix that cannot be written.
#   check_install.sh BUILD_DIR VELMORA_GENDOC VERSION
set -euo pipefail
build=$1 gendoc=$2 version=$3
tmp=$(mktemp -d)
trap 'chmod -R u+w "$tmp" 2>/dev/null; rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
check() { local what=$1; shift; "$@" || fail "$what"; }

cmake --install "$build" --prefix "$tmp/usr" >"$tmp/install.log" 2>&1 || { cat "$tmp/install.log"; exit 1; }
p=$tmp/usr
id=org.velmora.Velmora
desktop=$p/share/applications/$id.desktop
icon=$p/share/icons/hicolor/scalable/apps/$id.svg
metainfo=$p/share/metainfo/$id.metainfo.xml
completion=$p/share/bash-completion/completions/velmora-cli

# Every file where it belongs, and nothing in a folder of its own making.
for f in bin/velmora bin/velmora-cli libexec/velmora/velmora-graph-png; do check "$f is an executable" test -x "$p/$f"; done
for f in "$desktop" "$icon" "$metainfo" "$completion" "$p/share/doc/velmora/copyright" \
         "$p/share/man/man1/velmora.1" "$p/share/man/man1/velmora-cli.1" \
         "$p/share/man/ja/man1/velmora.1" "$p/share/man/ja/man1/velmora-cli.1"; do
  check "${f#$tmp} is installed" test -s "$f"
done
check "only bin/, libexec/ and share/ under the prefix" test "$(ls "$p" | tr '\n' ' ')" = "bin libexec share "

# The installed programs run from where they are installed.
check "velmora --version" test "$(env -u DISPLAY -u WAYLAND_DISPLAY "$p/bin/velmora" --version)" = "velmora $version"
set +e
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$p/bin/velmora" 2>&1); rc=$?
set -e
check "velmora without a display: exit 2" test "$rc" = 2
check "velmora without a display: one line" test "$(printf '%s\n' "$out" | wc -l)" = 1
printf '2\t0\r\n0\t4\r\n' > "$tmp/a.mat"
check "installed velmora-cli computes" test "$("$p/bin/velmora-cli" inverse -a "$tmp/a.mat" | tr -d '\r\n')" = " .5	 0 0	 .25"
# LAPACK and OpenBLAS are opened on the first check, not loaded at start.
for f in bin/velmora bin/velmora-cli; do
  check "$f does not load LAPACK or OpenBLAS at start" \
    test -z "$(objdump -p "$p/$f" | awk '$1 == "NEEDED" && $2 ~ /lapack|blas|gfortran/')"
done
# Elimination without row exchanges fails here: the check (LAPACK) must see it.
printf '1E-9\t1\r\n1\t1\r\n' > "$tmp/pivot.mat"
check "installed velmora-cli checks its result against LAPACK" \
  grep -q '"kind": "note"' <("$p/bin/velmora-cli" inverse -a "$tmp/pivot.mat" --format json 2>/dev/null)
printf '1\t3\t2\r\n' > "$tmp/v.mat"
check "installed velmora-cli draws a PNG through its helper" \
  "$p/bin/velmora-cli" graph -a "$tmp/v.mat" --image "$tmp/v.png"
check "the PNG is a PNG" test "$(head -c 8 "$tmp/v.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a

# Menu entry: our categories, Japanese name and comment, our program and icon.
grep -qx 'Categories=Education;Math;Science;' "$desktop" || fail "desktop categories"
grep -q '^Name\[ja\]=.' "$desktop" || fail "desktop Name[ja]"
grep -q '^Comment\[ja\]=.' "$desktop" || fail "desktop Comment[ja]"
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
check "Exec=$exec_name is an installed program" test -x "$p/bin/$exec_name"
check "Icon= names the installed icon" test "$(sed -n 's/^Icon=//p' "$desktop")" = "$id"
grep -q '<svg' "$icon" || fail "icon is an SVG drawing"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" | grep -v ': hint: ' && fail "desktop-file-validate" || true
  desktop-file-validate "$desktop" >/dev/null || fail "desktop-file-validate exit status"
fi

# AppStream metainfo: the same id, licence, Japanese text, a screenshot, this version.
grep -q "<id>$id</id>" "$metainfo" || fail "metainfo id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "metainfo launchable"
grep -q '<project_license>MIT</project_license>' "$metainfo" || fail "metainfo licence"
grep -q '<p xml:lang="ja">' "$metainfo" || fail "metainfo Japanese description"
# No address of a site that does not exist (homepage, screenshot).
grep -qE '<url|<image' "$metainfo" && fail "metainfo points at a web site"
grep -q "<release version=\"$version\"" "$metainfo" || fail "metainfo release version"
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$metainfo" >"$tmp/as.log" 2>&1 || { cat "$tmp/as.log"; fail "appstreamcli validate"; }
fi
grep -q 'MIT License' "$p/share/doc/velmora/copyright" || fail "licence text"

# Man pages: every command and alias of the registry, the exit codes, the input
# format, and roff that renders without a warning.
names=$("$gendoc" names)
check "the registry lists commands" test "$(printf '%s\n' "$names" | wc -l)" -gt 30
for page in man/man1/velmora.1 man/man1/velmora-cli.1 man/ja/man1/velmora.1 man/ja/man1/velmora-cli.1; do
  f=$p/share/$page
  for n in $names; do grep -qF "\\fB$n\\fR" "$f" || fail "$page lacks the command $n"; done
  grep -qE '^\.SH (EXIT STATUS|終了ステータス)' "$f" || fail "$page: exit status"
  grep -qE '^\.SH (INPUT FORMAT|入力の形式)' "$f" || fail "$page: input format"
  if command -v man >/dev/null; then
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$f" 2>&1 >/dev/null || echo "man failed")
    [ -z "$warnings" ] || fail "$page: $warnings"
  fi
done
# The English pages as read without a Japanese locale: every command's English
# summary (plain ASCII), none left empty.
summaries=$("$gendoc" summaries)
check "English summaries are ASCII" test -z "$(LC_ALL=C grep -n '[^ -~]' <<<"$summaries")"
if command -v man >/dev/null; then
  for page in velmora.1 velmora-cli.1; do
    text=$(LANG=C LC_ALL=C MANWIDTH=2000 man -l "$p/share/man/man1/$page" 2>/dev/null | tr -s ' \n' '  ')
    while IFS= read -r summary; do
      grep -qF -- "$summary" <<<"$text" || fail "$page (LANG=C) lacks the summary: $summary"
    done <<<"$summaries"
  done
fi
# ... and English throughout: no Japanese character in the rendered pages,
# which name --lang and VELMORA_LANG; the Japanese pages name them too.
if command -v man >/dev/null; then
  for page in velmora.1 velmora-cli.1; do
    text=$(LANG=C LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$p/share/man/man1/$page" 2>/dev/null)
    japanese=$(LC_ALL=C.UTF-8 grep -cP '[\x{3000}-\x{30FF}\x{3400}-\x{9FFF}\x{FF00}-\x{FFEF}]' <<<"$text" || true)
    [ "$japanese" = 0 ] || fail "$page (English) shows Japanese on $japanese line(s)"
    grep -q -- '--lang' <<<"$text" || fail "$page (English) lacks --lang"
    grep -q 'VELMORA_LANG' <<<"$text" || fail "$page (English) lacks VELMORA_LANG"
    grep -qF -- '\-\-lang' "$p/share/man/ja/man1/$page" || fail "ja/$page lacks --lang"
    grep -qF 'VELMORA_LANG' "$p/share/man/ja/man1/$page" || fail "ja/$page lacks VELMORA_LANG"
  done
fi
for page in man/man1/velmora-cli.1 man/ja/man1/velmora-cli.1; do
  items=$(grep -A1 '^\.TP' "$p/share/$page")
  for code in 0 1 2 130; do grep -qx ".B $code" <<<"$items" || fail "$page: exit code $code"; done
done

# Completion: what bash offers after sourcing the installed file.
complete_line() {  # words...: the words typed so far, the last one being completed
  bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _velmora_cli; printf "%s\n" "${COMPREPLY[@]}"' \
    _ "$completion" "$@"
}
offered=$(complete_line velmora-cli "")
for n in session $names; do grep -qx -- "$n" <<<"$offered" || fail "completion lacks the command $n"; done
check "completion of inv" test "$(complete_line velmora-cli inv | sort | tr '\n' ' ')" = "inv inverse "
check "completion of --sep" test "$(complete_line velmora-cli det -a x.mat --sep "" | tr '\n' ' ')" = "tab space comma semicolon auto "
check "completion of --format=" test "$(complete_line velmora-cli det --format = j | tr '\n' ' ')" = "json "
check "completion of --lang" test "$(complete_line velmora-cli inv --lang "" | tr '\n' ' ')" = "ja en "
touch "$tmp/m1.mat" "$tmp/m2.mat"
check "completion of -a FILE" test "$(complete_line velmora-cli inv -a "$tmp/m" | sort | tr '\n' ' ')" = "$tmp/m1.mat $tmp/m2.mat "
check "no command after the command" test -z "$(complete_line velmora-cli inv -a x.mat de)"
# every option that velmora-cli --help names is offered
options=$(complete_line velmora-cli -)
for o in $("$p/bin/velmora-cli" --help | grep -oE '(^|[ ,[])--?[a-z][a-z-]*' | grep -oE -- '--?[a-z][a-z-]*' | sort -u); do
  grep -qx -- "$o" <<<"$options" || fail "completion lacks the option $o of --help"
done

# A build that lacks a file to install: one clear message, nothing installed.
built=$build/share/bash-completion/velmora-cli
mv "$built" "$tmp/completion.aside"
set +e
out=$(cmake --install "$build" --prefix "$tmp/partial/usr" 2>&1); rc=$?
set -e
mv "$tmp/completion.aside" "$built"
check "incomplete build fails" test "$rc" -ne 0
grep -q -- "not completely built: $built is missing" <<<"$out" || fail "incomplete build message: $out"
check "incomplete build: nothing installed" test ! -e "$tmp/partial"

# A prefix part of which cannot be written: one clear message, nothing installed.
# (A symlink into /proc, where nobody, root included, can make a folder.)
ro=$tmp/ro
mkdir -p "$ro/usr" && ln -s /proc "$ro/usr/share"
set +e
out=$(cmake --install "$build" --prefix "$ro/usr" 2>&1); rc=$?
set -e
check "read-only prefix fails" test "$rc" -ne 0
grep -q -- "cannot be installed into $ro/usr: .* is not writable" <<<"$out" || fail "read-only prefix message: $out"
check "read-only prefix: nothing installed" test "$(ls "$ro/usr")" = "share"
if [ "$(id -u)" -ne 0 ]; then
  mkdir -p "$tmp/locked" && chmod a-w "$tmp/locked"
  cmake --install "$build" --prefix "$tmp/locked/usr" >/dev/null 2>&1 && fail "locked prefix installed"
  check "locked prefix: nothing installed" test -z "$(ls -A "$tmp/locked")"
fi

if [ $failures -ne 0 ]; then echo "$failures check(s) failed" >&2; exit 1; fi
echo "installed tree checked: $p"
