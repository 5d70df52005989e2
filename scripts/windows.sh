#!/usr/bin/env bash
# Cross-builds Pellmora for 64-bit Windows and tests it under Wine.
#
# Installs what is missing, builds (or reuses) a Windows Qt from Debian's own
# qt6-base source and GoogleTest from /usr/src/googletest, and with them runs
# the windows workflow of CMakePresets.json: cross-builds the program and its
# tests into build-windows/, runs the whole suite under Wine through CTest,
# and leaves in build-windows/:
#   deploy/                          the program as a Windows user gets it
#   pellmora-<version>-win64.zip     that folder, portable
#   pellmora-<version>-win64.exe     the installer
#   ....zip.sha256, ....exe.sha256   their SHA-256 sums, for sha256sum -c
#   pellmora.exe.debug               the program's debug information, which
#                                    the deployed pellmora.exe names in its
#                                    debug link (it ships nowhere)
#
#   scripts/windows.sh [--artifacts]
#   --artifacts  only the program, its folder, zip and installer: no tests
#                (the windows-artifacts workflow; scripts/reproducible.sh
#                builds so)
#
# The build's time stamps are the build's time (cmake/sourcedate.cmake):
# SOURCE_DATE_EPOCH, or else the last commit's, so that one commit builds to
# the same bytes in any folder.
#
# The build needs Debian 13's MinGW (GCC 14, mingw-w64 12) and Qt 6.8: on an
# older Debian it runs in a Debian 13 root (scripts/debian-root.sh), with
# this checkout and the cache bound in at their own paths.
#
#   PELLMORA_WINDOWS_CACHE  where the Windows Qt and GoogleTest are kept
#                           (default /var/cache/pellmora-windows, or
#                           ~/.cache/pellmora-windows without root)
#   PELLMORA_WINDOWS_JOBS   parallel compile jobs (default: every core)
#   PELLMORA_SIGN_KEY, PELLMORA_SIGN_CERTIFICATE
#                           a code-signing key and its certificate (PEM):
#                           once built, scripts/windows-sign.sh signs the
#                           programs and the installer into
#                           build-windows/signed/, the unsigned files staying
#                           as they are
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
root=$PWD

if [[ -n ${PELLMORA_WINDOWS_CACHE:-} ]]; then
    cache=$PELLMORA_WINDOWS_CACHE
elif ((EUID == 0)); then
    cache=/var/cache/pellmora-windows
else
    cache=${XDG_CACHE_HOME:-$HOME/.cache}/pellmora-windows
fi
mkdir -p "$cache"
jobs=${PELLMORA_WINDOWS_JOBS:-$(nproc)}
artifacts=0
case ${1:-} in
--artifacts) artifacts=1 ;;
'') ;;
*) echo "usage: scripts/windows.sh [--artifacts]" >&2; exit 2 ;;
esac

# shellcheck source=/dev/null
source /etc/os-release
if ((${VERSION_ID:-13} < 13)); then
    ((EUID == 0)) || { echo "Debian ${VERSION_ID}: the Windows build runs in a Debian 13 root, which needs root" >&2; exit 1; }
    source scripts/packages.sh
    source scripts/debian-root.sh
    # The build's time, reckoned here: the root has the checkout, but not
    # git, nor the git folder of a worktree.
    if [[ -z ${SOURCE_DATE_EPOCH:-} ]]; then
        pellmora_install_missing cmake
        SOURCE_DATE_EPOCH=$(cmake -P cmake/sourcedate.cmake)
    fi
    printf '\n== Debian %s: building in a Debian 13 root\n' "$VERSION_ID"
    debian13=$(debian_root trixie)
    # The signing key's and certificate's folders, bound in at their paths.
    signing=()
    for file in ${PELLMORA_SIGN_KEY:+"$PELLMORA_SIGN_KEY"} ${PELLMORA_SIGN_CERTIFICATE:+"$PELLMORA_SIGN_CERTIFICATE"}; do
        folder=$(dirname "$(realpath "$file")")
        signing+=(--bind "$folder:$folder")
    done
    in_debian_root --bind "$root:$root" --bind "$cache:$cache" "${signing[@]}" "$debian13" \
        env PELLMORA_WINDOWS_CACHE="$cache" PELLMORA_WINDOWS_JOBS="$jobs" \
        SOURCE_DATE_EPOCH="$SOURCE_DATE_EPOCH" ${TZ:+TZ="$TZ"} \
        ${PELLMORA_SIGN_KEY:+PELLMORA_SIGN_KEY="$(realpath "$PELLMORA_SIGN_KEY")"} \
        ${PELLMORA_SIGN_CERTIFICATE:+PELLMORA_SIGN_CERTIFICATE="$(realpath "$PELLMORA_SIGN_CERTIFICATE")"} \
        "$root/scripts/windows.sh" "$@"
    exit
