#!/usr/bin/env bash
# Checks the built .deb without installing it: who owns each file and who may
# write it, the control fields, conffiles and maintainer scripts, the desktop
# entry, the metainfo and the icons, and what lintian says.
#   check_package.sh PACKAGE.deb
set -uo pipefail

deb=$1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

[ -f "$deb" ] || { echo "no package at $deb"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# --- Files, owners and modes. ---
dpkg-deb -c "$deb" | awk '{ path = $6; for (i = 7; i <= NF; i++) path = path " " $i; print $1, $2, path }' \
  > "$work/contents"
cat "$work/contents"

expect_entry() {  # MODE OWNER PATH
  grep -qxF -e "$1 $2 $3" "$work/contents" || fail "expected '$1 $2 $3'"
}
for name in kvizomat kvizomat-heslo kvizomat-ucitel; do
  expect_entry -rwxr-xr-x root/root "./opt/kvizomat/$name"
  expect_entry lrwxrwxrwx root/root "./usr/bin/$name -> /opt/kvizomat/$name"
  expect_entry -rw-r--r-- root/root "./usr/share/man/man1/$name.1.gz"
done
for name in dubo01.dll dubo02.dll dubo03.dll dubo04.dll dubo05.dll dubo_hlp.dll kvizomat_admin.conf; do
  expect_entry -rw-r--r-- root/root "./opt/kvizomat/$name"
done
expect_entry drwxr-xr-x root/root ./opt/kvizomat/
# Its group and modes come from postinst; in the archive it is root's like the rest.
expect_entry drwxr-xr-x root/root ./opt/kvizomat/results/
app=example.kvizomat.Kvizomat
expect_entry -rw-r--r-- root/root "./usr/share/applications/$app.desktop"
expect_entry -rw-r--r-- root/root ./usr/share/applications/example.kvizomat.Ucitel.desktop
expect_entry -rw-r--r-- root/root "./usr/share/metainfo/$app.metainfo.xml"
expect_entry -rw-r--r-- root/root "./usr/share/icons/hicolor/scalable/apps/$app.svg"
for size in 16 22 24 32 48 64 128 256; do
  expect_entry -rw-r--r-- root/root "./usr/share/icons/hicolor/${size}x${size}/apps/$app.png"
done
expect_entry -rw-r--r-- root/root ./usr/share/doc/kvizomat/copyright
expect_entry -rw-r--r-- root/root ./usr/share/doc/kvizomat/changelog.gz

# Nothing but links may be written by group or others, nothing is owned by
# anyone but root, and no file runs with another's rights.
awk '$1 !~ /^l/ && (substr($1, 6, 1) == "w" || substr($1, 9, 1) == "w") { print }' "$work/contents" > "$work/writable"
[ -s "$work/writable" ] && fail "writable by group or others: $(cat "$work/writable")"
awk '$2 != "root/root" { print }' "$work/contents" > "$work/owners"
[ -s "$work/owners" ] && fail "not owned by root: $(cat "$work/owners")"
awk '$1 ~ /[sStT]/ { print }' "$work/contents" > "$work/special"
[ -s "$work/special" ] && fail "setuid, setgid or sticky in the archive: $(cat "$work/special")"
# Nothing outside the program folder, /usr/bin and /usr/share.
grep -vE ' \./(|opt/|opt/kvizomat/.*|usr/|usr/bin/.*|usr/share/.*)$' "$work/contents" > "$work/elsewhere"
[ -s "$work/elsewhere" ] && fail "installed elsewhere: $(cat "$work/elsewhere")"

# --- Control fields, conffiles and maintainer scripts. ---
dpkg-deb -I "$deb"
[ "$(dpkg-deb -f "$deb" Package)" = kvizomat ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Architecture)" = amd64 ] || fail "architecture"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in fonts-liberation qt6-translations-l10n adduser libqt6widgets6 libqt6svg6 libsodium23 libc6; do
  [[ ", $depends," == *", $needed"[\ ,]* ]] || fail "Depends lacks $needed: $depends"
done
dpkg-deb -e "$deb" "$work/control"
printf '%s\n' /opt/kvizomat/kvizomat_admin.conf /opt/kvizomat/dubo0{1,2,3,4,5}.dll > "$work/conffiles.expected"
diff -u "$work/conffiles.expected" "$work/control/conffiles" || fail "conffiles differ"
for script in postinst postrm; do
  [ -x "$work/control/$script" ] || fail "$script missing or not executable"
  sh -n "$work/control/$script" || fail "$script is not valid sh"
done
grep -q 'addgroup --system "\$group"' "$work/control/postinst" && grep -q '^group=kvizomat-ucitele$' "$work/control/postinst" \
  || fail "postinst does not create the teachers' group"
grep -q 'dpkg-statoverride --update --add root "\$group" 3753 "\$results"' "$work/control/postinst" \
  || fail "postinst does not set the results folder's modes"

# --- Desktop entry, metainfo and icons. ---
dpkg-deb -x "$deb" "$work/root"
desktop-file-validate "$work/root/usr/share/applications/$app.desktop" || fail "desktop-file-validate"
grep -qx 'Exec=kvizomat' "$work/root/usr/share/applications/$app.desktop" || fail "desktop entry does not start kvizomat"
grep -qx "Icon=$app" "$work/root/usr/share/applications/$app.desktop" || fail "desktop entry names another icon"
grep -q '^Name\[cs\]=' "$work/root/usr/share/applications/$app.desktop" || fail "no Czech name"
grep -q '^Comment\[cs\]=' "$work/root/usr/share/applications/$app.desktop" || fail "no Czech comment"
teacher_entry="$work/root/usr/share/applications/example.kvizomat.Ucitel.desktop"
desktop-file-validate "$teacher_entry" || fail "desktop-file-validate of the teacher's entry"
grep -qx 'Exec=kvizomat-ucitel' "$teacher_entry" || fail "the teacher's entry does not start kvizomat-ucitel"
grep -qx "Icon=$app" "$teacher_entry" || fail "the teacher's entry names another icon"
appstreamcli validate --no-net "$work/root/usr/share/metainfo/$app.metainfo.xml" || fail "appstreamcli validate"
for size in 16 22 24 32 48 64 128 256; do
  file -b "$work/root/usr/share/icons/hicolor/${size}x${size}/apps/$app.png" | grep -q "PNG image data, $size x $size," \
    || fail "icon ${size}x${size} is not a PNG of that size"
done

# --- lintian: no errors; the warnings are shown. ---
lintian --no-tag-display-limit "$deb" > "$work/lintian" 2>&1
cat "$work/lintian"
grep -q '^E: ' "$work/lintian" && fail "lintian reports errors"

if ((failures)); then
  echo "$failures check(s) failed"
  exit 1
fi
echo "package checks passed"
