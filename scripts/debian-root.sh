# shellcheck shell=bash
# Sourced: minimal roots of Debian suites, and commands run inside fresh
# copies of them, as on a new machine. Needs root.
#
#   debian_root SUITE [ARCH]
#       Prints the path of a minimal root of SUITE (a codename: bookworm,
#       trixie), made with mmdebstrap's minbase variant (apt, bash and what
#       they need, nothing else) on first use and kept, keyed by suite, under
#       $PELLMORA_DEBIAN_CACHE/SUITE/ (default /var/cache/pellmora-debian).
#       Its apt sources are SUITE, SUITE-updates and SUITE-security on the
#       archives the machine's own apt sources name. With ARCH (a Debian
#       architecture: arm64), a root of that architecture, kept under
#       SUITE-ARCH/, whose programs the machine runs under emulation
#       (debian_emulate ARCH, done first).
#
#   debian_emulate ARCH
#       Makes the machine run programs of ARCH, as installing Debian's
#       qemu-user-static would, without installing anything: registers that
#       package's binfmt_misc format for ARCH (mounting binfmt_misc first
#       when it is not), with the static emulator taken from the package of
#       the machine's own release and kept under
#       $PELLMORA_DEBIAN_CACHE/qemu/VERSION/. The kernel holds the emulator
#       open (the format's F flag), so it serves roots and copies too. Does
#       nothing when a format for ARCH is registered already; a registration
#       lasts until the machine restarts.
#
#   in_debian_root [--clone CHECKOUT] [--bind HOST:GUEST]... ROOT COMMAND...
#       Runs COMMAND as root inside a fresh copy of ROOT and returns its
#       status. /proc, /dev and a tmpfs on /tmp are mounted in the copy, and
#       the suite's downloaded packages are kept between runs (in the cache's
#       SUITE/archives/), so a rerun installs without downloading; runs side
#       by side are independent. The
#       environment is a login's: HOME=/root, PATH, TERM and LANG. When
#       COMMAND ends, fails or is interrupted, what it left running inside is
#       stopped, everything is unmounted and the copy is removed.
#         --clone CHECKOUT  git clone of CHECKOUT's committed HEAD into
#                           /root/pellmora, where COMMAND starts (changes not
#                           committed are not in it)
#         --bind HOST:GUEST the host folder HOST at GUEST in the copy, for
#                           caches and results that outlive it
#
# For example, the suite of this checkout's HEAD on Debian 13:
#   source scripts/debian-root.sh
#   in_debian_root --clone . "$(debian_root trixie)" ./test.sh

debian_cache() { echo "${PELLMORA_DEBIAN_CACHE:-/var/cache/pellmora-debian}"; }

# The site of the machine's first apt source whose archive has LABEL.
debian_site() {
    apt-get indextargets --format '$(SITE) $(LABEL)' 'Identifier: Packages' |
        awk -v label="$1" '$2 == label { print $1; exit }'
}

debian_root() (
    set -euo pipefail
    local suite=$1 arch=${2:-} cache site security
    cache=$(debian_cache)/$suite
    local -a foreign=()
    if [[ -n $arch && $arch != "$(dpkg --print-architecture)" ]]; then
        cache+=-$arch
        # Made possible by debian_emulate instead, with nothing installed.
        foreign=(--arch="$arch" --skip=check/qemu)
        debian_emulate "$arch" >&2
    fi
    if [[ -f $cache/root/etc/debian_version ]]; then
        echo "$cache/root"
        return
    fi
    if ! command -v mmdebstrap >/dev/null; then
        source "$(dirname "${BASH_SOURCE[0]}")/packages.sh"
        pellmora_install roots >&2
    fi
    mkdir -p "$cache"
    # One maker at a time; a second waits and then finds the root made.
    exec 9>"$cache/lock"
    flock 9
    if [[ ! -f $cache/root/etc/debian_version ]]; then
        site=$(debian_site Debian)
        security=$(debian_site Debian-Security)
        [[ -n $site ]] || { echo "No Debian archive among the machine's apt sources" >&2; return 1; }
        local -a sources=("deb $site $suite main" "deb $site $suite-updates main")
        [[ -n $security ]] && sources+=("deb $security $suite-security main")
        echo "Making a minimal Debian $suite${arch:+ $arch} root in $cache/root (from $site)" >&2
        rm -rf "$cache/making"
        # Services are never started inside: a daemon left running would
        # hold the copy's mounts. Containers' images do the same.
        mmdebstrap --quiet --variant=minbase --mode=root "${foreign[@]}" \
            --customize-hook='printf "#!/bin/sh\nexit 101\n" >"$1/usr/sbin/policy-rc.d"' \
            --customize-hook='chmod 755 "$1/usr/sbin/policy-rc.d"' \
            "$suite" "$cache/making" "${sources[@]}" >&2
        mv "$cache/making" "$cache/root"
    fi
    echo "$cache/root"
)

