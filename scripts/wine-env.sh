# Sourced by the scripts that run Windows executables: a Wine prefix of the
# build tree's own (never ~/.wine), a private Xvfb screen, and one
# wineserver kept alive across the many short runs.
#   wine_up DIR      prefix in DIR/wineprefix, screen, server; exports the environment
#   wine_prefix DIR  the same without the screen, for the caller's own DISPLAY
#   Both fail, saying why on standard error, when the screen or the prefix
#   cannot be set up.
#   wine_run LOG EXE [ARGS...]   runs EXE with stdin from /dev/null, output to LOG
#   wine_down        stops the server and the screen
#   wine_install_simulators BUILD   puts BUILD's simulated vendor libraries in the prefix

# The private screen, and Wine's virtual desktop that fills it.
wine_desktop_size=1280x1024
# Windows' default system DPI, which the tests expect unless they set another.
wine_default_dpi=96

wine_up() {
    local dir=$1
    mkdir -p "$dir"
    wine_start_screen "$dir" && wine_prefix "$dir"
}

wine_prefix() {
    local dir=$1
    mkdir -p "$dir"
    export WINEPREFIX=$dir/wineprefix WINEARCH=win64 WINEDEBUG=-all
    # Wine's own loaders live here on Debian; they are not on PATH.
    export PATH=$PATH:/usr/lib/wine
    wine_limit_emulated_address_space
    if [ ! -f "$WINEPREFIX/.oskal-ready" ]; then
        wine_create_prefix "$dir" || return
    fi
    # Its own marker, so that prefixes made before it get it too.
    if [ ! -f "$WINEPREFIX/.oskal-fonts" ]; then
        wine_replace_fonts "$dir" || return
    fi
    # A server of the prefix's that already runs makes it exit with 2: that
    # one stays up as well.
    wineserver -p || [ $? -eq 2 ]
}

wine_start_screen() {
    local dir=$1 n
    if [ -f "$dir/xvfb.display" ] && kill -0 "$(cat "$dir/xvfb.pid" 2>/dev/null)" 2>/dev/null; then
        export DISPLAY=$(cat "$dir/xvfb.display")
        return
    fi
    for n in $(seq 90 150); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
        Xvfb ":$n" -screen 0 "${wine_desktop_size}x24" -nolisten tcp -dpi "$wine_default_dpi" >"$dir/xvfb.log" 2>&1 &
        echo $! >"$dir/xvfb.pid"
        for _ in $(seq 50); do
            [ -e "/tmp/.X11-unix/X$n" ] && break
            sleep 0.1
        done
        if [ -e "/tmp/.X11-unix/X$n" ]; then
            echo ":$n" >"$dir/xvfb.display"
            export DISPLAY=":$n"
            return
        fi
        # A server that never opened its socket would hold the number, or
        # come up later unwatched, beside the one tried next.
        kill "$(cat "$dir/xvfb.pid")" 2>/dev/null
        rm -f "$dir/xvfb.pid"
    done
    echo "wine-env: no Xvfb screen could be started (last log: $dir/xvfb.log)" >&2
    return 1
}

wine_create_prefix() {
    local dir=$1
    echo "wine-env: creating Wine prefix $WINEPREFIX" >&2
    rm -rf "$WINEPREFIX"
    # No Mono or Gecko: nothing here needs them, and their installers would try the network.
    # A prefix that did not boot is never marked ready: the next run makes it again.
    if ! WINEDLLOVERRIDES="mscoree,mshtml=" wine64 wineboot -i </dev/null >"$dir/wineboot.log" 2>&1; then
        echo "wine-env: wineboot could not create the Wine prefix $WINEPREFIX (log: $dir/wineboot.log)" >&2
        return 1
    fi
    # A virtual desktop stands in for the window manager there is none of;
    # without one Wine stalls for seconds whenever a modal window closes.
    wine64 reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f </dev/null >>"$dir/wineboot.log" 2>&1
    wine64 reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d "$wine_desktop_size" /f </dev/null >>"$dir/wineboot.log" 2>&1
    # The program is made for Windows 10; Wine would otherwise report Windows 7.
    wine64 winecfg -v win10 </dev/null >>"$dir/wineboot.log" 2>&1
    # A crashing test should end, not wait in winedbg until the runner's timeout.
    wine64 reg delete 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /f </dev/null >>"$dir/wineboot.log" 2>&1
    wine64 reg delete 'HKLM\Software\Wow6432Node\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /f </dev/null >>"$dir/wineboot.log" 2>&1
    wineserver -w
    touch "$WINEPREFIX/.oskal-ready"
}

