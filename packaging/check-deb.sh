#!/usr/bin/env bash
# Builds the Debian packages from the build directory $1 (default: build), shows lintian's
# findings, then installs the programs' package on a fresh Debian 12 (a minimal system made
# with debootstrap in a scratch folder), starts each program with --help, runs the
# demonstration without a window and takes its snapshot and the monitor's, and removes the
# package again. Needs root (debootstrap, chroot) and Debian's mirror.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="$(cd "${1:-$ROOT/build}" && pwd)"
mirror="${VANTREL_DEBIAN_MIRROR:-http://deb.debian.org/debian}"
if [ "$(id -u)" -ne 0 ]; then
  echo "check-deb.sh needs root (debootstrap and chroot): sudo $0 $*" >&2
  exit 1
fi

packages="$build_dir/packages"
rm -rf "$packages"
cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$packages" >/dev/null
rm -rf "$packages/_CPack_Packages"
debs=("$packages"/vantrel_*.deb)
[ -f "${debs[0]}" ] || { echo "no vantrel_*.deb in $packages" >&2; exit 1; }
ls -l "$packages"/*.deb

echo "--- lintian"
if command -v lintian >/dev/null; then
  # Findings are reported, not fatal: the report names them.
  lintian --tag-display-limit 0 "$packages"/*.deb 2>&1 | grep -v "running with root" || true
  echo "(end of lintian's findings)"
else
  echo "lintian is not installed (Debian: lintian)"
fi

echo "--- a fresh Debian 12"
scratch="$(mktemp -d "$build_dir/deb-check.XXXXXX")"
system="$scratch/root"
cleanup() {
  umount "$system/proc" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
debootstrap --variant=minbase bookworm "$system" "$mirror" >"$scratch/debootstrap.log" 2>&1 ||
  { tail -20 "$scratch/debootstrap.log"; exit 1; }
cp /etc/resolv.conf "$system/etc/resolv.conf"
mount -t proc proc "$system/proc"
cp "${debs[0]}" "$system/tmp/"
in_system() { chroot "$system" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
  DEBIAN_FRONTEND=noninteractive "$@"; }
in_system apt-get update -qq
in_system apt-get install -y -qq "/tmp/$(basename "${debs[0]}")" >"$scratch/install.log" 2>&1 ||
  { tail -20 "$scratch/install.log"; exit 1; }
echo "installed: $(in_system dpkg-query -W -f='${Package} ${Version}' vantrel)"

for program in vantrel-demo vantrel-interactive vantrel-monitor vantrel-snapshot \
               vantrel-formconv vantrel-propdoc; do
  in_system "$program" --help | head -1
done
for page in vantrel-demo vantrel-interactive vantrel-monitor vantrel-snapshot vantrel-formconv \
            vantrel-propdoc; do
  [ -f "$system/usr/share/man/man1/$page.1.gz" ] || { echo "no manual page for $page" >&2; exit 1; }
done
in_system vantrel-demo --headless | head -2
in_system vantrel-snapshot /tmp/demo.png 100 2
in_system vantrel-monitor --snapshot /tmp/monitor.png --samples 3
for picture in demo monitor; do
  signature=$(od -An -tx1 -N8 "$system/tmp/$picture.png" | tr -d ' ')
  [ "$signature" = 89504e470d0a1a0a ] || { echo "$picture.png is no PNG file" >&2; exit 1; }
  cp "$system/tmp/$picture.png" "$packages/$picture-on-debian-12.png"
done
echo "snapshots: $packages/demo-on-debian-12.png, $packages/monitor-on-debian-12.png"
# The installed program draws what the build's draws, pixel for pixel: same fonts, same sizes.
"$build_dir/tools/vantrel-snapshot" "$scratch/demo-here.png" 100 2
cmp -s "$scratch/demo-here.png" "$packages/demo-on-debian-12.png" ||
  { echo "the installed demonstration draws another picture than the build's" >&2; exit 1; }

in_system apt-get remove -y -qq vantrel >"$scratch/remove.log" 2>&1 || { cat "$scratch/remove.log"; exit 1; }
if [ -e "$system/usr/bin/vantrel-demo" ] || in_system dpkg-query -W -f='${Status}' vantrel 2>/dev/null |
  grep -q "install ok installed"; then
  echo "the package is still installed after its removal" >&2
  exit 1
fi
echo "removed again: the programs are gone"
