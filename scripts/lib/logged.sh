# Sourced by the scripts that keep a step's output out of sight: the step's output goes to a log, and only what
# the reader must see comes through.
#   run_logged LOG COMMAND...
# Runs COMMAND (a program or a function) with its output in LOG. Lines that say something is being installed
# (scripts/lib/packages.sh's "...: installing ...") still show, before any sudo prompt. When COMMAND fails it
# prints where the log is and its last lines, and returns COMMAND's status: under set -e the script ends there.
VORN_LOG_TAIL_LINES=${VORN_LOG_TAIL_LINES:-25}

run_logged() {
    local log=$1
    shift
    mkdir -p "$(dirname "$log")"
    local statuses errexit=0
    [[ $- == *e* ]] && errexit=1
    set +e
    "$@" 2>&1 | tee "$log" | grep --line-buffered -E '^[^ ]+: installing ' >&2
    statuses=("${PIPESTATUS[@]}")
    [ "$errexit" = 1 ] && set -e
    if [ "${statuses[0]}" -ne 0 ]; then
        echo "$(basename "$0"): failed (status ${statuses[0]}): $*" >&2
        echo "$(basename "$0"): its log is $log; its last lines:" >&2
        tail -n "$VORN_LOG_TAIL_LINES" "$log" | sed 's/^/    /' >&2
        return "${statuses[0]}"
    fi
    return 0
}
