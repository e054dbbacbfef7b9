# Finds raylib 6.0 and leaves a `raylib` target behind, from the first of these that can be had:
#   1. an installed raylib 6.0 (its CMake package),
#   2. the raylib source carried by the raylib-sys crate, pinned at 6.0.0 (its checksum checked) and downloaded
#      with `cargo fetch`,
#   3. the upstream 6.0 release archive, checked against its SHA-256.
# VORN_RAYLIB_ORIGIN says which one served, in a sentence that the releases' licence files, the manual page and
# the web zip carry; the configure output says it too. (The crates 5.5.0 and 5.5.1 carry a later snapshot that
# calls itself "5.6-dev", not raylib 5.5.)
# A cross build (the Windows and arm64 editions) skips the installed package: a native raylib cannot serve it.
# The desktop editions built from source use raylib's OpenGL 2.1 back end (an installed raylib keeps its own).
#
# raylib built from source here keeps none of its own hotkeys: by default F12 writes a screenshot into the working
# folder, behind the game's back, and the game writes no file. An installed
# raylib keeps the options it was built with: configure warns when it still carries the screenshot hotkey.

set(VORN_RAYLIB_VERSION "6.0")
set(VORN_RAYLIB_CRATE_VERSION "6.0.0")
# The .crate file's SHA-256, as the registry's index gives it and cargo checks on download.
set(VORN_RAYLIB_CRATE_SHA256 "36be0f95d9ea818847eedf4a6a73cbd5331db5a558069747dae827ac3c12fdf8")
set(VORN_RAYLIB_ARCHIVE_URL "https://github.com/raysan5/raylib/archive/refs/tags/6.0.tar.gz")
set(VORN_RAYLIB_ARCHIVE_SHA256 "2b3ee1e2120c7a0796b33062c7e9a694dd8a8caa56a96319ac8c8ecf54a90d0b")

option(VORN_USE_INSTALLED_RAYLIB "Use an installed raylib when one is found" ON)

# raylib is built with the game's sanitizers when the game is (VORN_SANITIZE), so that they see into it too.
set(VORN_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)

function(vorn_add_raylib_source source_dir)
    set(BUILD_EXAMPLES OFF CACHE BOOL "" FORCE)
    # The web edition (emscripten) builds raylib's web platform from the same source, with the same options.
    if(EMSCRIPTEN)
        set(PLATFORM "Web" CACHE STRING "" FORCE)
    else()
        set(PLATFORM "Desktop" CACHE STRING "" FORCE)
    endif()
    set(BUILD_SHARED_LIBS OFF CACHE BOOL "" FORCE)
    # The desktop editions draw through raylib's OpenGL 2.1 back end: they start wherever the driver offers 2.1 or
    # newer (a Raspberry Pi's 3.1, older graphics chips, virtual machines), and the game draws nothing that needs
    # more. The web edition keeps the WebGL back end of raylib's web platform.
    if(NOT EMSCRIPTEN)
        set(OPENGL_VERSION "2.1" CACHE STRING "" FORCE)
    endif()
    # Every other option keeps raylib's default (its config.h). Not through raylib's CUSTOMIZE_BUILD: 6.0's CMake
    # then reads every `#define SUPPORT_X 0` of config.h as ON, and SUPPORT_CUSTOM_FRAME_CONTROL among them
    # would leave the swap and the input to the game. The one option changed is defined on raylib's target
    # below, ahead of config.h's own `#ifndef` default.
    set(CUSTOMIZE_BUILD OFF CACHE BOOL "" FORCE)
    if(VORN_SANITIZE)
        list(JOIN VORN_SANITIZER_FLAGS " " sanitizer_flags)
        string(APPEND CMAKE_C_FLAGS " ${sanitizer_flags}")
    endif()
    # Its source's path (cargo's cache, the build folder) is kept out of the objects, as the game's is.
    add_compile_options("-ffile-prefix-map=${source_dir}=raylib")
    add_subdirectory("${source_dir}" "${CMAKE_BINARY_DIR}/raylib" EXCLUDE_FROM_ALL SYSTEM)
    # F12 would write screenshot000.png into the working folder.
    target_compile_definitions(raylib PRIVATE SUPPORT_SCREEN_CAPTURE=0)
