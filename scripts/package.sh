#!/usr/bin/env bash
# Builds the Debian package at the top of the checkout (velmora_VERSION_ARCH.deb),
# to be installed with: sudo apt-get install ./velmora_*.deb
# Builds in build-package/ (Release, no tests); the .deb at the top is replaced
# only by a complete new one.
set -euo pipefail
cd "$(dirname "$0")/.."
top=$(pwd)
if [ ! -w "$top" ]; then
  echo "package.sh: cannot write into $top; nothing was built" >&2
  exit 2
fi
bash scripts/setup.sh package
log=build-package/package.log
mkdir -p build-package
if ! { cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF &&
       cmake --build build-package -j "$(nproc)" &&
       rm -f build-package/velmora_*.deb &&
       (cd build-package && cpack -G DEB); } >"$log" 2>&1; then
  tail -n 20 "$log" >&2
  echo "package.sh: building the package failed (full log: $log); no package was written" >&2
  exit 1
fi
built=(build-package/velmora_*.deb)
name=$(basename "${built[0]}")
note=""
[ -e "$name" ] && note=" (replacing the earlier one)"
cp "${built[0]}" ".$name.partial"
mv -f ".$name.partial" "$name"
for old in velmora_*.deb; do
  if [ "$old" != "$name" ]; then rm -f "$old"; note="$note (removed the older $old)"; fi
done
echo "package.sh: built ./$name$note; install it with: sudo apt-get install ./$name"
