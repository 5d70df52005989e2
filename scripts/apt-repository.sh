#!/usr/bin/env bash
# Publishes Debian packages of Pellmora in a signed apt repository, for a
# lab's web server or file share:
#   scripts/apt-repository.sh [--key ID] [--gnupghome DIR] OUT DEB...
#   e.g. scripts/apt-repository.sh build-apt build-deb/*.deb
# OUT/public/ is what to serve: dists/bookworm (Debian 12) and dists/trixie
# (Debian 13), component main, amd64 and arm64, with InRelease and
# Release.gpg, pool/, and the public key for Signed-By,
# pellmora-archive-keyring.gpg. Each package goes to the suite its version
# names (~deb12u1: bookworm, ~deb13u1: trixie); a newer version replaces the
# older one there, so running it again with the next build publishes an
# upgrade. OUT/conf/ and OUT/db/ are the repository's own records; keep them
# with OUT/public/ to publish again.
#   --key ID         signs with that key of GNUPGHOME (the lab's own)
#   --gnupghome DIR  GNUPGHOME for signing; without --key, a test key (no
#                    passphrase) is made there when it holds none, and used
#                    again on later runs. Default: a temporary one, whose key
#                    is thrown away after this run.
#
# reprepro rather than apt-ftparchive: it keeps the pool and the per-suite
# indexes itself (one includedeb per package, older versions dropped) and
# signs both InRelease and Release.gpg from one SignWith line, where
# apt-ftparchive needs a configuration per suite and architecture plus
# gpg run by hand for each Release. The debug packages (-dbgsym) stay in
# main beside the program rather than in a separate *-debug suite as
# Debian's archive has them: the same sources entry then offers them, and
# one small program's symbols cost a lab's mirror nothing.
set -euo pipefail
key='' gnupghome=''
while (($# > 0)); do
    case $1 in
    --key) key=$2; shift 2 ;;
    --gnupghome) gnupghome=$2; shift 2 ;;
    *) break ;;
    esac
done
(($# >= 2)) || { echo "usage: scripts/apt-repository.sh [--key ID] [--gnupghome DIR] OUT DEB..." >&2; exit 2; }
if ! command -v reprepro >/dev/null || ! command -v gpg >/dev/null; then
    # shellcheck source-path=SCRIPTDIR source=packages.sh
    source "$(dirname "$0")/packages.sh"
    pellmora_install apt-repository
fi
out=$(mkdir -p "$1" && cd "$1" && pwd)
shift
debs=()
for deb in "$@"; do debs+=("$(cd "$(dirname "$deb")" && pwd)/$(basename "$deb")"); done

temporary=''
if [[ -n $gnupghome ]]; then
    mkdir -p "$gnupghome"
    gnupghome=$(cd "$gnupghome" && pwd)
else
    temporary=$(mktemp -d "${TMPDIR:-/tmp}/pellmora-apt-gnupg.XXXXXX")
    gnupghome=$temporary
fi
chmod 700 "$gnupghome"
export GNUPGHOME=$gnupghome
# The agent this run started for the key, stopped with it.
# Its trust database is never asked about: only this key signs.
gpg() { command gpg --batch --quiet --no-auto-check-trustdb "$@"; }
trap 'gpgconf --kill gpg-agent 2>/dev/null || true; [[ -z $temporary ]] || rm -rf "$temporary"' EXIT
if [[ -z $key ]]; then
    key=$(gpg --with-colons --list-secret-keys 2>/dev/null | awk -F : '$1 == "fpr" { print $10; exit }')
    if [[ -z $key ]]; then
        gpg --passphrase '' --quick-generate-key \
            'Pellmora test archive <archive@pellmora.invalid>' ed25519 sign never 2>"$gnupghome/made.log" ||
            { cat "$gnupghome/made.log" >&2; exit 1; }
        key=$(gpg --with-colons --list-secret-keys | awk -F : '$1 == "fpr" { print $10; exit }')
        echo "Signing with a test key made for this repository: $key"
    fi
fi
key=$(gpg --with-colons --list-secret-keys "$key" | awk -F : '$1 == "fpr" { print $10; exit }')
[[ -n $key ]] || { echo "No secret key to sign with in $GNUPGHOME" >&2; exit 1; }

mkdir -p "$out/conf" "$out/public"
: >"$out/conf/distributions"
for release in 12:bookworm 13:trixie; do
    cat >>"$out/conf/distributions" <<EOF
Origin: Pellmora
Label: Pellmora
Codename: ${release#*:}
Version: ${release%%:*}
Architectures: amd64 arm64
Components: main
Description: Pellmora for Debian ${release%%:*}
SignWith: $key

EOF
done
repository() { reprepro --silent --basedir "$out" --outdir "$out/public" "$@"; }

for deb in "${debs[@]}"; do
    version=$(dpkg-deb -f "$deb" Version)
    case $version in
    *~deb12u*) suite=bookworm ;;
    *~deb13u*) suite=trixie ;;
    *) echo "$deb: version $version names no Debian release (~deb12u1, ~deb13u1)" >&2; exit 1 ;;
    esac
    repository includedeb "$suite" "$deb"
done
# Also when no package was new, the indexes and signatures are made again.
repository export
gpg --export "$key" >"$out/public/pellmora-archive-keyring.gpg"
repository list bookworm
repository list trixie
