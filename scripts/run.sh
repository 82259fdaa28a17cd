#!/usr/bin/env bash
# Installs what is missing, builds Velmora and starts the desktop application.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc)"
exec ./build/app/velmora "$@"
