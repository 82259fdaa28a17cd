#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: first the
# non-GUI suites under AddressSanitizer and UndefinedBehaviorSanitizer, then the
# whole suite (GUI tests on Qt's offscreen platform), then a short run of every
# fuzz target where clang is installed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh test
jobs=$(nproc)

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMORA_GUI=OFF -DVELMORA_SANITIZE=ON -DBUILD_TESTING=ON \
  -DVELMORA_WERROR=ON >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON -DVELMORA_WERROR=ON >/dev/null
cmake --build build -j "$jobs"
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j "$jobs"

# A few seconds of every fuzz target, where clang and its libFuzzer runtime are
# installed (scripts/fuzz.sh runs them longer).
if command -v clang++ >/dev/null 2>&1 &&
   printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' |
     clang++ -x c++ -fsanitize=fuzzer - -o /dev/null >/dev/null 2>&1; then
  bash scripts/fuzz.sh -s 4
else
  echo "clang with libFuzzer is not installed: fuzz smoke run skipped"
fi
