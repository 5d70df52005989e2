#!/usr/bin/env bash
# Runs the README's test command, or another command, in a fresh minimal
# root of a Debian suite, as a new user would on a fresh machine: as root,
# with nothing installed but apt and bash, in a clone of this checkout's
# committed HEAD (changes not committed are not tested).
#   scripts/debian.sh SUITE [COMMAND...]   e.g. scripts/debian.sh trixie
# The root is made once and kept; see scripts/debian-root.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
(($# >= 1)) || { echo "usage: $0 SUITE [COMMAND...]" >&2; exit 2; }
suite=$1
shift
(($# > 0)) || set -- ./test.sh
source scripts/debian-root.sh
root=$(debian_root "$suite")
in_debian_root --clone . "$root" "$@"
