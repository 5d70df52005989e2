#!/usr/bin/env bash
# Installs, upgrades and purges Pellmora from its signed apt repository on a
# fresh Debian machine, as a lab's bench computer would:
#   scripts/apt-repository-test.sh [SUITE]   e.g. scripts/apt-repository-test.sh trixie
#   scripts/apt-repository-test.sh SUITE NEXT-SUITE   e.g. ... bookworm trixie
#   scripts/apt-repository-test.sh --arch arm64 SUITE ...
# (default bookworm, the machine's architecture; the results in
# build-apt-SUITE[-NEXT-SUITE]-ARCH/). Needs root. With --arch, the
# packages are cross-built (dpkg-buildpackage --host-arch) and the machine
# that installs them is a root of ARCH, run under emulation
# (debian_emulate). Each step runs in a fresh copy of a Debian root of SUITE
# (scripts/debian-root.sh), this checkout bound in at its own path:
#   1. The Debian packages are built there twice without their suite (the
#      other scripts run it): this tree's version (scripts/deb.sh), and the
#      same tree as the next version, 1.0.0.1: in the staged copy, a
#      changelog entry put on top, as a packager's dch would, and the
#      project's version.
#   2. scripts/apt-repository.sh publishes the first build, with a test key,
#      and then the second one into the same repository; a copy of what is
#      served is kept after each (served-VERSION/).
#   3. A machine with nothing but apt adds the repository as
#      /etc/apt/sources.list.d/pellmora.sources with Signed-By, its key in
#      /usr/share/keyrings/, served as a file share (a file: URI),
#      apt-get installs pellmora, and the installed program calculates on
#      Xvfb (25 °C gives 2021 ohms); then the share serves the repository
#      with the next version, and apt-get upgrade must install it, and the
#      program calculates again; last, apt-get purge pellmora must leave no
#      file of the package (dpkg -L before) that no other package owns.
# With NEXT-SUITE, a release upgrade instead: the packages of SUITE and of
# NEXT-SUITE (built in its root) in one repository, pellmora installed on
# SUITE, then Debian's sources and the repository's switched to NEXT-SUITE
# and apt-get full-upgrade, which must end with NEXT-SUITE's build, which
# must calculate; then the purge.
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
root=$PWD
next=1.0.0.1
served=/srv/pellmora-apt
step() { printf '\n== %s\n' "$*"; }
usage() {
    echo "usage: scripts/apt-repository-test.sh [--arch ARCH] [SUITE [NEXT-SUITE]]" >&2
    exit 2
}