# Wine has neither Consolas, the data view's font, nor Segoe UI, and would
# fall back to whatever it finds, not always a monospaced face, breaking the
# data view's columns. Free faces of the same kind stand in for them, so that
# the screen shows what Windows shows.
wine_replace_fonts() {
    local dir=$1 key='HKCU\Software\Wine\Fonts\Replacements'
    wine64 reg add "$key" /v Consolas /d 'DejaVu Sans Mono' /f </dev/null >>"$dir/wineboot.log" 2>&1 &&
        wine64 reg add "$key" /v 'Segoe UI' /d 'DejaVu Sans' /f </dev/null >>"$dir/wineboot.log" 2>&1 ||
        { echo "wine-env: the font replacements could not be set in $WINEPREFIX (log: $dir/wineboot.log)" >&2; return 1; }
    touch "$WINEPREFIX/.oskal-fonts"
}

# True when this machine can run 32-bit processes, which 32-bit Wine needs;
# some kernels are built or booted without ia32 emulation.
wine_has_32bit() {
    /usr/lib/wine/wine --version >/dev/null 2>&1
}

# True when those 32-bit processes run under qemu's user-mode emulator.
wine_32bit_emulated() {
    [ "$(head -n 1 /proc/sys/fs/binfmt_misc/qemu-i386 2>/dev/null)" = enabled ]
}

# qemu 7's user-mode emulator looks for room for every mmap that names no
# address page by page through the whole 4 GiB of a 32-bit process, and
# 32-bit Wine makes many: each 32-bit process spent about a minute starting,
# nearly all of it in that search (perf: mmap_find_vma, page_get_flags).
# The 3 GiB that a 32-bit Linux kernel gives a process halve that. Less is
# not enough: with 2.5 GiB the main window's suite waited for good, at the
# same test each time. Programs outside the emulator never read the variable.
wine_limit_emulated_address_space() {
    if wine_32bit_emulated; then
        export QEMU_RESERVED_VA=0xc0000000
    fi
}

# The simulated ADL and NVAPI of a build tree go where the real ones live:
# system32 for x86_64 DLLs, syswow64 for i686 ones, and the prefix's load
# order names them native, so that Wine never prefers a built-in of the same
# name. The order is kept in the registry rather than in WINEDLLOVERRIDES,
# which would outrank the per-program orders the tests set to hide them.
wine_install_simulators() {
    local build=$1 dll dir name
    for dll in "$build"/simulators/*.dll; do
        [ -f "$dll" ] || continue
        case "$(file -b "$dll")" in
            *x86-64*) dir=system32 ;;
            *) dir=syswow64 ;;
        esac
        cp "$dll" "$WINEPREFIX/drive_c/windows/$dir/"
    done
    for name in atiadlxx atiadlxy nvapi nvapi64; do
        wine64 reg add 'HKCU\Software\Wine\DllOverrides' /v "$name" /d native /f </dev/null >/dev/null 2>&1
    done
}

# The system DPI of the programs started from now on.
wine_set_dpi() {
    wine64 reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f </dev/null >/dev/null 2>&1
    wine64 reg add 'HKCU\Software\Wine\Fonts' /v LogPixels /t REG_DWORD /d "$1" /f </dev/null >/dev/null 2>&1
}

wine_run() {
    local log=$1 loader=wine
    shift
    case "$(file -b "$1")" in
        *x86-64*) loader=wine64 ;;
    esac
    "$loader" "$@" </dev/null >"$log" 2>&1
}

wine_down() {
    local dir=$1
    # Without WINEPREFIX, this would stop the server of ~/.wine instead.
    if [ -n "${WINEPREFIX:-}" ]; then
        wineserver -k 2>/dev/null || true
    fi
    if [ -f "$dir/xvfb.pid" ]; then
        kill "$(cat "$dir/xvfb.pid")" 2>/dev/null || true
        rm -f "$dir/xvfb.pid" "$dir/xvfb.display"
    fi
}
