#!/usr/bin/env bash
# Measures the program against a bare Win32 window built in the same tree:
# the time from process start to the first paint of the main window and the
# peak working set (median and spread of several runs, one wineserver kept
# alive across them), and the DDC cost of Read EDID and of a one-byte Write
# EDID through the program next to the floor of the core's write benchmark.
# Runs under Wine on a private Xvfb screen with the simulators' built-in
# monitors; prints tables and exits 0. Not a test: CI does not run it.
# Usage: scripts/bench.sh [--arch x86] [--runs N]
set -uo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_root=${OSKAL_BUILD_DIR:-$repo/build}
kind=win64
runs=7

usage() {
    echo "usage: scripts/bench.sh [--arch x86] [--runs N]" >&2
    exit 2
}

while [ $# -gt 0 ]; do
    case "$1" in
        --arch)
            [ "${2:-}" = x86 ] || usage
            kind=win32
            shift 2
            ;;
        --runs)
            [[ "${2:-}" =~ ^[1-9][0-9]*$ ]] || usage
            runs=$2
            shift 2
            ;;
        *) usage ;;
    esac
done

build=$build_root/$kind
wine_dir=$build_root/bench-wine
work=$(mktemp -d) || exit 1

echo "bench: building $kind in $build" >&2
OSKAL_BUILD_DIR=$build_root bash "$repo/scripts/build.sh" "$kind" || exit 1

# shellcheck source=wine-env.sh
source "$repo/scripts/wine-env.sh"
cleanup() {
    wine_down "$wine_dir"
    rm -rf "$work"
}
trap cleanup EXIT
wine_up "$wine_dir" || exit 1
wine_install_simulators "$build"

windows_path() {
    echo "Z:${1//\//\\}"
}

cd "$work" || exit 1
echo "Oskal benchmark, $(date -u '+%Y-%m-%d %H:%M UTC'), $kind build, $runs runs each, $(nproc) cores"
echo
# The built-in monitors; each start writes its adapter log here.
unset OSKAL_SIM_SCENARIO OSKAL_SIM_LOG
wine "$build/tests/bench/startup_bench.exe" start "$(windows_path "$build/oskal.exe")" \
    "$(windows_path "$build/tests/bench/bare_window.exe")" "$runs" 2>&1
echo

# Two monitors whose blocks differ in byte 77 only: the one on line 1 is
# read, then written into the one on line 0.
pattern=$(for i in $(seq 0 255); do printf '%02X' "$i"; done)
changed=${pattern:0:154}EE${pattern:156}
cat >"$work/bench.scenario" <<EOF
adl
  adapter 0 BENCH
    display 0
      eeprom 0xA0 $pattern
    display 1
      eeprom 0xA0 $changed
EOF
export OSKAL_SIM_SCENARIO OSKAL_SIM_LOG
OSKAL_SIM_SCENARIO=$(windows_path "$work/bench.scenario")
OSKAL_SIM_LOG=$(windows_path "$work/bench.log")
wine "$build/tests/bench/startup_bench.exe" ddc "$(windows_path "$build/oskal.exe")" "$OSKAL_SIM_LOG" 2>&1
echo
echo "The floor, from the core's write benchmark (packets and waits of the procedure alone):"
wine "$build/tests/bench/ddc_write_bench.exe" 2>&1 | sed -n '1,2p;/one changed byte/p'
exit 0