endfunction()

# The library file of an installed raylib still holds the name its F12 hotkey gives a screenshot when it was
# built with that hotkey.
function(vorn_warn_of_raylib_hotkeys)
    foreach(property IMPORTED_LOCATION IMPORTED_LOCATION_RELEASE IMPORTED_LOCATION_NOCONFIG)
        get_target_property(library raylib ${property})
        if(library AND EXISTS "${library}")
            file(STRINGS "${library}" hotkey_names REGEX "screenshot%03i\\.png" LIMIT_COUNT 1)
            if(hotkey_names)
                message(WARNING "raylib: the installed raylib (${library}) was built with its screenshot hotkeys: "
                    "in the game F12 would write screenshot000.png into the working folder. "
                    "Configure with -DVORN_USE_INSTALLED_RAYLIB=OFF to build raylib without them.")
            endif()
            return()
        endif()
    endforeach()
endfunction()

# 1. An installed raylib; not for a sanitized build, which needs raylib built with the sanitizers.
if(VORN_USE_INSTALLED_RAYLIB AND NOT CMAKE_CROSSCOMPILING AND NOT VORN_SANITIZE)
    find_package(raylib ${VORN_RAYLIB_VERSION} CONFIG QUIET)
    if(raylib_FOUND AND TARGET raylib)
        set(VORN_RAYLIB_ORIGIN "installed package (${raylib_DIR})")
        set(VORN_RAYLIB_VERSION "${raylib_VERSION}")
        set(VORN_RAYLIB_BUILT_FROM "raylib ${raylib_VERSION}, as installed on the machine that built it")
        vorn_warn_of_raylib_hotkeys()
    endif()
endif()

