#!/usr/bin/env bash
# Installs every tool the builds and tests need on a Debian 12 machine.
# Idempotent and quiet when everything is already there; needs root.
set -euo pipefail

packages=(
    cmake g++ make ninja-build googletest libgtest-dev
    clang clang-format libclang-rt-14-dev
    g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
    wine wine64 wine32:i386 libwine:i386
    xvfb xauth imagemagick python3 file
    fonts-dejavu-core
    edid-decode xcvt
    umockdev libumockdev-dev gir1.2-umockdev-1.0 linux-libc-dev pkg-config
    lintian dpkg-dev
)

need_root() {
    if [ "$(id -u)" -ne 0 ]; then
        echo "setup: $1; run as root" >&2
        exit 1
    fi
}

is_installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

install_packages() {
    local missing=() p
    for p in "$@"; do
        is_installed "$p" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return
    need_root "missing packages (${missing[*]})"
    echo "setup: installing ${missing[*]}" >&2
    if ! dpkg --print-foreign-architectures | grep -qx i386; then
        dpkg --add-architecture i386
    fi
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq >/dev/null
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# 32-bit Wine runs as a 32-bit Linux process. Some kernels are booted without
# ia32 emulation; there qemu's user-mode emulator runs those processes, slowly
# and now and then not at all, through a binfmt_misc entry (kernel state,
# gone at reboot).
enable_32bit_processes() {
    /usr/lib/wine/wine --version >/dev/null 2>&1 && return
    install_packages qemu-user
    need_root "this kernel runs no 32-bit processes and needs a binfmt_misc entry for qemu-i386"
    local binfmt=/proc/sys/fs/binfmt_misc
    [ -e "$binfmt/register" ] || mount -t binfmt_misc binfmt_misc "$binfmt"
    if [ ! -e "$binfmt/qemu-i386" ]; then
        printf '%s' ':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-i386:F' >"$binfmt/register"
    fi
    /usr/lib/wine/wine --version >/dev/null 2>&1 || echo "setup: 32-bit processes still cannot run; the 32-bit Windows tests will be skipped" >&2
}

install_packages "${packages[@]}"
enable_32bit_processes
