#!/usr/bin/env bash
# Measures oskal-cli find on a made-up collection of N entries (default
# 100,000), generated into a temporary folder and removed afterwards: in
# the collection's layout, where only the product's own folders are read,
# and as a loose tree, which is read whole, each file once. Next to the
# loose figure stands the floor: cat reading every file of the tree once.
# Each figure is the median of several runs on a warm file cache, as the
# files stay cached between runs. Uses a release build of oskal-cli without
# sanitizers or tests. Not a test: CI does not run it.
# Usage: scripts/bench-find.sh [--entries N] [--runs N]
set -uo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_root=${OSKAL_BUILD_DIR:-$repo/build}
jobs=${OSKAL_JOBS:-$(nproc)}
entries=100000
runs=5

usage() {
    echo "usage: scripts/bench-find.sh [--entries N] [--runs N]" >&2
    exit 2
}

while [ $# -gt 0 ]; do
    case "$1" in
        --entries | --runs)
            [[ "${2:-}" =~ ^[1-9][0-9]*$ ]] || usage
            if [ "$1" = --entries ]; then entries=$2; else runs=$2; fi
            shift 2
            ;;
        *) usage ;;
    esac
done

dir=$build_root/bench-native
echo "bench-find: building oskal-cli in $dir" >&2
cmake -S "$repo" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DOSKAL_TESTS=OFF >"$dir.configure.log" 2>&1 &&
    cmake --build "$dir" -j "$jobs" --target oskal-cli >"$dir.build.log" 2>&1 ||
    { echo "bench-find: build failed (logs: $dir.*.log)" >&2; exit 1; }
cli=$dir/oskal-cli

work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
for kind in layout loose; do
    echo "bench-find: writing $entries entries, $kind" >&2
    python3 "$repo/tests/bench/make-find-tree.py" "$kind" "$work/$kind" "$entries" || exit 1
done

# Median wall time in ms of runs of a command, after one run that warms the
# file cache; the command's output is dropped.
median_ms() {
    local times=() start end i
    "$@" >/dev/null 2>&1
    for ((i = 0; i < runs; i++)); do
        start=$(date +%s%N)
        "$@" >/dev/null 2>&1
        end=$(date +%s%N)
        times+=($(((end - start) / 1000000)))
    done
    printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p"
}

read_all() {
    find "$1" -type f -exec cat {} + >/dev/null
}

echo "oskal-cli find, $(date -u '+%Y-%m-%d %H:%M UTC'), $entries entries, median of $runs runs, $(nproc) cores"
echo
echo "| tree | find ms | reading every file once (cat) ms | groups found |"
echo "|---|---|---|---|"
for kind in layout loose; do
    groups=$("$cli" find --product-id OSK1234 --in "$work/$kind" | head -n 1)
    found=$(median_ms "$cli" find --product-id OSK1234 --in "$work/$kind")
    floor=$(median_ms read_all "$work/$kind")
    echo "| $kind | $found | $floor | ${groups#*: } |"
done
