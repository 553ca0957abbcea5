#!/usr/bin/env bash
# Packages a release into dist/: a portable zip per Windows architecture, a
# zip of their debug information, a Debian package of the native oskal-cli
# and SHA256SUMS over them. Two runs on the same commit give the same bytes:
# every date is the commit's (SOURCE_DATE_EPOCH), entries go in sorted with
# fixed permissions, and the PE headers carry no link time.
# Builds what is missing: the Windows programs in the trees scripts/build.sh
# uses, and a release build of oskal-cli without sanitizers under
# build/release-native. Every compiler call maps the checkout's and the
# tree's paths to ".", so that the packages do not depend on where they
# were built.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_root=${OSKAL_BUILD_DIR:-$repo/build}
jobs=${OSKAL_JOBS:-$(nproc)}
dist=$repo/dist
export TZ=UTC LC_ALL=C.UTF-8
umask 022

# shellcheck source=version.sh
source "$repo/scripts/version.sh"

# The Windows programs of a tree, brought up to date alone. A new tree is
# configured without the tests, which the programs do not need;
# scripts/build.sh turns them on again in a tree it builds.
windows_build() {
    local kind=$1 arch=$2 dir=$build_root/$1
    if [ ! -f "$dir/CMakeCache.txt" ]; then
        cmake -S "$repo" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOSKAL_TESTS=OFF \
            "-DCMAKE_TOOLCHAIN_FILE=$repo/cmake/toolchain-mingw-$arch.cmake" >"$dir.configure.log" 2>&1 ||
            { cat "$dir.configure.log" >&2; return 1; }
    fi
    cmake --build "$dir" -j "$jobs" --target oskal oskal-cli >"$dir.package.log" 2>&1 ||
        { tail -n 40 "$dir.package.log" >&2; return 1; }
}

# oskal-cli as Debian builds a package's programs (its hardening flags,
# optimised, no sanitizers, no tests), with the source paths made relative.
native_build() {
    local dir=$build_root/release-native
    local cxxflags cppflags ldflags
    cppflags=$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CPPFLAGS)
    cxxflags=$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CXXFLAGS)
    ldflags=$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get LDFLAGS)
    cmake -S "$repo" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DOSKAL_TESTS=OFF \
        "-DCMAKE_CXX_FLAGS=$cppflags $cxxflags -ffile-prefix-map=$repo=. -ffile-prefix-map=$dir=." \
        "-DCMAKE_EXE_LINKER_FLAGS=$ldflags" >"$dir.configure.log" 2>&1 ||
        { cat "$dir.configure.log" >&2; return 1; }
    cmake --build "$dir" -j "$jobs" --target oskal-cli >"$dir.build.log" 2>&1 ||
        { tail -n 40 "$dir.build.log" >&2; return 1; }
}

# A text file with CR LF line ends, for Notepad.
crlf_copy() {
    sed 's/\r$//; s/$/\r/' "$1" >"$2"
}

# The README with the user's guides after it, the packages' one text: a
# download carries no docs/ folder for the README's links to reach.
user_readme() {
    local guide
    cat "$repo/README.md"
    for guide in window command-line editing info find overrides linux; do
        printf '\n'
        cat "$repo/docs/$guide.md"
    done
}

windows_zip() {
    local kind=$1 arch=$2 staging=$3
    local tree=$build_root/$kind
    python3 "$repo/scripts/reproducible_zip.py" "$dist/oskal-$version-windows-$arch.zip" \
        "oskal.exe=$tree/oskal.exe" "oskal-cli.exe=$tree/oskal-cli.exe" \
        "README.txt=$staging/README.txt" "LICENSE.txt=$staging/LICENSE.txt"
}

debug_zip() {
    python3 "$repo/scripts/reproducible_zip.py" "$dist/oskal-$version-debug.zip" \
        "x86_64/oskal.exe.debug=$build_root/win64/oskal.exe.debug" \
        "x86_64/oskal-cli.exe.debug=$build_root/win64/oskal-cli.exe.debug" \
        "i686/oskal.exe.debug=$build_root/win32/oskal.exe.debug" \
        "i686/oskal-cli.exe.debug=$build_root/win32/oskal-cli.exe.debug"
}

# The Debian changelog a native package carries: this release only.
debian_changelog() {
    printf 'oskal-cli (%s) unstable; urgency=medium\n\n' "$version"
    printf '  * Release %s; the changes are in CHANGELOG.md.\n\n' "$version"
    printf ' -- %s  %s\n' "$maintainer" "$(date -u -R -d "@$SOURCE_DATE_EPOCH")"
}

