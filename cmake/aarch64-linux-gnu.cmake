# Cross build of the arm64 Linux edition (a Raspberry Pi 4 or 5 on 64-bit Raspberry Pi OS, ARM laptops) with
# Debian's aarch64 compilers, against the arm64 X11 and OpenGL libraries installed beside the native ones
# (multiarch, under /usr/lib/aarch64-linux-gnu):
#   cmake -S . -B build-package-arm64 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
# scripts/package does this, and packs the result.

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(VORN_AARCH64_PREFIX aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${VORN_AARCH64_PREFIX}-gcc)
set(CMAKE_CXX_COMPILER ${VORN_AARCH64_PREFIX}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${VORN_AARCH64_PREFIX})

# Headers are shared by every architecture (/usr/include), libraries come from the arm64 folders only, and
# programs (python, gzip) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${VORN_AARCH64_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# An arm64 program runs here only through the emulator, named (this machine registers no binfmt_misc handler).
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static -L /)