# Step 1, inside a root of the suite: both versions' packages into OUT.
build() {
    local out=$1 host=$2 options="nocheck parallel=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" source entry
    export DEB_BUILD_OPTIONS=$options DEB_BUILD_PROFILES=nocheck
    mkdir -p "$out"
    source scripts/packages.sh
    local -a cross=()
    if [[ $host != "$(dpkg --print-architecture)" ]]; then
        dpkg --print-foreign-architectures | grep -qx "$host" || dpkg --add-architecture "$host"
        pellmora_install deb "$host"
        cross=(--host-arch "$host")
    else
        pellmora_install deb
    fi
    step "Building the packages of this tree"
    scripts/deb.sh "$out/debs-first" "${cross[@]}" >"$out/debs-first.log" 2>&1 || { tail -n 40 "$out/debs-first.log" >&2; exit 1; }
    step "Building the same tree as version $next"
    source=$(scripts/deb.sh --stage "$out/debs-next")
    # The top entry's suffix and distribution, its date (the packages' one
    # time) and maintainer, for the next version's entry.
    entry=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)
    {
        printf 'pellmora (%s-1%s) %s; urgency=medium\n\n' "$next" "~${entry##*~}" \
            "$(dpkg-parsechangelog -l "$source/debian/changelog" -S Distribution)"
        printf '  * The next version, to test upgrades from the repository.\n\n'
        printf ' -- %s  %s\n\n' "$(dpkg-parsechangelog -l "$source/debian/changelog" -S Maintainer)" \
            "$(dpkg-parsechangelog -l "$source/debian/changelog" -S Date)"
        cat "$source/debian/changelog"
    } >"$source/debian/changelog.next"
    mv "$source/debian/changelog.next" "$source/debian/changelog"
    # The project's version, which the build holds the changelog's to.
    sed -i "s/^project(pellmora VERSION [^ ]* /project(pellmora VERSION $next /" "$source/CMakeLists.txt"
    # What scripts/deb.sh does after staging, as the build dependencies are
    # installed by its first run.
    (cd "$source" && dpkg-buildpackage -us -uc -b "${cross[@]}" >"$out/debs-next/build.log" 2>&1) ||
        { tail -n 40 "$out/debs-next/build.log" >&2; exit 1; }
    rm -rf "$source"
    ls "$out"/debs-*/*.deb
}

# apt-get update, which must not warn: a repository whose signature apt
# cannot check against Signed-By's key is only a warning to it.
updated() {
    apt-get update -qq >/tmp/update.log 2>&1 || { cat /tmp/update.log >&2; exit 1; }
    if grep -E '^(W|E|Err):' /tmp/update.log >&2; then exit 1; fi
}

# apt-get ARGUMENTS, its output shown only when it fails.
apt_quietly() {
    DEBIAN_FRONTEND=noninteractive apt-get -y -qq -o Dpkg::Options::=--force-confdef \
        -o Dpkg::Options::=--force-confold "$@" >/tmp/apt.log 2>&1 || { tail -n 40 /tmp/apt.log >&2; exit 1; }
}

# Whether the installed pellmora is VERSION; then the program calculates.
installed() {
    local version
    version=$(dpkg-query -W -f='${Version}' pellmora)
    echo "$1: pellmora $version"
    [[ $version == "$2" ]] || { echo "pellmora $version is installed, not $2" >&2; exit 1; }
    xvfb-run -a tests/e2e/exit_test.sh /usr/bin/pellmora
}

# Step 3, inside a fresh root of SUITE: the repository's state SERVED at
# $served, added to apt's sources, and pellmora installed from it.
client_install() {
    local suite=$1 served_now=$2 first=$3
    source scripts/packages.sh
    pellmora_install x11
    ln -sfn "$served_now" "$served"
    step "Adding the repository: /etc/apt/sources.list.d/pellmora.sources"
    install -m 644 "$served/pellmora-archive-keyring.gpg" /usr/share/keyrings/pellmora-archive-keyring.gpg
    cat >/etc/apt/sources.list.d/pellmora.sources <<EOF
Types: deb
URIs: file:$served
Suites: $suite
Components: main
Signed-By: /usr/share/keyrings/pellmora-archive-keyring.gpg
EOF
    cat /etc/apt/sources.list.d/pellmora.sources
    step "apt-get update && apt-get install pellmora"
    updated
    apt_quietly install --no-install-recommends pellmora
    # The debug symbols are offered beside it.
    echo "Offered beside it: pellmora-dbgsym $(apt-cache policy pellmora-dbgsym | sed -n 's/^ *Candidate: //p')"
    installed Installed "$first"
}

# apt-get purge pellmora, which must leave no file of the package.
client_purge() {
    step "apt-get purge pellmora"
    local files path left=0
    files=$(dpkg -L pellmora)
    apt_quietly purge pellmora
    dpkg-query -W -f='${db:Status-Abbrev}' pellmora 2>/dev/null | grep -q '^i' &&
        { echo "pellmora is still installed" >&2; exit 1; }
    # Folders such as /usr/share/applications stay for the packages that
    # own them too.
    while IFS= read -r path; do
        [[ $path == /. || ! -e $path && ! -L $path ]] && continue
        dpkg-query -S "$path" >/dev/null 2>&1 && continue
        echo "left after the purge: $path" >&2
        left=1
    done <<<"$files"
    ((!left)) || exit 1
    echo "Purged: none of the $(wc -l <<<"$files") paths of pellmora is left but those other packages own"
}

# OUT/served-FIRST and then OUT/served-NEXT, the repository with the next
# version, in their turn.
client() {
    local suite=$1 out=$2 first=$3 next=$4
    client_install "$suite" "$out/served-$first" "$first"
    step "The repository publishes $next: apt-get update && apt-get upgrade"
    ln -sfn "$out/served-$next" "$served"
    updated
    apt_quietly upgrade
    installed Upgraded "$next"
    client_purge
}

# A machine of FROM with pellmora FIRST from OUT/served-both upgraded to
# the release TO, Debian's sources and the repository's both switched: it
# must end with TO's build, TARGET.
release_upgrade() {
    local from=$1 to=$2 out=$3 first=$4 target=$5
    client_install "$from" "$out/served-both" "$first"
    step "Debian $from to $to: the sources switched, apt-get update && apt-get full-upgrade"
    sed -i -E "s/\b$from\b/$to/g" /etc/apt/sources.list /etc/apt/sources.list.d/pellmora.sources
    updated
    apt_quietly upgrade --without-new-pkgs
    apt_quietly full-upgrade
    echo "Debian $(cat /etc/debian_version)"
    installed "Upgraded with the release" "$target"
    client_purge
}

arch=$(dpkg --print-architecture)
if [[ ${1:-} == --arch ]]; then
    arch=$2
    shift 2
fi
case ${1:-} in
--build) build "$2" "$3"; exit ;;
--client) client "$2" "$3" "$4" "$5"; exit ;;
--release-upgrade) release_upgrade "$2" "$3" "$4" "$5" "$6"; exit ;;
-*) usage ;;
esac
suite=${1:-bookworm} to=${2:-}
((EUID == 0)) || { echo "scripts/apt-repository-test.sh makes Debian roots, which needs root" >&2; exit 1; }
out=$root/build-apt-$suite${to:+-$to}-$arch
rm -rf "$out"
mkdir -p "$out"

source scripts/debian-root.sh
# Debian 13's arm64 programs run faster under emulation so (scripts/arm64.sh).
passed=(QEMU_CPU="${QEMU_CPU:-max,pauth-impdef=on}")
for variable in TZ CMAKE_BUILD_PARALLEL_LEVEL; do
    [[ -n ${!variable:-} ]] && passed+=("$variable=${!variable}")
done
# Both versions' packages of RELEASE into OUT/RELEASE/.
built() {
    local start=$SECONDS
    in_debian_root --bind "$root:$root" "$(debian_root "$1")" \
        env "${passed[@]}" "$root/scripts/apt-repository-test.sh" --build "$out/$1" "$arch"
    echo "Both builds for $1: $((SECONDS - start)) s"
}
version() { dpkg-deb -f "$(compgen -G "$out/$1/pellmora_*.deb")" Version; }
publish() {
    step "Publishing $1"
    shift
    scripts/apt-repository.sh --gnupghome "$out/gnupg" "$out/repository" "$@"
}

built "$suite"
first=$(version "$suite/debs-first")
if [[ -z $to ]]; then
    second=$(version "$suite/debs-next")
    dpkg --compare-versions "$second" gt "$first" || { echo "$second does not sort above $first" >&2; exit 1; }
    publish "$first" "$out/$suite/debs-first"/*.deb
    cp -a "$out/repository/public" "$out/served-$first"
    publish "$second" "$out/$suite/debs-next"/*.deb
    cp -a "$out/repository/public" "$out/served-$second"
    start=$SECONDS
    in_debian_root --bind "$root:$root" "$(debian_root "$suite" "$arch")" \
        env "${passed[@]}" "$root/scripts/apt-repository-test.sh" --client "$suite" "$out" "$first" "$second"
    echo "Install, upgrade and purge: $((SECONDS - start)) s"
    step "Pellmora $first, then $second, from the apt repository on Debian $suite"
else
    built "$to"
    target=$(version "$to/debs-first")
    dpkg --compare-versions "$target" gt "$first" || { echo "$target does not sort above $first" >&2; exit 1; }
    publish "$first and $target" "$out/$suite/debs-first"/*.deb "$out/$to/debs-first"/*.deb
    cp -a "$out/repository/public" "$out/served-both"
    start=$SECONDS
    in_debian_root --bind "$root:$root" "$(debian_root "$suite" "$arch")" \
        env "${passed[@]}" "$root/scripts/apt-repository-test.sh" --release-upgrade "$suite" "$to" "$out" "$first" "$target"
    echo "Install, release upgrade and purge: $((SECONDS - start)) s"
    step "Pellmora $first on Debian $suite, then $target with the upgrade to $to, from the apt repository"
fi
