# Sourced by the scripts: configures a build folder with CMake and Ninja, again whenever its options change.
#   configure_build DIR [--with WRAPPER] CMAKE_ARG...
# DIR is configured from this checkout with exactly CMAKE_ARG... (through WRAPPER, such as emcmake, when given)
# when it has no build yet, or when it was last configured with other arguments: those are kept in
# DIR/vorn-configure-args. A changed set makes a fresh configuration (`cmake --fresh`), so that an option left
# out is gone too; Ninja then rebuilds only what the change touches.

configure_build() {
    local dir=$1
    shift
    local wrapper=()
    if [ "${1:-}" = "--with" ]; then
        wrapper=("$2")
        shift 2
    fi
    local record="$dir/vorn-configure-args"
    local wanted
    wanted=$(printf '%s\n' "${wrapper[@]}" "$@")
    if [ -f "$dir/build.ninja" ] && [ -f "$record" ] && [ "$(cat "$record")" = "$wanted" ]; then
        return 0
    fi
    local fresh=()
    [ -f "$dir/CMakeCache.txt" ] && fresh=(--fresh)
    "${wrapper[@]}" cmake "${fresh[@]}" -S . -B "$dir" -G Ninja "$@"
    printf '%s\n' "$wanted" >"$record"
}

# The build with AddressSanitizer and UndefinedBehaviorSanitizer that scripts/test and scripts/soak share, with
# the soak CTest runs in it VORN_SANITIZED_SOAK_FRAMES long (4,000,000 frames, about a minute, unless set).
#   configure_sanitized_build DIR
configure_sanitized_build() {
    configure_build "$1" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORN_SANITIZE=ON \
        -DVORN_SOAK_FRAMES="${VORN_SANITIZED_SOAK_FRAMES:-4000000}"
}
