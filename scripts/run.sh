#!/usr/bin/env bash
# Builds the program and starts it under Wine, in a prefix of its own with
# the simulated AMD and NVIDIA libraries and their demonstration monitors.
# With DISPLAY set the window opens there and the script returns when the
# program ends. Without, the program runs on a private screen: the script
# waits for its window, saves a screenshot, prints the screenshot's path and
# closes the program as a user would. Exits with the program's exit code.
# Not -e: the Wine helpers let commands fail that may (a registry value that
# is not there, a server that already runs).
set -uo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_root=${OSKAL_BUILD_DIR:-$repo/build}
# Starting takes seconds under Wine, over a minute where 32-bit processes
# are emulated.
window_timeout=600
wait_step=20

usage() {
    echo "usage: scripts/run.sh [--arch x86] [--scenario FILE]" >&2
    echo "  --arch x86       the i686 build instead of the x86_64 one" >&2
    echo "  --scenario FILE  simulated monitors of your own (format: simulators/README.md)" >&2
    exit 2
}

kind=win64
scenario=
while [ $# -gt 0 ]; do
    case "$1" in
        --arch)
            case "${2:-}" in
                x86) kind=win32 ;;
                x86_64) kind=win64 ;;
                *) usage ;;
            esac
            shift 2
            ;;
        --scenario)
            [ -f "${2:-}" ] || usage
            scenario=$(realpath "$2")
            shift 2
            ;;
        *) usage ;;
    esac
done

OSKAL_BUILD_DIR=$build_root bash "$repo/scripts/build.sh" "$kind" || exit 1
program=$build_root/$kind/oskal.exe
tool=$build_root/$kind/tests/blackbox/oskal_window_tool.exe
dir=$build_root/run-wine

# shellcheck source=wine-env.sh
source "$repo/scripts/wine-env.sh"
if [ -n "$scenario" ]; then
    # Wine's drive Z: is the Unix root.
    export OSKAL_SIM_SCENARIO="Z:$scenario"
else
    unset OSKAL_SIM_SCENARIO
fi
unset OSKAL_SIM_LOG

# Sets the prefix up with wine_up or wine_prefix; from then on, whatever
# ends the script takes the prefix's server (and a program still running
# there) and the private screen down with it.
prepare_prefix() {
    "$1" "$dir" || exit 1
    trap 'wine_down "$dir"' EXIT
    wine_install_simulators "$build_root/$kind"
}

# A desktop of Wine's own stands in for the window manager a private screen
# lacks; on the user's display the window is an ordinary one.
use_virtual_desktop() {
    if [ "$1" = yes ]; then
        wine64 reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f </dev/null >/dev/null 2>&1
    else
        wine64 reg delete 'HKCU\Software\Wine\Explorer' /v Desktop /f </dev/null >/dev/null 2>&1
    fi
}

run_on_user_display() {
    prepare_prefix wine_prefix
    use_virtual_desktop no
    # The adapter log goes to the working folder.
    (cd "$dir" && wine_run "$dir/program.log" "$program")
}

# Waits in steps, so that a program that ended without a window is noticed.
wait_for_window() {
    local pid=$1 waited=0 state
    while [ "$waited" -lt "$window_timeout" ] && kill -0 "$pid" 2>/dev/null; do
        wine_run "$dir/tool.log" "$tool" wait "$wait_step"
        state=$?
        [ "$state" -eq 1 ] || return "$state"
        waited=$((waited + wait_step))
    done
    return 1
}

run_on_private_screen() {
    local pid state shot=$dir/screenshot.png
    prepare_prefix wine_up
    use_virtual_desktop yes
    (cd "$dir" && wine_run "$dir/program.log" "$program") &
    pid=$!
    wait_for_window "$pid"
    state=$?
    # Time to paint.
    sleep 2
    import -display "$DISPLAY" -window root "$shot"
    echo "$shot"
    if [ "$state" -eq 3 ]; then
        echo "run: the program reported $(cat "$dir/tool.log")" >&2
    elif [ "$state" -ne 0 ]; then
        if kill -0 "$pid" 2>/dev/null; then
            echo "run: no window of the program within ${window_timeout}s (log: $dir/program.log)" >&2
            return 1
        fi
        echo "run: the program ended without a window (log: $dir/program.log)" >&2
        wait "$pid"
        return
    fi
    wine_run "$dir/tool.log" "$tool" close
    wait "$pid"
}

if [ -n "${DISPLAY:-}" ]; then
    run_on_user_display
else
    run_on_private_screen
fi