# The kibibytes the installed files take, each rounded up, from their sizes
# alone: what du says depends on the file system the package was built on.
installed_size() {
    (cd "$1" && find usr -type f -printf '%s\n') | awk '{ kib += int(($1 + 1023) / 1024) } END { print kib }'
}

debian_control() {
    local root=$1 depends
    depends=$(cd "$staging/shlibs" && dpkg-shlibdeps -O -e "$root/usr/bin/oskal-cli" 2>/dev/null |
        sed -n 's/^shlibs:Depends=//p')
    cat <<CONTROL
Package: oskal-cli
Version: $version
Architecture: $deb_arch
Maintainer: $maintainer
Installed-Size: $(installed_size "$root")
Depends: $depends
Section: utils
Priority: optional
Description: read, repair and write monitor EDID and DisplayID data
 oskal-cli reads the identification data a monitor keeps behind its DDC
 channel, the EDID and the DisplayID structure, from files in three formats
 (raw bytes, a titled dump, a hex list) and from the monitors themselves,
 tells what they say, repairs a damaged header, invalid extension blocks
 and bad checksums, converts between the formats and writes a block into a
 monitor, saving the previous one first and verifying what was written.
 .
 An example udev rule that gives the logged-in user access to the DDC
 buses of display controllers is in /usr/share/oskal-cli/.
CONTROL
}

debian_package() {
    local root=$staging/deb doc
    doc=$root/usr/share/doc/oskal-cli
    mkdir -p "$root/DEBIAN" "$root/usr/bin" "$root/usr/share/man/man1" "$doc" "$root/usr/share/oskal-cli"
    install -m 0755 "$build_root/release-native/oskal-cli" "$root/usr/bin/oskal-cli"
    strip --strip-unneeded --remove-section=.comment --remove-section=.note "$root/usr/bin/oskal-cli"
    sed "s/@VERSION@/$version/; s/@DATE@/$(date -u -d "@$SOURCE_DATE_EPOCH" +%Y-%m-%d)/" \
        "$repo/packaging/oskal-cli.1" | gzip -9n >"$root/usr/share/man/man1/oskal-cli.1.gz"
    install -m 0644 "$repo/packaging/copyright" "$doc/copyright"
    user_readme >"$doc/README.md"
    chmod 0644 "$doc/README.md"
    debian_changelog | gzip -9n >"$doc/changelog.gz"
    install -m 0644 "$repo/packaging/70-oskal-ddc.rules" "$root/usr/share/oskal-cli/70-oskal-ddc.rules"
    chmod 0644 "$doc/changelog.gz" "$root/usr/share/man/man1/oskal-cli.1.gz"
    mkdir -p "$staging/shlibs/debian"
    printf 'Source: oskal\n\nPackage: oskal-cli\nArchitecture: %s\n' "$deb_arch" >"$staging/shlibs/debian/control"
    debian_control "$root" >"$root/DEBIAN/control"
    (cd "$root" && find usr -type f | sort | xargs md5sum) >"$root/DEBIAN/md5sums"
    chmod 0644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"
    find "$root" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
    dpkg-deb --root-owner-group -Zxz --build "$root" "$dist/oskal-cli_${version}_${deb_arch}.deb" >/dev/null
}

main() {
    version=$(project_version "$repo")
    deb_arch=$(dpkg --print-architecture)
    [ -n "$version" ] || { echo "package: no version in CMakeLists.txt's project()" >&2; return 1; }
    SOURCE_DATE_EPOCH=$(git -C "$repo" log -1 --format=%ct)
    export SOURCE_DATE_EPOCH
    maintainer="Oskal contributors <maintainers@users.noreply.c-seed-9ea26719.example>"
    bash "$repo/scripts/setup.sh"
    mkdir -p "$build_root"
    windows_build win64 x86_64
    windows_build win32 i686
    native_build

    staging=$build_root/package
    rm -rf "$staging" "$dist"
    mkdir -p "$staging" "$dist"
    user_readme >"$staging/README.md"
    crlf_copy "$staging/README.md" "$staging/README.txt"
    crlf_copy "$repo/LICENSE" "$staging/LICENSE.txt"
    windows_zip win64 x86_64 "$staging"
    windows_zip win32 i686 "$staging"
    debug_zip
    debian_package
    (cd "$dist" && sha256sum -- *.zip *.deb >SHA256SUMS)
    echo "package: $(cd "$dist" && ls | tr '\n' ' ')in $dist"
}

main "$@"