# 2. The crate's copy of the raylib source, fetched into cargo's own cache.
if(NOT VORN_RAYLIB_ORIGIN)
    find_program(VORN_CARGO cargo HINTS "$ENV{HOME}/.cargo/bin")
    if(VORN_CARGO)
        set(crate_dir "${CMAKE_BINARY_DIR}/raylib-crate")
        file(MAKE_DIRECTORY "${crate_dir}/src")
        file(WRITE "${crate_dir}/src/lib.rs" "")
        file(WRITE "${crate_dir}/Cargo.toml"
            "[package]\nname = \"vorn-raylib-source\"\nversion = \"0.0.0\"\nedition = \"2021\"\npublish = false\n"
            "[dependencies]\nraylib-sys = \"=${VORN_RAYLIB_CRATE_VERSION}\"\n")
        # Through the crate registry's sparse index, which sends only the few index files the crate needs,
        # where cargo's older git index first clones the whole registry's index from GitHub (a large download,
        # and none at all where GitHub cannot be reached but the registry can). Cargo reads it so by default
        # from 1.70 and when told from 1.68; Debian 12's cargo (1.65) has it as an unstable option, which its
        # stable build takes only with RUSTC_BOOTSTRAP set, for these two commands alone.
        execute_process(COMMAND "${VORN_CARGO}" --version OUTPUT_VARIABLE cargo_version ERROR_QUIET)
        string(REGEX MATCH "[0-9]+\\.[0-9]+" cargo_version "${cargo_version}")
        if(cargo_version AND cargo_version VERSION_LESS 1.68)
            set(cargo ${CMAKE_COMMAND} -E env RUSTC_BOOTSTRAP=1 "${VORN_CARGO}" -Z sparse-registry)
        else()
            set(cargo ${CMAKE_COMMAND} -E env CARGO_REGISTRIES_CRATES_IO_PROTOCOL=sparse "${VORN_CARGO}")
        endif()
        execute_process(COMMAND ${cargo} fetch --quiet --manifest-path "${crate_dir}/Cargo.toml"
                        RESULT_VARIABLE fetch_result ERROR_VARIABLE fetch_error)
        if(fetch_result EQUAL 0)
            execute_process(COMMAND ${cargo} metadata --format-version 1 --offline
                                    --manifest-path "${crate_dir}/Cargo.toml"
                            RESULT_VARIABLE metadata_result OUTPUT_VARIABLE metadata ERROR_QUIET)
        endif()
        if(fetch_result EQUAL 0 AND metadata_result EQUAL 0)
            string(JSON package_count LENGTH "${metadata}" packages)
            math(EXPR last_package "${package_count} - 1")
            foreach(i RANGE ${last_package})
                string(JSON name GET "${metadata}" packages ${i} name)
                string(JSON version GET "${metadata}" packages ${i} version)
                if(name STREQUAL "raylib-sys" AND version STREQUAL VORN_RAYLIB_CRATE_VERSION)
                    string(JSON manifest GET "${metadata}" packages ${i} manifest_path)
                    get_filename_component(crate_root "${manifest}" DIRECTORY)
                endif()
            endforeach()
        else()
            message(STATUS "raylib: cargo could not fetch raylib-sys ${VORN_RAYLIB_CRATE_VERSION}: ${fetch_error}")
        endif()
        # Cargo checks the downloaded .crate against the registry index's checksum and writes that checksum into
        # Cargo.lock; it must be the one pinned above, so that a crate republished under the same version is
        # refused, not built.
        if(crate_root)
            file(READ "${crate_dir}/Cargo.lock" lock)
            string(REGEX MATCH "name = \"raylib-sys\"\n[^[]*checksum = \"([0-9a-f]*)\"" _ "${lock}")
            if(NOT CMAKE_MATCH_1 STREQUAL VORN_RAYLIB_CRATE_SHA256)
                message(FATAL_ERROR "raylib: the raylib-sys ${VORN_RAYLIB_CRATE_VERSION} crate's checksum is not "
                    "the one pinned in cmake/raylib.cmake (${VORN_RAYLIB_CRATE_SHA256}): Cargo.lock gives "
                    "'${CMAKE_MATCH_1}'")
            endif()
        endif()
        if(crate_root AND EXISTS "${crate_root}/raylib/CMakeLists.txt")
            vorn_add_raylib_source("${crate_root}/raylib")
            set(VORN_RAYLIB_ORIGIN "raylib-sys ${VORN_RAYLIB_CRATE_VERSION} crate source (${crate_root}/raylib)")
            string(CONCAT VORN_RAYLIB_BUILT_FROM "raylib ${VORN_RAYLIB_VERSION}, built from the source that the raylib-sys "
                "${VORN_RAYLIB_CRATE_VERSION} crate carries (the .crate file's SHA-256: ${VORN_RAYLIB_CRATE_SHA256})")
        endif()
    endif()
endif()

# 3. The upstream release archive, for a machine with internet and without cargo.
if(NOT VORN_RAYLIB_ORIGIN)
    include(FetchContent)
    FetchContent_Declare(raylib_upstream
        URL "${VORN_RAYLIB_ARCHIVE_URL}"
        URL_HASH "SHA256=${VORN_RAYLIB_ARCHIVE_SHA256}"
        DOWNLOAD_EXTRACT_TIMESTAMP TRUE)
    FetchContent_GetProperties(raylib_upstream)
    if(NOT raylib_upstream_POPULATED)
        FetchContent_Populate(raylib_upstream)
    endif()
    vorn_add_raylib_source("${raylib_upstream_SOURCE_DIR}")
    set(VORN_RAYLIB_ORIGIN "upstream ${VORN_RAYLIB_VERSION} release archive (${VORN_RAYLIB_ARCHIVE_URL})")
    string(CONCAT VORN_RAYLIB_BUILT_FROM "raylib ${VORN_RAYLIB_VERSION}, built from its upstream release archive "
        "${VORN_RAYLIB_ARCHIVE_URL} (SHA-256: ${VORN_RAYLIB_ARCHIVE_SHA256})")
endif()

message(STATUS "raylib: using the ${VORN_RAYLIB_ORIGIN}: ${VORN_RAYLIB_BUILT_FROM}")
