#!/usr/bin/env bash
# Configures and builds one or more of the project's builds:
#   native  g++ with AddressSanitizer, UndefinedBehaviorSanitizer and _GLIBCXX_ASSERTIONS, for the tests
#   fuzz    clang with libFuzzer, the data library's fuzz targets only
#   win64   Windows x86_64 through mingw-w64
#   win32   Windows i686 through mingw-w64
# Usage: scripts/build.sh [kind...]   (default: all four)
# Build trees go under $OSKAL_BUILD_DIR (default: build/ in the repo).
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_root=${OSKAL_BUILD_DIR:-$repo/build}
jobs=${OSKAL_JOBS:-$(nproc)}

# Sets `args` to the configure arguments of a build kind.
configure_args() {
    case "$1" in
        native) args=(-DOSKAL_SANITIZE=ON) ;;
        fuzz) args=(-DOSKAL_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++) ;;
        win64) args=("-DCMAKE_TOOLCHAIN_FILE=$repo/cmake/toolchain-mingw-x86_64.cmake") ;;
        win32) args=("-DCMAKE_TOOLCHAIN_FILE=$repo/cmake/toolchain-mingw-i686.cmake") ;;
        *)
            echo "build.sh: unknown build '$1'" >&2
            return 1
            ;;
    esac
}

# Configures every time: that is quick when nothing changed, and a configure
# that failed is simply tried again once its cause is fixed.
configure_one() {
    local kind=$1 dir=$build_root/$1
    local -a args
    configure_args "$kind"
    # The tests explicitly: a tree scripts/package.sh made holds only the programs.
    cmake -S "$repo" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOSKAL_TESTS=ON "${args[@]}" >"$dir.configure.log" 2>&1 ||
        { cat "$dir.configure.log" >&2; echo "build: $kind: configure failed (log: $dir.configure.log)" >&2; return 1; }
}

build_one() {
    local kind=$1 dir=$build_root/$1
    configure_one "$kind"
    echo "build: $kind" >&2
    cmake --build "$dir" -j "$jobs" >"$dir.build.log" 2>&1 ||
        { tail -n 60 "$dir.build.log" >&2; echo "build: $kind failed (log: $dir.build.log)" >&2; return 1; }
}

main() {
    bash "$repo/scripts/setup.sh"
    mkdir -p "$build_root"
    local kinds=("$@")
    [ ${#kinds[@]} -gt 0 ] || kinds=(native fuzz win64 win32)
    for kind in "${kinds[@]}"; do
        build_one "$kind"
    done
}

main "$@"
