# Finds raylib 6.0 and leaves a `raylib` target behind, from the first of these that can be had:
#   1. an installed raylib 6.0 (its CMake package),
#   2. the raylib source carried by the raylib-sys crate 6.0.0: its one .crate file, checked against its pinned
#      SHA-256,
#   3. the upstream 6.0 release archive, checked against its SHA-256.
# VORN_RAYLIB_ORIGIN says which one served, in the configure output; VORN_RAYLIB_BUILT_FROM says it in a
# sentence that the releases' licence files, the manual page and the web zip carry. (The crates 5.5.0 and 5.5.1
# carry a later snapshot that calls itself "5.6-dev", not raylib 5.5.)
# A cross build (the Windows and arm64 editions) skips the installed package: a native raylib cannot serve it.
# The desktop editions built from source use raylib's OpenGL 2.1 back end (an installed raylib keeps its own).
#
# raylib built from source here keeps none of its own hotkeys: by default F12 writes a screenshot into the working
# folder, behind the game's back, and the game writes no file. An installed
# raylib keeps the options it was built with: configure warns when it still carries the screenshot hotkey.

set(VORN_RAYLIB_VERSION "6.0")
set(VORN_RAYLIB_CRATE_VERSION "6.0.0")
# The .crate file's SHA-256, as the registry's index gives it.
set(VORN_RAYLIB_CRATE_SHA256 "36be0f95d9ea818847eedf4a6a73cbd5331db5a558069747dae827ac3c12fdf8")
# Where the release archive is downloaded from (a mirror may be given; empty for none); its SHA-256 is checked
# whatever the host.
set(VORN_RAYLIB_ARCHIVE_URL "https://github.com/raysan5/raylib/archive/refs/tags/6.0.tar.gz" CACHE STRING
    "The upstream raylib 6.0 release archive")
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
    # Its source's path (the build folder) is kept out of the objects, as the game's is.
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

# The crate registry whose sparse index names the download host: crates.io's, unless another is given.
set(VORN_CRATE_INDEX_URL "https://index.crates.io" CACHE STRING "The sparse index of the crate registry")
# Where a downloaded .crate file is kept between configures; the user's cache folder by default.
if(DEFINED ENV{XDG_CACHE_HOME} AND IS_ABSOLUTE "$ENV{XDG_CACHE_HOME}")
    set(vorn_default_download_dir "$ENV{XDG_CACHE_HOME}/vorn-royale")
elseif(DEFINED ENV{HOME} AND IS_DIRECTORY "$ENV{HOME}" AND NOT "$ENV{HOME}" STREQUAL "/nonexistent")
    set(vorn_default_download_dir "$ENV{HOME}/.cache/vorn-royale")
else()
    set(vorn_default_download_dir "${CMAKE_BINARY_DIR}/downloads")
endif()
set(VORN_DOWNLOAD_DIR "${vorn_default_download_dir}" CACHE PATH "Where the pinned raylib-sys .crate file is kept")

# Sets OUT to a FILE_NAME whose SHA-256 is the pinned one, from cargo's download cache or VORN_DOWNLOAD_DIR; to
# nothing when neither holds one. A file with another checksum is passed over.
function(vorn_find_pinned_crate out file_name)
    set(cargo_home "$ENV{CARGO_HOME}")
    if(NOT cargo_home)
        set(cargo_home "$ENV{HOME}/.cargo")
    endif()
    file(GLOB candidates "${cargo_home}/registry/cache/*/${file_name}")
    foreach(candidate "${VORN_DOWNLOAD_DIR}/${file_name}" ${candidates})
        if(EXISTS "${candidate}")
            file(SHA256 "${candidate}" checksum)
            if(checksum STREQUAL VORN_RAYLIB_CRATE_SHA256)
                set(${out} "${candidate}" PARENT_SCOPE)
                return()
            endif()
            message(STATUS "raylib: ${candidate} is not the pinned crate (SHA-256 ${checksum}); passed over")
        endif()
    endforeach()
    set(${out} "" PARENT_SCOPE)
endfunction()

