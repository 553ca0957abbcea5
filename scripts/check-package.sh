#!/usr/bin/env bash
# Checks what scripts/package.sh put into dist/; the test command runs one
# check at a time, each counted as one test:
#   files         each archive holds exactly its files
#   binaries      each executable imports only system DLLs and carries the version
#   lintian       lintian finds no error in the Debian package
#   deb           the package unpacks and its oskal-cli prints the version
#   test-variables  the packaged oskal-cli ignores the test builds' variables
#                 that move the override's system files
#   reproducible  package.sh in a clone of the commit in another folder, with
#                 trees of its own, gives the same SHA256SUMS
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
dist=$repo/dist
# shellcheck source=version.sh
source "$repo/scripts/version.sh"
version=$(project_version "$repo")
deb=oskal-cli_${version}_$(dpkg --print-architecture).deb
# DLLs every Windows installation carries; a mingw runtime DLL or a vendor
# library among the imports would make the zip useless on its own.
system_dlls='^(kernel32|user32|gdi32|advapi32|shell32|ole32|oleaut32|comctl32|comdlg32|uxtheme|dwmapi|shlwapi|version|msvcrt|ucrtbase|api-ms-win-[a-z0-9-]+)\.dll$'

zip_names() {
    python3 -c 'import sys, zipfile; print("\n".join(zipfile.ZipFile(sys.argv[1]).namelist()))' "$1"
}

# The files of the Debian package, without the folders.
deb_names() {
    dpkg-deb -c "$1" | awk '$1 !~ /^d/ { print $6 }'
}

expect_names() {
    local archive=$1 actual=$2 expected=$3
    if [ "$actual" != "$expected" ]; then
        echo "package: $archive holds"
        echo "$actual"
        echo "instead of"
        echo "$expected"
        return 1
    fi
}

check_files() {
    local arch
    for arch in x86_64 i686; do
        expect_names "oskal-$version-windows-$arch.zip" "$(zip_names "$dist/oskal-$version-windows-$arch.zip")" \
            "$(printf '%s\n' LICENSE.txt README.txt oskal-cli.exe oskal.exe)"
    done
    expect_names "oskal-$version-debug.zip" "$(zip_names "$dist/oskal-$version-debug.zip")" \
        "$(printf '%s\n' i686/oskal-cli.exe.debug i686/oskal.exe.debug x86_64/oskal-cli.exe.debug x86_64/oskal.exe.debug)"
    expect_names "$deb" "$(deb_names "$dist/$deb")" \
        "$(printf '%s\n' ./usr/bin/oskal-cli ./usr/share/doc/oskal-cli/README.md ./usr/share/doc/oskal-cli/changelog.gz \
            ./usr/share/doc/oskal-cli/copyright ./usr/share/man/man1/oskal-cli.1.gz \
            ./usr/share/oskal-cli/70-oskal-ddc.rules)"
    expect_names SHA256SUMS "$(awk '{ print $2 }' "$dist/SHA256SUMS")" \
        "$(printf '%s\n' "oskal-$version-debug.zip" "oskal-$version-windows-i686.zip" \
            "oskal-$version-windows-x86_64.zip" "$deb")"
    (cd "$dist" && sha256sum --check --quiet SHA256SUMS)
    echo "files: the three zips, the Debian package and SHA256SUMS hold exactly their files"
}

# The version resource's ProductVersion value, as UTF-16 in the file.
carries_version() {
    python3 - "$1" "$version" <<'PYTHON'
import re, sys
data = open(sys.argv[1], "rb").read()
key = "ProductVersion".encode("utf-16-le") + b"\0\0"
value = sys.argv[2].encode("utf-16-le") + b"\0\0"
sys.exit(0 if re.search(re.escape(key) + b"(\0\0)?" + re.escape(value), data) else 1)
PYTHON
}

check_binaries() {
    local unpacked arch exe imports count=0
    unpacked=$(mktemp -d)
    trap 'rm -rf "$unpacked"' RETURN
    for arch in x86_64 i686; do
        python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' \
            "$dist/oskal-$version-windows-$arch.zip" "$unpacked/$arch"
        for exe in "$unpacked/$arch"/*.exe; do
            imports=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\tDLL Name: //p')
            if grep -viE "$system_dlls" <<<"$imports"; then
                echo "binaries: $arch/${exe##*/} imports the DLLs above, which Windows does not carry"
                return 1
            fi
            if ! carries_version "$exe"; then
                echo "binaries: $arch/${exe##*/} carries no ProductVersion $version"
                return 1
            fi
            count=$((count + 1))
        done
    done
    echo "binaries: $count executables import only system DLLs and carry version $version"
}

