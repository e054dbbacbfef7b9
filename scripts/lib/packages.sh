# Sourced by the scripts: the Debian packages each kind of build needs, and the function that installs the ones
# that are missing, and only those.
#   install_missing_packages PACKAGE...
#   install_build_packages PACKAGE...   the same, plus cargo when raylib's source must come through it
# On a system without dpkg and apt-get it says so and installs nothing: the build then says what is missing.
# A failing apt-get ends the calling script (set -e): call it as a plain command, not in a condition.

# Every build: CMake and Ninja (and git, which cargo's fetch of raylib's source may use).
VORN_TOOL_PACKAGES=(cmake ninja-build git)
# The Linux game (scripts/setup, scripts/package): the compiler and the X11 and OpenGL headers raylib builds with.
VORN_LINUX_PACKAGES=("${VORN_TOOL_PACKAGES[@]}" g++ pkg-config
    libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxi-dev libgl-dev)
# What the tests run (scripts/setup --tests): GoogleTest, Python with Pillow (screenshots read) and python-xlib (the
# X calls of tools/testkit), Xvfb and xdotool, ImageMagick's screenshots, PulseAudio's null sink, Wine for the
# Windows edition, strace, the browsers of the web tests (tools/testkit/browsers.py: Chromium, Firefox, and
# WebKitGTK, whose library carries its MiniBrowser), and the window manager that grows Firefox's window to full
# screen under Xvfb.
VORN_TEST_PACKAGES=(libgtest-dev python3 python3-pil python3-xlib xvfb xauth xdotool imagemagick pulseaudio
    pulseaudio-utils wine64 strace chromium firefox-esr libwebkit2gtk-4.1-0 evilwm)
# The Windows edition (scripts/build-windows): MinGW-w64's x86_64 compilers with POSIX threads, zip, and NSIS for
# the installer.
VORN_WINDOWS_PACKAGES=("${VORN_TOOL_PACKAGES[@]}" g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix zip nsis)
# The web edition (scripts/build-web): Debian's emscripten, the JavaScript parser its optimiser needs, and zip.
VORN_WEB_PACKAGES=("${VORN_TOOL_PACKAGES[@]}" emscripten node-acorn zip)
# The releases (scripts/package): Debian's packaging tools and the validators of the desktop files.
VORN_RELEASE_PACKAGES=(dpkg-dev fakeroot file lintian desktop-file-utils appstream)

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

# raylib's source comes through cargo when no raylib is installed (cmake/raylib.cmake); Debian's cargo serves
# where rustup's is absent.
install_build_packages() {
    local packages=("$@")
    if ! command -v cargo >/dev/null && [ ! -x "$HOME/.cargo/bin/cargo" ]; then packages+=(cargo); fi
    install_missing_packages "${packages[@]}"
}