fi

# Wine and an X display only for the tests.
if ((artifacts)); then
    source scripts/setup.sh windows
else
    source scripts/setup.sh windows wine x11
fi
source scripts/windows-cache.sh
source scripts/debian-root.sh # debian_site

build=$root/build-windows
toolchain=$root/cmake/mingw-w64-x86_64.cmake
triple=x86_64-w64-mingw32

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
    local apt=$cache/apt site
    site=$(debian_site Debian)
    [[ -n $site ]] || { echo "No Debian archive among the machine's apt sources" >&2; return 1; }
    mkdir -p "$apt/lists/partial" "$apt/sources.list.d" "$apt/cache/archives/partial"
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $site $VERSION_CODENAME main" \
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

# A finished build, installed where cache_entry takes the entry from.
install_staged() {
    local work=$1
    DESTDIR=$work/stage logged "$work/install.log" cmake --install "$work/build"
}

# What the notices of the Windows folder are made from, kept with the build:
# the source's licence texts, the attribution of each bundled part and
# Debian's copyright file. The build's own SBOM (in sbom/) says which of the
# bundled parts went into the DLLs.
keep_licences() {
    local source=$1 dest=$2
    mkdir -p "$dest"
    cp -r "$source/LICENSES" "$dest/"
    cp "$source/debian/copyright" "$dest/debian-copyright"
    # Each attribution, with the licence files it names.
    (cd "$source" && find . -name qt_attribution.json -print0 | xargs -0 perl -MJSON::PP -e '
        for my $json (@ARGV) {
            open(my $f, "<", $json) or die "$json: $!\n";
            my $data = JSON::PP->new->loose->relaxed->decode(do { local $/; <$f> });
            (my $dir = $json) =~ s{/[^/]*$}{};
            print "$json\n";
            for my $entry (ref $data eq "ARRAY" ? @$data : $data) {
                my $files = $entry->{LicenseFiles} // $entry->{LicenseFile} // [];
                print "$dir/$_\n" for ref $files ? @$files : ($files);
            }
        }' | while IFS= read -r file; do
        file=$(realpath -m --relative-to=. "$file")
        if [[ -f $file ]]; then
            cp --parents "$file" "$dest/"
        fi
    done)
}

# Release, shared, with only what Pellmora and its tests use: Core, Gui,
# Widgets and Test; the windows and offscreen platforms; ico and jpeg; no
# Markdown, ODF, PDF or animated images (the graphics view stays: the
# Windows 11 style draws its shadows with a graphics effect). The third-party
# libraries are Qt's bundled ones, so that no MinGW library that happens to
# be on the machine is picked up. Debian's source leaves out wintab, hence no
# tablet events; the windows platform builds DirectWrite only together with
# Direct2D, so Direct2D stays and only its 1.1 goes. A unity build compiles
# the sources in batches. Every DLL is marked Remote Desktop aware, as the
# program is. The source paths the DLLs record (in a few messages) are
# relative to the folder Qt is built in, @WORK@, so that the DLLs do not
# depend on where that folder was.
# shellcheck disable=SC2054 # the commas are the linker's (-Wl,--tsaware)
qt_features=(
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON -DQT_UNITY_BUILD=ON
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
    -DINPUT_opengl=no -DFEATURE_vulkan=OFF -DFEATURE_dbus=OFF -DFEATURE_sql=OFF
    -DFEATURE_network=OFF -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF
    -DFEATURE_xml=OFF -DFEATURE_zstd=OFF -DFEATURE_icu=OFF -DFEATURE_gif=OFF
    -DFEATURE_tabletevent=OFF -DFEATURE_direct2d1_1=OFF
    -DFEATURE_textmarkdownreader=OFF -DFEATURE_textmarkdownwriter=OFF -DFEATURE_textodfwriter=OFF
    -DFEATURE_pdf=OFF -DFEATURE_movie=OFF
    -DFEATURE_jpeg=ON -DFEATURE_ico=ON -DFEATURE_freetype=ON -DFEATURE_harfbuzz=ON
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
    -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF
    -DCMAKE_SHARED_LINKER_FLAGS=-Wl,--tsaware -DCMAKE_MODULE_LINKER_FLAGS=-Wl,--tsaware
    "-DCMAKE_C_FLAGS=-ffile-prefix-map=@WORK@=." "-DCMAKE_CXX_FLAGS=-ffile-prefix-map=@WORK@=."
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake"
)