debian_emulate() (
    set -euo pipefail
    local arch=$1 cpu binfmt=/proc/sys/fs/binfmt_misc
    cpu=$(dpkg-architecture -a "$arch" -qDEB_HOST_GNU_CPU 2>/dev/null)
    [[ -e $binfmt/register ]] || mount -t binfmt_misc binfmt_misc "$binfmt" ||
        { echo "binfmt_misc cannot be mounted here: $arch programs cannot run" >&2; return 1; }
    if grep -qx enabled "$binfmt/qemu-$cpu" 2>/dev/null; then
        return
    fi
    local cache version dir
    cache=$(debian_cache)/qemu
    mkdir -p "$cache"
    exec 8>"$cache/lock"
    flock 8
    grep -qx enabled "$binfmt/qemu-$cpu" 2>/dev/null && return
    # Debian 12 has the static emulators in qemu-user-static, Debian 13 in
    # qemu-user (qemu-user-static is only a name for it there).
    local package format='' emulator=usr/libexec/qemu-binfmt/$cpu-binfmt-P
    for package in qemu-user-static qemu-user; do
        version=$(apt-cache policy "$package" | sed -n 's/^ *Candidate: //p')
        [[ -n $version && $version != '(none)' ]] || continue
        dir=$cache/$package-${version//:/_} # no colon: the format's separator
        if [[ ! -e $dir/$emulator ]]; then
            rm -rf "$dir.making"
            mkdir -p "$dir.making"
            (cd "$dir.making" && apt-get download -q "$package=$version" >/dev/null 2>&1 ||
                { apt-get update -qq && apt-get download -q "$package=$version" >/dev/null; })
            # The emulator, the name binfmt_misc calls it by, and its format.
            dpkg-deb --fsys-tarfile "$dir.making"/*.deb |
                tar -x -C "$dir.making" --wildcards "./$emulator" "./usr/bin/qemu-$cpu" "./usr/bin/qemu-$cpu-static" \
                    "./usr/*binfmt.d/qemu-$cpu.conf" 2>/dev/null || true
            rm -f "$dir.making"/*.deb
            [[ -f $dir.making/$emulator ]] || { rm -rf "$dir.making"; continue; }
            rm -rf "$dir"
            mv "$dir.making" "$dir"
        fi
        format=$(find "$dir/usr" -path "*/binfmt.d/qemu-$cpu.conf" -exec cat {} +)
        break
    done
    [[ -n $format ]] || { echo "No Debian package here has a static emulator for $arch" >&2; return 1; }
    # The package's own format, its interpreter the kept copy's; the F flag
    # (the package's too) has the kernel open the interpreter now.
    local name type offset magic mask interpreter flags
    IFS=: read -r _ name type offset magic mask interpreter flags <<<"$format"
    [[ $flags == *F* ]] || { echo "$name's format has no F flag: $format" >&2; return 1; }
    echo "Registering $package $version for $arch programs (binfmt_misc $name)"
    echo ":$name:$type:$offset:$magic:$mask:$dir$interpreter:$flags" >"$binfmt/register"
)

# Processes whose root is the folder (what a command left running there).
debian_root_processes() {
    local link pid
    for link in /proc/[0-9]*/root; do
        pid=${link#/proc/}
        pid=${pid%/root}
        [[ $(readlink "$link" 2>/dev/null) == "$1" ]] && echo "$pid"
    done
    return 0
}

# Whether anything is mounted at or below the folder.
debian_root_mounted() {
    awk -v dir="$1" '$5 == dir || index($5, dir "/") == 1 { found = 1 } END { exit !found }' /proc/self/mountinfo
}

debian_root_release() {
    local copy=$1 archives=$2 pids
    pids=$(debian_root_processes "$copy")
    if [[ -n $pids ]]; then
        # shellcheck disable=SC2086 # one id a word
        kill $pids 2>/dev/null
        sleep 1
        pids=$(debian_root_processes "$copy")
        # shellcheck disable=SC2086
        [[ -n $pids ]] && kill -KILL $pids 2>/dev/null
        sleep 0.2
    fi
    if debian_root_mounted "$copy"; then
        umount --recursive "$copy" 2>/dev/null ||
            findmnt --list --noheadings --output TARGET | grep -F "$copy/" | sort -r | xargs -r -d '\n' umount --lazy
    fi
    # Never remove while something is mounted inside: that would reach into
    # the host's /dev.
    if debian_root_mounted "$copy"; then
        echo "Still mounted below $copy; left in place" >&2
        return 1
    fi
    # The packages this run downloaded (the linked-in ones have two links).
    find "$copy/var/cache/apt/archives" -maxdepth 1 -name '*.deb' -links 1 \
        -exec cp --no-clobber --link -t "$archives" {} + 2>/dev/null
    rm -rf --one-file-system "$copy"
}

in_debian_root() (
    set -euo pipefail
    local checkout='' root bind host guest
    local -a binds=()
    while (($# > 0)); do
        case $1 in
        --clone) checkout=$2; shift 2 ;;
        --bind) binds+=("$2"); shift 2 ;;
        *) break ;;
        esac
    done
    root=$1
    shift
    local suite cache copy
    suite=$(basename "$(dirname "$root")")
    cache=$(dirname "$root")
    mkdir -p "$cache/archives" "$cache/runs"
    copy=$(mktemp -d "$cache/runs/run.XXXXXX")
    trap 'debian_root_release "$copy" "$cache/archives"' EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    cp -a --reflink=auto "$root/." "$copy/"
    cp -L /etc/resolv.conf "$copy/etc/resolv.conf"

    mount --types proc proc "$copy/proc"
    mount --rbind /dev "$copy/dev"
    mount --make-rslave "$copy/dev"
    mount --types tmpfs --options mode=1777 tmpfs "$copy/tmp"
    # The suite's packages downloaded before, linked in rather than mounted,
    # so that runs side by side each keep their own apt lock.
    find "$cache/archives" -maxdepth 1 -name '*.deb' -exec ln -f -t "$copy/var/cache/apt/archives" {} +
    for bind in "${binds[@]}"; do
        host=${bind%%:*} guest=${bind#*:}
        mkdir -p "$host" "$copy$guest"
        mount --bind "$host" "$copy$guest"
    done

    local start=/root
    if [[ -n $checkout ]]; then
        start=/root/pellmora
        if ! command -v git >/dev/null; then
            source "$(dirname "${BASH_SOURCE[0]}")/packages.sh"
            pellmora_install roots >&2
        fi
        local head
        head=$(git -C "$checkout" rev-parse HEAD)
        git clone --quiet "$checkout" "$copy$start"
        git -C "$copy$start" -c advice.detachedHead=false checkout --quiet "$head"
        echo "Debian $suite: $(git -C "$copy$start" log -1 --format='%h %s')" >&2
    fi
    # A child, not exec: the traps above must outlive the command.
    chroot "$copy" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        TERM="${TERM:-dumb}" LANG=C.UTF-8 /bin/bash -c 'cd "$1" && shift && exec "$@"' bash "$start" "$@"
)
