#!/usr/bin/env bash
# Cross-builds Pellmora for 64-bit Windows and tests it under Wine.
#
# Installs what is missing, builds (or reuses) a Windows Qt from Debian's own
# qt6-base source and GoogleTest from /usr/src/googletest, cross-builds the
# program and its tests into build-windows/, runs the whole suite under Wine
# through CTest, and leaves in build-windows/:
#   deploy/                          the program as a Windows user gets it
#   pellmora-<version>-win64.zip     that folder, portable
#   pellmora-<version>-win64.exe     the installer
#
#   PELLMORA_WINDOWS_CACHE  where the Windows Qt and GoogleTest are kept
#                           (default /var/cache/pellmora-windows, or
#                           ~/.cache/pellmora-windows without root)
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
root=$PWD

# shellcheck disable=SC2034 # read by setup.sh
PELLMORA_PACKAGES="qt6-base-dev-tools g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    googletest dpkg-dev xz-utils wine wine64 fonts-wine nsis icoutils unzip xvfb xauth xdotool xclip"
source scripts/setup.sh

build=$root/build-windows
toolchain=$root/cmake/mingw-w64-x86_64.cmake
triple=x86_64-w64-mingw32

if [[ -n ${PELLMORA_WINDOWS_CACHE:-} ]]; then
    cache=$PELLMORA_WINDOWS_CACHE
elif ((EUID == 0)); then
    cache=/var/cache/pellmora-windows
else
    cache=${XDG_CACHE_HOME:-$HOME/.cache}/pellmora-windows
fi
mkdir -p "$cache"

step() { printf '\n== %s\n' "$*"; }

# A build step's output goes to a log, shown only when it fails.
logged() {
    local log=$1
    shift
    if ! "$@" >"$log" 2>&1; then
        tail -n 60 "$log" >&2
        echo "Failed: $*; the whole output is in $log" >&2
        return 1
    fi
}

# The key of a cached build: what it was built from and how.
cache_key() {
    { printf '%s\n' "$@"; cat "$toolchain"; "$triple-g++-posix" --version | head -n 1; } |
        sha256sum | cut -c 1-12
}