# Builds the Windows Qt for the prefix $1 in the folder $2 (cache_entry's).
make_windows_qt() {
    local prefix=$1 work=$2 package version
    read -r package version < <(dpkg-query -W -f='${source:Package} ${source:Version}\n' qt6-base-dev)
    step "Building Windows Qt from $package $version (a few minutes; log in $work)"
    fetch_qt_source "$package" "$version" "$work/source"
    logged "$work/configure.log" cmake -S "$work/source/src" -B "$work/build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" "${qt_features[@]//@WORK@/$work}"
    logged "$work/build.log" cmake --build "$work/build" --parallel "$jobs"
    keep_licences "$work/source/src" "$work/stage$prefix/licences"
    install_staged "$work"
}

windows_qt() {
    local package version key prefix
    package=$(dpkg-query -W -f='${source:Package}' qt6-base-dev)
    version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
    key=$(cache_key "$package" "$version" "${qt_features[@]}")
    prefix=$cache/qt-$version-$key
    cache_entry "$cache" "$prefix" lib/cmake/Qt6/qt.toolchain.cmake make_windows_qt "$prefix"
    echo "Windows Qt $version from $prefix" >&2
}

# Builds GoogleTest for the prefix $1 in the folder $2 (cache_entry's).
make_windows_gtest() {
    local prefix=$1 work=$2
    step "Building GoogleTest $(dpkg-query -W -f='${Version}' googletest) for Windows"
    logged "$work/configure.log" cmake -S /usr/src/googletest -B "$work/build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
        -DBUILD_SHARED_LIBS=OFF -DBUILD_GMOCK=OFF -DCMAKE_INSTALL_PREFIX="$prefix"
    logged "$work/build.log" cmake --build "$work/build" --parallel "$jobs"
    install_staged "$work"
}

windows_gtest() {
    local version key prefix
    version=$(dpkg-query -W -f='${Version}' googletest)
    key=$(cache_key googletest "$version" Release shared-off)
    prefix=$cache/googletest-$version-$key
    cache_entry "$cache" "$prefix" lib/cmake/GTest/GTestConfig.cmake make_windows_gtest "$prefix"
    echo "GoogleTest $version from $prefix" >&2
}

# What the windows presets build with (see CMakePresets.json).
PELLMORA_WINDOWS_QT=$(windows_qt)
PELLMORA_WINDOWS_QT_SOURCE=$(dpkg-query -W -f='${source:Package} ${source:Version}' qt6-base-dev)
export PELLMORA_WINDOWS_QT PELLMORA_WINDOWS_QT_SOURCE CMAKE_BUILD_PARALLEL_LEVEL=$jobs
# A build folder configured with another Windows Qt (before a change of its
# version or options) starts afresh: its cache would go on finding that one.
fresh=()
if [[ -f $build/CMakeCache.txt ]] && ! grep -qxF "Qt6_DIR:PATH=$PELLMORA_WINDOWS_QT/lib/cmake/Qt6" "$build/CMakeCache.txt"; then
    fresh=(--fresh)
fi

if ((artifacts)); then
    step "Cross-building Pellmora, its folder, zip and installer into build-windows/"
    cmake --workflow --preset windows-artifacts "${fresh[@]}"
else
    PELLMORA_WINDOWS_GTEST=$(windows_gtest)
    export PELLMORA_WINDOWS_GTEST
    # Cross-builds Pellmora and its tests, and tests under Wine: the whole
    # suite, the deployed program, its zip and its installer, then the suite
    # once more where the decimal separator is a comma. The tests run under
    # Wine through tests/windows/wine.sh, which keeps its Wine prefixes in
    # build-windows/wine/.
    step "Cross-building Pellmora and its tests into build-windows/, and testing under Wine"
    pellmora_workflow windows "$build" "${fresh[@]}"
fi

if [[ -n ${PELLMORA_SIGN_KEY:-} || -n ${PELLMORA_SIGN_CERTIFICATE:-} ]]; then
    step "Signing the programs and the installer into build-windows/signed/"
    scripts/windows-sign.sh "$build" "${PELLMORA_SIGN_KEY:?and PELLMORA_SIGN_CERTIFICATE needs a key}" \
        "${PELLMORA_SIGN_CERTIFICATE:?and PELLMORA_SIGN_KEY needs a certificate}"
fi

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
step "Pellmora $version for Windows"
size() { du -sh --apparent-size "$1" | cut -f 1; }
printf '%-42s %5s  (pellmora.exe %s)\n' build-windows/deploy/ "$(size "$build/deploy")" "$(size "$build/deploy/pellmora.exe")"
printf '%-42s %5s\n' "build-windows/pellmora-$version-win64.zip" "$(size "$build/pellmora-$version-win64.zip")"
printf '%-42s %5s  (installer)\n' "build-windows/pellmora-$version-win64.exe" "$(size "$build/pellmora-$version-win64.exe")"
