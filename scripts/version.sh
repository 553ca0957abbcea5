# shellcheck shell=bash
# The release's one version, as the top-level project() names it; sourced by
# the package scripts. Prints nothing when the line is not found.
project_version() {
    sed -n 's/^project(Oskal VERSION \([0-9][0-9.]*\) .*/\1/p' "$1/CMakeLists.txt"
}
