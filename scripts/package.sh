#!/usr/bin/env bash
# Builds the Debian packages velmora-cli (the command-line tool, without Qt)
# and velmora (the desktop application) with dpkg-buildpackage from debian/,
# and puts them into build-package/ with their .buildinfo and .changes:
#   bash scripts/package.sh
#   sudo apt-get install ./build-package/velmora-cli_*.deb ./build-package/velmora_*.deb
# SOURCE_DATE_EPOCH is the time of the last commit, so two builds of the same
# commit give the same bytes. DEB_BUILD_OPTIONS is passed on (nocheck skips
# the tests); no debug symbol packages are made. Runs as any user: the build
# needs neither root nor fakeroot, nor the network.
set -euo pipefail
cd "$(dirname "$0")/.."
top=$(pwd)
parent=$(dirname "$top")
out=$top/build-package
say() { echo "package.sh: $*" >&2; }

bash scripts/setup.sh package
version=$(dpkg-parsechangelog -S Version)
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
changes=velmora_${version}_${arch}.changes
products=("velmora_${version}_${arch}.deb" "velmora-cli_${version}_${arch}.deb"
          "velmora_${version}_${arch}.buildinfo" "$changes")

# dpkg-buildpackage writes into the folder above the checkout: it must be
# writable and must not hold files of these names that this script did not make.
for dir in "$top" "$parent"; do
  if [ ! -w "$dir" ]; then
    say "cannot write into $dir (dpkg-buildpackage builds in the checkout and writes the packages above it); nothing was built"
    exit 2
  fi
done
for f in "${products[@]}"; do
  if [ -e "$parent/$f" ]; then
    say "$parent/$f is in the way (dpkg-buildpackage would overwrite it); move it away first; nothing was built"
    exit 2
  fi
done

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  if SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null) && [ -n "$SOURCE_DATE_EPOCH" ]; then
    export SOURCE_DATE_EPOCH
  else
    unset SOURCE_DATE_EPOCH  # dpkg-buildpackage takes the date of debian/changelog
    say "not a git checkout: the packages carry the date of debian/changelog"
  fi
fi
export DEB_BUILD_OPTIONS="noautodbgsym ${DEB_BUILD_OPTIONS:-}"

mkdir -p "$out"
log=$out/package.log
start=$(date +%s)
if ! dpkg-buildpackage -b -us -uc -J"$(nproc)" --post-clean >"$log" 2>&1; then
  tail -n 25 "$log" >&2
  for f in "${products[@]}"; do rm -f "$parent/$f"; done
  say "building the packages failed (full log: $log); no package was written"
  exit 1
fi
rm -f "$out"/*.deb "$out"/*.buildinfo "$out"/*.changes
for f in "${products[@]}"; do mv -f "$parent/$f" "$out/"; done
say "built in $(( $(date +%s) - start )) s:"
for f in "${products[@]}"; do echo "  build-package/$f"; done
echo "install with: sudo apt-get install ./build-package/velmora-cli_${version}_${arch}.deb ./build-package/velmora_${version}_${arch}.deb"
