#!/usr/bin/env bash
# Builds the Windows program for both architectures and says where the
# executables are.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_root=${OSKAL_BUILD_DIR:-$repo/build}

OSKAL_BUILD_DIR=$build_root bash "$repo/scripts/build.sh" win64 win32
echo "Windows executables:"
find "$build_root/win64" "$build_root/win32" -name '*.exe' -not -path '*/googletest/*' -newer "$build_root/win64/CMakeCache.txt" | sort