# Sets OUT to FILE_NAME downloaded into VORN_DOWNLOAD_DIR from the host the registry's index names (its
# config.json's "dl", with the markers of cargo's registry format), checked against the pinned SHA-256; to
# nothing, with the reason said, when it cannot be had.
function(vorn_download_pinned_crate out file_name)
    set(${out} "" PARENT_SCOPE)
    set(config "${CMAKE_BINARY_DIR}/raylib-crate-index-config.json")
    file(DOWNLOAD "${VORN_CRATE_INDEX_URL}/config.json" "${config}" STATUS status TIMEOUT 60 TLS_VERIFY ON)
    list(GET status 0 code)
    if(NOT code EQUAL 0)
        list(GET status 1 reason)
        message(STATUS "raylib: the crate registry's index (${VORN_CRATE_INDEX_URL}) could not be read: ${reason}")
        return()
    endif()
    file(READ "${config}" config_text)
    string(JSON dl ERROR_VARIABLE json_error GET "${config_text}" dl)
    if(json_error)
        message(STATUS "raylib: the crate registry's index gives no download host: ${json_error}")
        return()
    endif()
    set(crate raylib-sys)
    set(version "${VORN_RAYLIB_CRATE_VERSION}")
    if(dl MATCHES "{crate}|{version}|{prefix}|{lowerprefix}|{sha256-checksum}")
        string(REPLACE "{crate}" "${crate}" url "${dl}")
        string(REPLACE "{version}" "${version}" url "${url}")
        string(REPLACE "{prefix}" "ra/yl" url "${url}")
        string(REPLACE "{lowerprefix}" "ra/yl" url "${url}")
        string(REPLACE "{sha256-checksum}" "${VORN_RAYLIB_CRATE_SHA256}" url "${url}")
    else()
        set(url "${dl}/${crate}/${version}/download")
    endif()
    file(MAKE_DIRECTORY "${VORN_DOWNLOAD_DIR}")
    # Downloaded beside its place and moved there only once checked, so that a broken download is never found.
    set(partial "${VORN_DOWNLOAD_DIR}/${file_name}.part")
    file(DOWNLOAD "${url}" "${partial}" STATUS status TIMEOUT 300 TLS_VERIFY ON
         EXPECTED_HASH "SHA256=${VORN_RAYLIB_CRATE_SHA256}")
    list(GET status 0 code)
    if(NOT code EQUAL 0)
        list(GET status 1 reason)
        file(REMOVE "${partial}")
        message(STATUS "raylib: could not download ${url} with the pinned SHA-256: ${reason}")
        return()
    endif()
    file(RENAME "${partial}" "${VORN_DOWNLOAD_DIR}/${file_name}")
    message(STATUS "raylib: downloaded ${url} into ${VORN_DOWNLOAD_DIR}")
    set(${out} "${VORN_DOWNLOAD_DIR}/${file_name}" PARENT_SCOPE)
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

# 2. The raylib source the raylib-sys crate carries: its one .crate file, fetched alone from the crate registry and
# checked against the SHA-256 pinned above, then unpacked into the build folder. Nothing is resolved: cargo is
# not run, since `cargo fetch` resolves the crate's dependencies afresh to their newest versions (none of which
# the build uses), and raylib-sys 6.0.0's own manifest is edition 2024, which Debian 12's cargo (1.65) cannot read.
# The file is looked for first in cargo's download cache, then in VORN_DOWNLOAD_DIR, where a download is kept, so
# that a later configure (another build folder, a fresh clone) needs no network.
if(NOT VORN_RAYLIB_ORIGIN)
    set(crate_file_name "raylib-sys-${VORN_RAYLIB_CRATE_VERSION}.crate")
    vorn_find_pinned_crate(crate_file "${crate_file_name}")
    if(NOT crate_file)
        vorn_download_pinned_crate(crate_file "${crate_file_name}")
    endif()
    if(crate_file)
        set(crate_dir "${CMAKE_BINARY_DIR}/raylib-crate")
        set(crate_root "${crate_dir}/raylib-sys-${VORN_RAYLIB_CRATE_VERSION}")
        # Unpacked again whenever the folder lacks the stamp of this very file, so that a half-unpacked one is not
        # built.
        set(stamp "${crate_dir}/${VORN_RAYLIB_CRATE_SHA256}.unpacked")
        if(NOT EXISTS "${stamp}")
            file(REMOVE_RECURSE "${crate_dir}")
            file(ARCHIVE_EXTRACT INPUT "${crate_file}" DESTINATION "${crate_dir}"
                 PATTERNS "raylib-sys-${VORN_RAYLIB_CRATE_VERSION}/raylib/*")
            file(TOUCH "${stamp}")
        endif()
    endif()
    if(crate_file AND EXISTS "${crate_root}/raylib/CMakeLists.txt")
        vorn_add_raylib_source("${crate_root}/raylib")
        set(VORN_RAYLIB_ORIGIN "raylib-sys ${VORN_RAYLIB_CRATE_VERSION} crate source (${crate_file})")
        string(CONCAT VORN_RAYLIB_BUILT_FROM "raylib ${VORN_RAYLIB_VERSION}, built from the source that the raylib-sys "
            "${VORN_RAYLIB_CRATE_VERSION} crate carries (the .crate file's SHA-256: ${VORN_RAYLIB_CRATE_SHA256})")
    endif()
endif()

# 3. The upstream release archive, for a machine that reaches GitHub but not the crate registry.
if(NOT VORN_RAYLIB_ORIGIN AND NOT VORN_RAYLIB_ARCHIVE_URL)
    message(FATAL_ERROR "raylib: raylib 6.0 could not be had: no installed raylib, no raylib-sys "
        "${VORN_RAYLIB_CRATE_VERSION} crate (see above), and no release archive to download (VORN_RAYLIB_ARCHIVE_URL)")
endif()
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
