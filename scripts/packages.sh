# shellcheck shell=bash
# Sourced: the Debian packages of scripts/packages.list, installed when
# missing, as root or through sudo.
#   pellmora_install PURPOSE...          those of each purpose named
#   pellmora_install_missing PACKAGE...  those named
#   pellmora_packages PURPOSE...         prints those of each purpose, one a line
# While another installation holds apt's lock (a fresh desktop runs its own
# updates at first), it is waited for, up to PELLMORA_APT_WAIT seconds
# (default 900).

pellmora_packages() {
    awk -v wanted=" $* " '
        /^[ \t]*(#|$)/ { next }
        /^[^ \t]/ { purpose = $1; sub(/:$/, "", purpose); known[purpose] = 1; $1 = "" }
        index(wanted, " " purpose " ") { for (i = 1; i <= NF; i++) if ($i != "") print $i }
        END {
            n = split(wanted, names, " ")
            for (i = 1; i <= n; i++) if (!(names[i] in known)) {
                print "scripts/packages.list names no purpose " names[i] > "/dev/stderr"
                exit 1
            }
        }' "$(dirname "${BASH_SOURCE[0]}")/packages.list"
}

pellmora_install() {
    local packages
    packages=$(pellmora_packages "$@") || return 1
    # shellcheck disable=SC2086 # one package a word
    pellmora_install_missing $packages
}

# apt-get ARGUMENTS as root, its output into LOG; tried again every few
# seconds while another installation holds apt's lock, until the time is up.
pellmora_apt() {
    local log=$1 limit=${PELLMORA_APT_WAIT:-900} waiting=0
    shift
    local deadline=$((SECONDS + limit))
    local held
    until "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "$@" >"$log" 2>&1; do
        held=$(grep -m 1 'Could not get lock' "$log") || return 1
        held=${held#E: }
        if ((SECONDS >= deadline)); then
            echo "apt is still in use after $limit seconds: $held" >&2
            echo "Another installation holds it (a desktop's own updates, say): let it finish, then try again." >&2
            return 1
        fi
        if ((!waiting)); then
            echo "Waiting for apt, which another installation is using (for up to $limit seconds):"
            echo "  $held"
            waiting=1
        fi
        sleep 5
    done
}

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
    if ! { pellmora_apt "$log" update -qq &&
        pellmora_apt "$log" install -y -qq --no-install-recommends "${missing[@]}"; }; then
        tail -n 40 "$log" >&2
        echo "Installing failed; the whole apt output is in $log" >&2
        return 1
    fi
    rm -f "$log"
    echo "Installed."
}
