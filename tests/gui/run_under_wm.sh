#!/usr/bin/env bash
# Runs a program on a virtual X screen of its own under the openbox window
# manager, so that window placement, frames and stacking are as on a desktop:
#   run_under_wm.sh WIDTHxHEIGHTxDEPTH SCALE PROGRAM [ARGUMENTS...]
# SCALE is QT_SCALE_FACTOR. Exits 77 (a skipped test for CTest) when Xvfb or
# openbox is not installed (scripts/setup.sh test installs both).
set -u
screen=$1 scale=$2
shift 2
for tool in Xvfb openbox; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skipped: $tool is not installed (bash scripts/setup.sh test installs it)"
    exit 77
  fi
done
work=$(mktemp -d)
wm="" xvfb=""
cleanup() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# Xvfb picks a free display and writes its number when it is ready.
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
if ! [ -s "$work/display" ]; then
  echo "Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
display=:$(head -n1 "$work/display")
# openbox with its own (empty) configuration and cache folders.
DISPLAY=$display XDG_CONFIG_HOME=$work XDG_CACHE_HOME=$work openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm=$!
sleep 1
DISPLAY=$display QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale XDG_CONFIG_HOME=$work "$@"
