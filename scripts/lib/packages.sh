# Sourced by the scripts: the Debian packages each kind of build needs, and the function that installs the ones
# that are missing, and only those.
#   install_missing_packages PACKAGE...
# On a system without dpkg and apt-get it says so and installs nothing: the build then says what is missing.
# A failing apt-get ends the calling script (set -e): call it as a plain command, not in a condition.

# Every build: CMake and Ninja, the certificates with which CMake checks the crate registry's and GitHub's hosts
# when it downloads raylib's source (cmake/raylib.cmake), and git, with which scripts/check-reproducible clones.
VORN_TOOL_PACKAGES=(cmake ninja-build ca-certificates git)
# The Linux game (scripts/setup, scripts/package): the compiler and the X11 and OpenGL headers raylib builds with.
VORN_LINUX_PACKAGES=("${VORN_TOOL_PACKAGES[@]}" g++ pkg-config
    libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxi-dev libgl-dev)
# What the tests run (scripts/setup --tests): GoogleTest, Python with Pillow (screenshots read) and python-xlib (the
# X calls of tools/testkit), Xvfb and xdotool, ImageMagick's screenshots, PulseAudio's null sink, Wine for the
# Windows edition, strace, the browsers of the web tests (tools/testkit/browsers.py: Chromium, Firefox, and
# WebKitGTK, whose library carries its MiniBrowser), the window manager that grows Firefox's window to full screen
# under Xvfb, and the desktop the away-and-back tests play on: a window manager with Alt+Tab and a second
# program's window that takes the focus (xcalc); and the Wayland desktops the Linux edition is played on too, each
# headless with XWayland: sway, and GNOME's mutter with a D-Bus session of its own and python3-dbus for its
# remote-desktop API; xhost, with which XWayland lets the tests' programs in.
VORN_TEST_PACKAGES=(libgtest-dev python3 python3-pil python3-xlib xvfb xauth xdotool imagemagick pulseaudio
    pulseaudio-utils wine64 strace chromium firefox-esr libwebkit2gtk-4.1-0 evilwm openbox x11-apps sway xwayland
    x11-xserver-utils mutter dbus-daemon python3-dbus)
# The Windows edition (scripts/build-windows): MinGW-w64's x86_64 compilers with POSIX threads, zip, and NSIS for
# the installer.
VORN_WINDOWS_PACKAGES=("${VORN_TOOL_PACKAGES[@]}" g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix zip nsis)
# The web edition (scripts/build-web): Debian's emscripten, the JavaScript parser its optimiser needs, zip, and
# node, which also runs the page's own scripts in the web tests.
VORN_WEB_PACKAGES=("${VORN_TOOL_PACKAGES[@]}" emscripten node-acorn nodejs zip)
# The releases (scripts/package): Debian's packaging tools and the validators of the desktop files.
VORN_RELEASE_PACKAGES=(dpkg-dev fakeroot file lintian desktop-file-utils appstream)

# The arm64 Linux edition (scripts/package), cross-built with Debian's aarch64 compilers against the arm64 X11
# and OpenGL libraries (multiarch, beside the native ones), and played in the tests through qemu-aarch64-static with
# the arm64 libraries its package depends on, Mesa's software driver and the sound server's client among them.
VORN_ARM64_PACKAGES=(g++-aarch64-linux-gnu qemu-user-static libc6:arm64 libstdc++6:arm64 libx11-dev:arm64
    libxrandr-dev:arm64 libxinerama-dev:arm64 libxcursor-dev:arm64 libxi-dev:arm64 libgl-dev:arm64 libxext6:arm64
    libxrender1:arm64 libgl1:arm64 libglx-mesa0:arm64 libgl1-mesa-dri:arm64 libpulse0:arm64)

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
    # As root apt-get runs as it is; any other user needs sudo, which resets the environment: the
    # non-interactive front end is handed to apt-get through env, past sudo.
    local as_root=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            echo "$(basename "$0"): cannot install ${missing[*]}: not root, and no sudo; install them as root" \
                "(apt-get install ${missing[*]}), or install sudo and allow this user to use it" >&2
            return 1
        fi
        as_root=(sudo)
    fi
    # Another apt-get may hold the lock for a while (a second build on the same machine): wait for it.
    local wait_for_lock=(-o DPkg::Lock::Timeout=600)
    "${as_root[@]}" apt-get "${wait_for_lock[@]}" update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${wait_for_lock[@]}" install -y -qq \
        --no-install-recommends "${missing[@]}"
}

# The arm64 packages need dpkg to know the architecture first; apt-get's update (in install_missing_packages) then
# fetches its package lists.
install_arm64_packages() {
    if command -v dpkg >/dev/null && ! dpkg --print-foreign-architectures | grep -qx arm64; then
        echo "$(basename "$0"): adding the arm64 architecture to dpkg"
        local sudo=()
        [ "$(id -u)" -ne 0 ] && sudo=(sudo)
        "${sudo[@]}" dpkg --add-architecture arm64
    fi
    install_missing_packages "${VORN_ARM64_PACKAGES[@]}"
}
