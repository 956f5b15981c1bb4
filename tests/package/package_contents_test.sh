#!/usr/bin/env bash
# The package holds the program directory as one piece, the links, the desktop files and the dissector;
# its dependencies come from the binaries; its maintainer scripts grant the capabilities; lintian finds
# no error.
set -uo pipefail
deb=$(ls "$1"/fieldmate_*.deb)
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

listing=$(dpkg-deb -c "$deb")
has() { grep -qE "$1" <<<"$listing" || fail "the package lacks $2"; }
has '^-rwxr-xr-x root/root .* \./opt/fieldmate/fieldmate$' "an executable /opt/fieldmate/fieldmate"
has '^-rwxr-xr-x root/root .* \./opt/fieldmate/fieldmate-cli$' "an executable /opt/fieldmate/fieldmate-cli"
has ' \./opt/fieldmate/libLocalAdapter\.so$' "/opt/fieldmate/libLocalAdapter.so"
has '^-rwxr-xr-x root/root .* \./opt/fieldmate/service/FileServer$' "an executable service/FileServer"
has ' \./opt/fieldmate/Setting\.ini$' "Setting.ini"
has ' \./opt/fieldmate/Languages/Language\.ini$' "Languages/Language.ini"
has ' \./opt/fieldmate/Languages/English\.lng$' "Languages/English.lng"
has ' \./opt/fieldmate/Languages/Chinese\.lng$' "Languages/Chinese.lng"
has ' \./opt/fieldmate/Skin/Application\.ico$' "the Skin folder"
has '^l.* \./usr/bin/fieldmate -> /opt/fieldmate/fieldmate$' "the /usr/bin/fieldmate link"
has '^l.* \./usr/bin/fieldmate-cli -> /opt/fieldmate/fieldmate-cli$' "the /usr/bin/fieldmate-cli link"
has ' \./usr/share/applications/fieldmate\.desktop$' "the desktop entry"
has ' \./usr/share/icons/hicolor/256x256/apps/fieldmate\.png$' "the icon"
has ' \./usr/share/metainfo/example\.fieldmate\.Fieldmate\.metainfo\.xml$' "the AppStream file"
has ' \./usr/lib/[a-z0-9_-]+/wireshark/plugins/fieldmate\.lua$' "the Wireshark dissector"
# Nothing of a run may be packed: no log, no database, no file server settings.
grep -qE 'Logs/|data\.mdb|FileServer\.ini|CMakeLists\.txt' <<<"$listing" && fail "the package holds run-time or build files"

depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libsqlite3-0 libc6 libstdc++6 libcap2-bin; do
  grep -q "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
done

control=$(mktemp -d)
trap 'rm -rf "$control"' EXIT
dpkg-deb -e "$deb" "$control"
grep -q 'cap_net_raw+ep /opt/fieldmate/fieldmate$' "$control/postinst" || fail "postinst does not grant cap_net_raw to fieldmate"
grep -q 'cap_net_raw+ep /opt/fieldmate/fieldmate-cli$' "$control/postinst" || fail "postinst does not grant cap_net_raw to fieldmate-cli"
grep -q 'cap_net_bind_service+ep /opt/fieldmate/service/FileServer$' "$control/postinst" ||
  fail "postinst does not grant cap_net_bind_service to the file server"

# The desktop entry starts the linked program by name, with the icon the package carries.
desktop=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/applications/fieldmate.desktop)
grep -qx 'Exec=fieldmate' <<<"$desktop" || fail "the desktop entry does not start fieldmate"
grep -qx 'Icon=fieldmate' <<<"$desktop" || fail "the desktop entry names another icon"
grep -qx 'Name=Fieldmate' <<<"$desktop" || fail "the desktop entry is not named Fieldmate"

if command -v lintian >/dev/null; then
  lintian_out=$(lintian --fail-on error --tag-display-limit 0 "$deb" 2>&1)
  status=$?
  echo "$lintian_out"
  [ $status -eq 0 ] || fail "lintian reports errors"
else
  fail "lintian is not installed (scripts/install-deps.sh installs it)"
fi

[ $failures -eq 0 ] && echo "package contents: all checks passed"
exit $((failures > 0))
