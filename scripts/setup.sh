#!/usr/bin/env bash
# Installs the Debian packages that Velmora needs; quick when everything is already there.
#   setup.sh run       building and running the desktop application and velmora-cli
#   setup.sh test      that, plus the tests (GoogleTest, sanitizers, validators) and benchmarks
#   setup.sh bench     that of test, plus NumPy and threadpoolctl for bench/compare_numpy.py
#   setup.sh package   that of run, plus the tools that build and check the .debs
#   setup.sh           all of these
set -euo pipefail
run=(g++ cmake make ninja-build pkg-config qt6-base-dev libgl1-mesa-dev libqt6svg6
     nlohmann-json3-dev libcli11-dev liblapacke-dev libopenblas-dev
     fonts-noto-cjk qt6-translations-l10n libxcb1-dev qt6-l10n-tools qt6-tools-dev)
test=(libgtest-dev libgmock-dev libbenchmark-dev libexpat1-dev xvfb xauth acl attr openbox
      desktop-file-utils appstream man-db python3)
bench=(python3-numpy python3-threadpoolctl)
# dpkg-buildpackage with debhelper (no fakeroot: the build needs no root), the
# packages that the tests of the package build need, and lintian for checking.
package=(dpkg-dev debhelper libgtest-dev libexpat1-dev man-db lintian)
case "${1:-all}" in
  run) packages=("${run[@]}") ;;
  test) packages=("${run[@]}" "${test[@]}") ;;
  bench) packages=("${run[@]}" "${test[@]}" "${bench[@]}") ;;
  package) packages=("${run[@]}" "${package[@]}") ;;
  all) packages=("${run[@]}" "${test[@]}" "${bench[@]}" "${package[@]}") ;;
  *) echo "usage: setup.sh [run|test|bench|package]" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
