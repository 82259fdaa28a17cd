#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a given time.
#   scripts/fuzz.sh [-j N] [-s] [SECONDS] [TARGET...]
# SECONDS per target (default 60); TARGET names (default all, see fuzz/);
# -j N runs N targets at once (default 1). Each target starts from its seed
# corpus fuzz/corpus/TARGET and keeps what it finds in build-fuzz/corpus/TARGET;
# with -s (a smoke run) it starts from the seeds alone and keeps nothing. A
# failing input is written to build-fuzz/artifacts/TARGET/. Prints the number
# of runs of each target; exits non-zero when any target failed.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=1
smoke=0
while [ $# -gt 0 ]; do
  case $1 in
    -j) jobs=$2; shift 2 ;;
    -s) smoke=1; shift ;;
    *) break ;;
  esac
done
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_mattext fuzz_matfile fuzz_session fuzz_commands)

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DVELMORA_GUI=OFF -DVELMORA_FUZZ=ON -DVELMORA_WERROR=ON >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target "${targets[@]}"

run() {
  local t=$1
  local corpus=build-fuzz/corpus/$t artifacts=build-fuzz/artifacts/$t
  if [ $smoke -eq 1 ]; then
    corpus=build-fuzz/smoke/$t
    rm -rf "$corpus"
  fi
  mkdir -p "$corpus" "$artifacts"
  local dict=()
  [ ! -f "fuzz/${t#fuzz_}.dict" ] || dict=(-dict="fuzz/${t#fuzz_}.dict")
  if ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
     "build-fuzz/fuzz/$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix="$artifacts/" "${dict[@]}" "$corpus" "fuzz/corpus/$t" >"build-fuzz/$t.log" 2>&1; then
    echo "$t: $(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "build-fuzz/$t.log" | tail -1), no failure"
    [ $smoke -eq 0 ] || rm -rf "$corpus"
  else
    echo "$t: FAILED (see build-fuzz/$t.log and $artifacts/)"
    tail -n 30 "build-fuzz/$t.log"
    return 1
  fi
}

status=0
pids=()
for t in "${targets[@]}"; do
  run "$t" &
  pids+=($!)
  if [ ${#pids[@]} -ge "$jobs" ]; then
    wait "${pids[0]}" || status=1
    pids=("${pids[@]:1}")
  fi
done
for p in "${pids[@]}"; do wait "$p" || status=1; done
exit $status
