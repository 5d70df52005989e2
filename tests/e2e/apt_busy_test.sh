#!/usr/bin/env bash
# The set-up's installing while another installation holds apt's lock (a
# fresh desktop runs its own updates at first): it says so and waits, and
# installs once the lock is free; when the lock stays held past the time
# limit, it stops with a message that says why; any other failure of apt
# fails at once. Against stand-ins for apt-get, dpkg-query, sudo and sleep.
# Usage: apt_busy_test.sh SOURCE_DIR
set -uo pipefail
source_dir=$1

work=$(mktemp -d "${TMPDIR:-/tmp}/pellmora-apt.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
# The stand-in apt-get fails as the lock's holder makes it fail, until
# $work/held (a count of failures left, or "always") runs out; "broken"
# fails for another reason.
cat >"$work/bin/apt-get" <<'EOT'
#!/bin/bash
state=$PELLMORA_TEST_STATE
echo "apt-get $*" >>"$state/calls"
held=$(cat "$state/held")
if [[ $held == broken ]]; then
    echo "E: Unable to locate package $*" >&2
    exit 100
fi
if [[ $held == always ]] || ((held > 0)); then
    [[ $held == always ]] || echo $((held - 1)) >"$state/held"
    echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (unattended-upgr)" >&2
    echo "E: Unable to acquire the dpkg frontend lock (/var/lib/dpkg/lock-frontend), is another process using it?" >&2
    exit 100
fi
exit 0
EOT
printf '#!/bin/sh\nexit 1\n' >"$work/bin/dpkg-query" # nothing is installed
printf '#!/bin/sh\nexec "$@"\n' >"$work/bin/sudo"
printf '#!/bin/sh\necho slept >>"$PELLMORA_TEST_STATE/calls"\n' >"$work/bin/sleep"
chmod +x "$work/bin/"*

failed=0
fault() { echo "FAULT: $*"; failed=1; }

# Each row: the lock's state, the time limit, whether installing succeeds,
# and what its output must say.
while read -r name held limit wanted phrase; do
    state=$work/$name
    mkdir "$state"
    echo "$held" >"$state/held"
    output=$(PATH=$work/bin:$PATH PELLMORA_TEST_STATE=$state PELLMORA_APT_WAIT=$limit TMPDIR=$state \
        bash -c 'source "$1/scripts/packages.sh" && pellmora_install_missing some-package' bash "$source_dir" 2>&1)
    status=$?
    if [[ $wanted == installs ]]; then
        ((status == 0)) || fault "$name: status $status: $output"
        grep -q 'install .*some-package' "$state/calls" || fault "$name: never installed"
    else
        ((status != 0)) || fault "$name: status 0: $output"
    fi
    grep -qF "${phrase//_/ }" <<<"$output" || fault "$name: does not say '${phrase//_/ }': $output"
    waits=$(grep -c slept "$state/calls")
    case $name in
    free | broken) ((waits == 0)) || fault "$name: waited $waits times" ;;
    busy) ((waits == 3)) || fault "$name: waited $waits times, not 3" ;;
    esac
done <<'EOT'
free    0      900 installs Installed.
busy    3      900 installs Waiting_for_apt,_which_another_installation_is_using
stuck   always 0   fails    apt_is_still_in_use_after_0_seconds
broken  broken 900 fails    Unable_to_locate_package
EOT
((failed == 0)) && echo "apt busy: waited for, and a lock held too long said so"
exit "$failed"
