#!/usr/bin/env bash
# Builds everything and says where the executables are; the program's
# window is not there yet to be started.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_root=${OSKAL_BUILD_DIR:-$repo/build}

OSKAL_BUILD_DIR=$build_root bash "$repo/scripts/build.sh"
echo "Executables:"
find "$build_root/native" "$build_root/fuzz" "$build_root/win64" "$build_root/win32" -type f \( -name '*.exe' -o -name '*.dll' -o -perm -u+x \) \
    -not -path '*/CMakeFiles/*' -not -path '*/googletest/*' -not -name '*.so' | sort
