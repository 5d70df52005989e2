# shellcheck shell=bash
# Sourced: pellmora_install_missing PACKAGE... installs those of the Debian
# packages that are not installed yet, as root or through sudo.

pellmora_install_missing() {
    local wanted=("$@") missing=() package
    for package in "${wanted[@]}"; do
        if ! dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null | grep -qx installed; then
            missing+=("$package")
        fi
    done
    if ((${#missing[@]} == 0)); then
        return 0
    fi
    local -a as_root=()
    if ((EUID != 0)); then
        command -v sudo >/dev/null || { echo "Need root or sudo to install: ${missing[*]}" >&2; return 1; }
        as_root=(sudo)
    fi
    echo "Installing missing Debian packages: ${missing[*]}"
    # apt's own chatter goes to a log, shown only when something fails.
    local log
    log=$(mktemp "${TMPDIR:-/tmp}/pellmora-apt.XXXXXX.log")
    if ! { "${as_root[@]}" apt-get update -qq &&
        "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
            apt-get install -y -qq --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
        tail -n 40 "$log" >&2
        echo "Installing failed; the whole apt output is in $log" >&2
        return 1
    fi
    rm -f "$log"
    echo "Installed."
}
