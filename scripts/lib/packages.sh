# Sourced by the scripts: installs the Debian packages that are missing, and only those.
#   install_missing_packages PACKAGE...
# On a system without dpkg and apt-get it says so and installs nothing: the build then says what is missing.
# A failing apt-get ends the calling script (set -e): call it as a plain command, not in a condition.

install_missing_packages() {
    if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
        echo "$(basename "$0"): not a Debian system; install by hand what the README lists" >&2
        return 0
    fi
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "$(basename "$0"): installing ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    # Another apt-get may hold the lock for a while (a second build on the same machine): wait for it.
    local wait_for_lock=(-o DPkg::Lock::Timeout=600)
    "${sudo[@]}" apt-get "${wait_for_lock[@]}" update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get "${wait_for_lock[@]}" install -y -qq \
        --no-install-recommends "${missing[@]}"
}
