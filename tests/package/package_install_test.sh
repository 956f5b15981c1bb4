#!/usr/bin/env bash
# Installs the package into a fresh Debian 12 root (debootstrap, cached between runs), runs the command
# line there as an ordinary user and checks where its files went, then removes the package and checks
# that nothing of it is left. Skipped (exit 77, with the reason) without root, debootstrap or a mirror.
# The tool runs inside a network namespace of its own: nothing of its protocol reaches this machine's
# network.
set -uo pipefail
deb=$(ls "$1"/fieldmate_*.deb)
mirror=${FIELDMATE_DEBIAN_MIRROR:-http://deb.debian.org/debian}
cache=${FIELDMATE_TEST_CACHE:-/var/cache/fieldmate-tests}/bookworm-minbase

skip() {
  echo "SKIPPED: $*"
  exit 77
}
[ "$(id -u)" -eq 0 ] || skip "the install test needs root (debootstrap, chroot)"
command -v debootstrap >/dev/null || skip "debootstrap is not installed (scripts/install-deps.sh installs it)"
command -v unshare >/dev/null || skip "unshare is not installed"

if [ ! -f "$cache/.complete" ]; then
  rm -rf "$cache"
  mkdir -p "$(dirname "$cache")"
  debootstrap --variant=minbase bookworm "$cache" "$mirror" >"$cache.log" 2>&1 ||
    skip "debootstrap could not fetch Debian 12 from $mirror (see $cache.log)"
  touch "$cache/.complete"
fi

root=$(mktemp -d /var/tmp/fieldmate-root.XXXXXX)
cleanup() {
  umount -R "$root/proc" 2>/dev/null
  rm -rf "$root"
}
trap cleanup EXIT
cp -a "$cache/." "$root/"
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/tmp/fieldmate.deb"

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
in_root() { chroot "$root" "$@"; }
# As the user "installer", in a namespace with only a loopback interface and a /proc of its own mount.
as_user() {
  unshare --net --mount --fork bash -c '
    root=$1; shift
    ip link set lo up 2>/dev/null
    mount -t proc proc "$root/proc"
    exec chroot --userspec=installer:installer "$root" env -i HOME=/home/installer PATH=/usr/bin:/bin \
      XDG_RUNTIME_DIR=/tmp LANG=C.UTF-8 "$@"' _ "$root" "$@"
}

echo "== installing the package and its dependencies"
if ! in_root apt-get update -q >/dev/null ||
  ! DEBIAN_FRONTEND=noninteractive in_root apt-get install -y -q --no-install-recommends /tmp/fieldmate.deb; then
  skip "apt could not fetch the package's dependencies from the mirror"
fi

for program in fieldmate fieldmate-cli; do
  [ "$(readlink "$root/usr/bin/$program")" = "/opt/fieldmate/$program" ] || fail "/usr/bin/$program is not the link"
  getcap "$root/opt/fieldmate/$program" | grep -q 'cap_net_raw=ep' || fail "$program lacks cap_net_raw"
done
getcap "$root/opt/fieldmate/service/FileServer" | grep -q 'cap_net_bind_service=ep' ||
  fail "the file server lacks cap_net_bind_service"
[ -f "$root/usr/share/applications/fieldmate.desktop" ] || fail "no desktop entry"

echo "== running the command line as a user"
in_root useradd --create-home installer
help=$(as_user /usr/bin/fieldmate-cli --help 2>&1) || fail "fieldmate-cli --help failed: $help"
grep -q "adapters" <<<"$help" || fail "--help does not list the commands: $help"
adapters=$(as_user /usr/bin/fieldmate-cli adapters 2>&1)
status=$?
echo "$adapters"
[ $status -eq 0 ] || fail "fieldmate-cli adapters exited with $status"
state="$root/home/installer/.local/state/fieldmate"
ls "$state"/Logs/*.log >/dev/null 2>&1 || fail "no log in the user's state folder"
grep -q "not writable" "$state"/Logs/*.log 2>/dev/null || fail "the log does not say where the files went"
[ ! -e "$state/data.mdb" ] || fail "the database was left behind after the run"
[ ! -e "$root/opt/fieldmate/Logs" ] || fail "a user's run wrote into the program folder"
[ "$(stat -c %u "$state")" = "$(in_root id -u installer)" ] || fail "the state folder is not the user's"

echo "== the file server binds the TFTP port as a user"
mkdir -p "$root/home/installer/fw"
printf '[SERVER]\nDirectory=/home/installer/fw\n' >"$root/home/installer/FileServer.ini"
served=$(as_user timeout -s TERM 2 /opt/fieldmate/service/FileServer --config /home/installer/FileServer.ini 2>&1)
echo "$served"
grep -q "serving /home/installer/fw on UDP port 69" <<<"$served" || fail "the file server could not bind port 69 as a user"

echo "== removing the package"
in_root dpkg --purge fieldmate || fail "dpkg --purge failed"
for path in /opt/fieldmate /usr/bin/fieldmate /usr/bin/fieldmate-cli /usr/share/applications/fieldmate.desktop \
  /usr/share/icons/hicolor/256x256/apps/fieldmate.png /usr/share/metainfo/example.fieldmate.Fieldmate.metainfo.xml; do
  [ ! -e "$root$path" ] && [ ! -L "$root$path" ] || fail "$path is left after removal"
done

[ $failures -eq 0 ] && echo "package install: all checks passed"
exit $((failures > 0))