check_lintian() {
    local output
    output=$(lintian --fail-on error "$dist/$deb") || { echo "$output"; return 1; }
    [ -z "$output" ] || echo "$output"
    echo "lintian: no error in $deb ($(grep -c . <<<"$output") other lines)"
}

check_deb() {
    local unpacked shown
    unpacked=$(mktemp -d)
    trap 'rm -rf "$unpacked"' RETURN
    dpkg-deb -x "$dist/$deb" "$unpacked"
    shown=$("$unpacked/usr/bin/oskal-cli" --version)
    if [ "$shown" != "oskal-cli $version" ]; then
        echo "deb: the unpacked oskal-cli --version printed '$shown'"
        return 1
    fi
    echo "deb: the unpacked oskal-cli prints '$shown'"
}

# A connected connector without a DDC channel, in umockdev's record format:
# enough for oskal-cli override show, which needs a display.
connector_record() {
    printf '%s\n' 'P: /devices/pci0000:00/0000:00:01.0/drm/card0' 'E: SUBSYSTEM=drm' '' \
        'P: /devices/pci0000:00/0000:00:01.0/drm/card0/card0-HDMI-A-1' 'E: SUBSYSTEM=drm' 'A: status=connected\n'
}

# Only a build with the tests reads OSKAL_PROC_CMDLINE, OSKAL_FIRMWARE_DIR
# and OSKAL_DEBUGFS_DIR: the released oskal-cli shows the boot parameter of
# the system's /proc/cmdline, never the one of the file the variable names.
check_test_variables() {
    local unpacked shown marker=edid/oskal-package-check.bin
    unpacked=$(mktemp -d)
    trap 'rm -rf "$unpacked"' RETURN
    dpkg-deb -x "$dist/$deb" "$unpacked"
    connector_record >"$unpacked/connector.umockdev"
    echo "ro drm.edid_firmware=HDMI-A-1:$marker" >"$unpacked/cmdline"
    shown=$(OSKAL_PROC_CMDLINE=$unpacked/cmdline OSKAL_FIRMWARE_DIR=$unpacked/firmware \
        OSKAL_DEBUGFS_DIR=$unpacked/debugfs umockdev-run --device "$unpacked/connector.umockdev" -- \
        "$unpacked/usr/bin/oskal-cli" override show 2>&1) || { echo "$shown"; return 1; }
    if ! grep -q '^Boot parameter: ' <<<"$shown" || grep -q -e "$marker" -e "$unpacked" <<<"$shown"; then
        echo "test-variables: the packaged oskal-cli override show, given the test variables, printed"
        echo "$shown"
        return 1
    fi
    echo "test-variables: the packaged oskal-cli reads the system's /proc/cmdline, not OSKAL_PROC_CMDLINE's file"
}

# The clone gets the checkout's uncommitted changes too, as dist/ holds them.
check_reproducible() {
    local other
    other=$(mktemp -d)
    trap 'rm -rf "$other"' RETURN
    git clone --quiet "$repo" "$other/oskal"
    git -C "$repo" diff --binary HEAD | git -C "$other/oskal" apply --allow-empty
    OSKAL_BUILD_DIR=$other/build bash "$other/oskal/scripts/package.sh" >"$other/package.log" 2>&1 ||
        { tail -n 40 "$other/package.log"; return 1; }
    if ! cmp -s "$dist/SHA256SUMS" "$other/oskal/dist/SHA256SUMS"; then
        echo "reproducible: a build in $other/oskal gave other files:"
        diff "$dist/SHA256SUMS" "$other/oskal/dist/SHA256SUMS" || true
        return 1
    fi
    echo "reproducible: a clone built in another folder gave the same SHA256SUMS"
}

case ${1:-} in
    files) check_files ;;
    binaries) check_binaries ;;
    lintian) check_lintian ;;
    deb) check_deb ;;
    test-variables) check_test_variables ;;
    reproducible) check_reproducible ;;
    *)
        echo "usage: check-package.sh files|binaries|lintian|deb|test-variables|reproducible" >&2
        exit 2
        ;;
esac