# Debian's source of the host's Qt, fetched with an apt configuration of our
# own: a deb-src entry for the archive the machine's sources already name,
# with separate lists, so the machine's apt set-up stays untouched.
fetch_qt_source() {
    local package=$1 version=$2 dest=$3
    local apt=$cache/apt site codename
    read -r site codename < <(apt-get indextargets --format '$(SITE) $(CODENAME) $(LABEL)' \
        'Identifier: Packages' | awk '$3 == "Debian" { print $1, $2; exit }')
    [[ -n ${site:-} ]] || { echo "No Debian archive among the machine's apt sources" >&2; return 1; }
    mkdir -p "$apt/lists/partial" "$apt/sources.list.d" "$apt/cache/archives/partial"
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $site $codename main" \
        >"$apt/sources.list"
    local -a opts=(-o Dir::Etc::SourceList="$apt/sources.list"
        -o Dir::Etc::SourceParts="$apt/sources.list.d"
        -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache"
        -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache=
        -o APT::Sandbox::User=root)
    logged "$apt/update.log" apt-get "${opts[@]}" update
    rm -rf "$dest"
    mkdir -p "$dest"
    (cd "$dest" && logged "$apt/source.log" apt-get "${opts[@]}" source --download-only "$package=$version")
    logged "$apt/unpack.log" dpkg-source --no-check -x "$dest"/*.dsc "$dest/src"
}

# Installs a finished build into a staging folder and moves it into place only
# when complete, so an interrupted run never leaves a half cache entry.
install_staged() {
    local work=$1 prefix=$2
    DESTDIR=$work/stage logged "$work/install.log" cmake --install "$work/build"
    rm -rf "$prefix"
    mv "$work/stage$prefix" "$prefix"
    rm -rf "$work"
}

# Release, shared, with only what Pellmora and its tests use: Core, Gui,
# Widgets and Test; the windows and offscreen platforms; ico and jpeg. The
# third-party libraries are Qt's bundled ones, so that no MinGW library that
# happens to be on the machine is picked up. Debian's source leaves out
# wintab, hence no tablet events; the windows platform builds DirectWrite
# only together with Direct2D, so Direct2D stays and only its 1.1 goes.
qt_features=(
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
    -DINPUT_opengl=no -DFEATURE_vulkan=OFF -DFEATURE_dbus=OFF -DFEATURE_sql=OFF
    -DFEATURE_network=OFF -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF
    -DFEATURE_xml=OFF -DFEATURE_zstd=OFF -DFEATURE_icu=OFF -DFEATURE_gif=OFF
    -DFEATURE_tabletevent=OFF -DFEATURE_direct2d1_1=OFF
    -DFEATURE_jpeg=ON -DFEATURE_ico=ON -DFEATURE_freetype=ON -DFEATURE_harfbuzz=ON
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
    -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake"
)

windows_qt() {
    local package version key prefix work
    package=$(dpkg-query -W -f='${source:Package}' qt6-base-dev)
    version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
    key=$(cache_key "$package" "$version" "${qt_features[@]}")
    prefix=$cache/qt-$version-$key
    if [[ -f $prefix/lib/cmake/Qt6/qt.toolchain.cmake ]]; then
        echo "Windows Qt $version from $prefix" >&2
        echo "$prefix"
        return
    fi
    work=$(mktemp -d "$cache/qt-build.XXXXXX")
    step "Building Windows Qt from $package $version (a few minutes; log in $work)" >&2
    fetch_qt_source "$package" "$version" "$work/source" >&2
    logged "$work/configure.log" cmake -S "$work/source/src" -B "$work/build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" "${qt_features[@]}"
    logged "$work/build.log" cmake --build "$work/build" --parallel
    install_staged "$work" "$prefix"
    echo "$prefix"
}

windows_gtest() {
    local version key prefix work
    version=$(dpkg-query -W -f='${Version}' googletest)
    key=$(cache_key googletest "$version" Release shared-off)
    prefix=$cache/googletest-$version-$key
    if [[ -d $prefix/lib/cmake/GTest ]]; then
        echo "GoogleTest $version from $prefix" >&2
        echo "$prefix"
        return
    fi
    work=$(mktemp -d "$cache/googletest-build.XXXXXX")
    step "Building GoogleTest $version for Windows" >&2
    logged "$work/configure.log" cmake -S /usr/src/googletest -B "$work/build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
        -DBUILD_SHARED_LIBS=OFF -DBUILD_GMOCK=OFF -DCMAKE_INSTALL_PREFIX="$prefix"
    logged "$work/build.log" cmake --build "$work/build" --parallel
    install_staged "$work" "$prefix"
    echo "$prefix"
}

qt=$(windows_qt)
gtest=$(windows_gtest)

step "Cross-building Pellmora and its tests into build-windows/"
# The tests run under Wine through tests/windows/wine.sh, which keeps its
# Wine prefixes in build-windows/wine/. Release at -O2: at -O3, GCC 12 warns
# falsely (-Wrestrict) inside libstdc++'s u16string concatenation.
cmake -S . -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
    -DCMAKE_INSTALL_BINDIR=. \
    -DGTest_DIR="$gtest/lib/cmake/GTest" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$root/tests/windows/wine.sh;$build/wine" >/dev/null
cmake --build "$build" --parallel

step "Testing under Wine: the whole suite, the deployed program, its zip and its installer"
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)"
# A Wine prefix keeps one locale: the comma locale gets prefixes of its own.
step "Testing under Wine once more where the decimal separator is a comma"
PELLMORA_WINE_LOCALE=de_DE.UTF-8 ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" \
    --exclude-regex '^windows\.'

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
step "Pellmora $version for Windows"
size() { du -sh --apparent-size "$1" | cut -f 1; }
printf '%-42s %5s  (pellmora.exe %s)\n' build-windows/deploy/ "$(size "$build/deploy")" "$(size "$build/deploy/pellmora.exe")"
printf '%-42s %5s\n' "build-windows/pellmora-$version-win64.zip" "$(size "$build/pellmora-$version-win64.zip")"
printf '%-42s %5s  (installer)\n' "build-windows/pellmora-$version-win64.exe" "$(size "$build/pellmora-$version-win64.exe")"
