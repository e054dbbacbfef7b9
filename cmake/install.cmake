# The release: what `cmake --install` puts where (Debian's layout for games), the files a desktop expects (the
# desktop entry, the icons, the AppStream metainfo, the manual page), the Windows .exe's icon, the .deb that CPack
# makes and the portable folder that `scripts/package` packs into the tar.gz. Its sources are in packaging/.
#
# The version is the project's (PROJECT_VERSION): no script and no release file writes it by hand. Only the game's
# own texts carry it too (the window's, the lobby's and the studio's titles, constants of the game that its tests
# check word for word). The release date is the one below, the one place it is written; the controls come from packaging/controls.txt.

set(VORN_APP_ID "org.vornroyale.VornRoyale")  # an application id, not an address: the project has none
set(VORN_PACKAGE_NAME "vorn-royale")
set(VORN_MAINTAINER "the VORN ROYALE developers <developers@vornroyale.invalid>")  # .invalid: no mailbox yet
set(VORN_RELEASE_DATE "2026-12-17")  # the one place the release date is written; the rest is made from it
set(VORN_PACKAGING_DIR "${PROJECT_SOURCE_DIR}/packaging")
# The icon's sizes, in pixels: one PNG for each in packaging/icon/, as packaging/icon/draw_icon.cpp draws them.
file(GLOB vorn_icon_pngs CONFIGURE_DEPENDS "${VORN_PACKAGING_DIR}/icon/vorn_royale_*.png")
set(VORN_ICON_SIZES "")
foreach(png ${vorn_icon_pngs})
    string(REGEX REPLACE ".*/vorn_royale_([0-9]+)\\.png$" "\\1" size "${png}")
    list(APPEND VORN_ICON_SIZES ${size})
endforeach()

# The release's moment: the start (00:00 UTC) of the release date, in seconds since 1970 (days from the civil
# date, as in Howard Hinnant's algorithm); not later in the day, so that nobody unpacks files from the future on
# the release day. The releases' files carry it as their time (SOURCE_DATE_EPOCH), and Debian's changelog as
# RFC 2822, which string(TIMESTAMP) writes from SOURCE_DATE_EPOCH.
string(REGEX MATCH "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$" date_matched "${VORN_RELEASE_DATE}")
if(NOT date_matched)
    message(FATAL_ERROR "VORN_RELEASE_DATE is not a YYYY-MM-DD date: ${VORN_RELEASE_DATE}")
endif()
math(EXPR year "${CMAKE_MATCH_1}")  # math(EXPR) drops the leading zeros
math(EXPR month "${CMAKE_MATCH_2}")
math(EXPR day "${CMAKE_MATCH_3}")
if(month LESS_EQUAL 2)  # the year starts in March, so that February's leap day comes last
    math(EXPR year "${year} - 1")
    math(EXPR month "${month} + 9")
else()
    math(EXPR month "${month} - 3")
endif()
math(EXPR year_of_era "${year} % 400")
math(EXPR day_of_era "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + (153 * ${month} + 2) / 5
                      + ${day} - 1")
set(seconds_per_day 86400)
math(EXPR VORN_RELEASE_EPOCH "((${year} / 400) * 146097 + ${day_of_era} - 719468) * ${seconds_per_day}")
set(outer_source_date_epoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} "${VORN_RELEASE_EPOCH}")
string(TIMESTAMP VORN_RELEASE_DATE_RFC2822 "%a, %d %b %Y %H:%M:%S +0000" UTC)
string(TIMESTAMP release_date_check "%Y-%m-%d" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${outer_source_date_epoch}")
if(NOT release_date_check STREQUAL VORN_RELEASE_DATE)
    message(FATAL_ERROR "VORN_RELEASE_DATE ${VORN_RELEASE_DATE} is not a day of the calendar")
endif()

# The version and the release's moment for the scripts, which never write them themselves.
file(WRITE "${CMAKE_BINARY_DIR}/release-version.txt" "${PROJECT_VERSION}\n")
file(WRITE "${CMAKE_BINARY_DIR}/release-epoch.txt" "${VORN_RELEASE_EPOCH}\n")

# The controls, from packaging/controls.txt (input | where | what it does, one a line): as the how-to files list
# them (VORN_CONTROLS_TEXT) and as the manual page's CONTROLS section (VORN_CONTROLS_MAN).
set(vorn_controls_file "${VORN_PACKAGING_DIR}/controls.txt")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${vorn_controls_file}")
file(STRINGS "${vorn_controls_file}" vorn_control_lines REGEX "^[^#]")
set(vorn_controls_input_width 31)  # characters: the how-to's column of inputs
set(vorn_controls_text "")
set(vorn_controls_man "")
foreach(line IN LISTS vorn_control_lines)
    if(NOT line MATCHES "^(.+) \\| (.+) \\| (.+)$")
        message(FATAL_ERROR "${vorn_controls_file}: not input | where | what: ${line}")
    endif()
    set(input "${CMAKE_MATCH_1}")
    set(where "${CMAKE_MATCH_2}")
    set(what "${CMAKE_MATCH_3}")
    string(LENGTH "${input}" input_length)
    math(EXPR padding "${vorn_controls_input_width} - ${input_length}")
    string(REPEAT " " ${padding} spaces)
    string(APPEND vorn_controls_text "  ${input}${spaces}${where}: ${what}\n")
    string(SUBSTRING "${where}" 0 1 where_first)
    string(SUBSTRING "${where}" 1 -1 where_rest)
    string(TOUPPER "${where_first}" where_first)
    string(APPEND vorn_controls_man ".TP\n.B ${input}\n${where_first}${where_rest}: ${what}.\n")
endforeach()
# Without the last line's end: the templates put each block on a line of its own.
string(REGEX REPLACE "\n$" "" VORN_CONTROLS_TEXT "${vorn_controls_text}")
string(REGEX REPLACE "\n$" "" VORN_CONTROLS_MAN "${vorn_controls_man}")
set(release_dir "${CMAKE_BINARY_DIR}/release")

# The notices of what the program links, naming the raylib it was built from (cmake/raylib.cmake), for every
# edition: the Linux packages install them, scripts/build-windows and scripts/build-web pack them.
configure_file("${VORN_PACKAGING_DIR}/debian/copyright.in" "${release_dir}/copyright" @ONLY)

# The Windows edition: the icon, the application manifest and the version resource, compiled with windres, and the
# installer's script, which scripts/build-windows gives to makensis. Nothing is installed from it by CMake.
if(WIN32)
    enable_language(RC)
    set(VORN_WINDOWS_ICON "${VORN_PACKAGING_DIR}/windows/vorn_royale.ico")
    set(VORN_WINDOWS_MANIFEST "${CMAKE_BINARY_DIR}/vorn_royale.manifest")
    configure_file("${VORN_PACKAGING_DIR}/windows/vorn_royale.manifest.in" "${VORN_WINDOWS_MANIFEST}" @ONLY)
    configure_file("${VORN_PACKAGING_DIR}/windows/vorn_royale.rc.in" "${CMAKE_BINARY_DIR}/vorn_royale.rc" @ONLY)
    target_sources(vorn_royale PRIVATE "${CMAKE_BINARY_DIR}/vorn_royale.rc")
    set_property(SOURCE "${CMAKE_BINARY_DIR}/vorn_royale.rc" APPEND PROPERTY OBJECT_DEPENDS
                 "${VORN_WINDOWS_ICON};${VORN_WINDOWS_MANIFEST}")
    configure_file("${VORN_PACKAGING_DIR}/windows/installer.nsi.in" "${CMAKE_BINARY_DIR}/installer.nsi" @ONLY)
    # The zip's how-to (scripts/build-windows packs it).
    configure_file("${VORN_PACKAGING_DIR}/windows/HOW-TO-RUN.txt.in" "${release_dir}/HOW-TO-RUN.txt" @ONLY)
    return()
endif()
# The rest is Linux's: the web edition, for one, packs itself.
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
    return()
endif()

# The icon's maker, run by packaging/icon/regenerate.sh: the operative drawn by the game's own code. Not part of
# the game, and built only when asked for.
add_executable(vorn_icon EXCLUDE_FROM_ALL "${VORN_PACKAGING_DIR}/icon/draw_icon.cpp")
target_link_libraries(vorn_icon PRIVATE vorn_modules raylib)

# The processor the game is built for, as Debian names it (the .deb's architecture) and as the portable folder's
# how-to names it for a player: the native build's, or the arm64 edition's (cmake/aarch64-linux-gnu.cmake).
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
    set(VORN_DEBIAN_ARCHITECTURE "arm64")
    set(VORN_LINUX_MACHINE_TEXT "arm64: a Raspberry Pi 4 or 5 on 64-bit Raspberry Pi OS, an ARM laptop")
else()
    set(VORN_DEBIAN_ARCHITECTURE "amd64")
    set(VORN_LINUX_MACHINE_TEXT "x86-64")
endif()

include(GNUInstallDirs)
set(VORN_INSTALL_GAMESDIR "games" CACHE STRING "Where the game's program goes, under the prefix (Debian: games)")
set(VORN_INSTALL_DEBIAN_DOCDIR "${CMAKE_INSTALL_DATADIR}/doc/${VORN_PACKAGE_NAME}")
# Directories made by the install get these, whatever the umask of the machine that packs.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The files made from packaging/: the desktop entry twice (installed, it starts the program by its full path;
# in the portable folder, by its name on the PATH), the metainfo, the portable folder's how-to, the changelog and
# the manual page.
set(VORN_DESKTOP_EXEC "${CMAKE_INSTALL_PREFIX}/${VORN_INSTALL_GAMESDIR}/vorn_royale")
configure_file("${VORN_PACKAGING_DIR}/vorn_royale.desktop.in" "${release_dir}/installed/${VORN_APP_ID}.desktop" @ONLY)
set(VORN_DESKTOP_EXEC "vorn_royale")
configure_file("${VORN_PACKAGING_DIR}/vorn_royale.desktop.in" "${release_dir}/portable/${VORN_APP_ID}.desktop" @ONLY)
configure_file("${VORN_PACKAGING_DIR}/vorn_royale.metainfo.xml.in" "${release_dir}/${VORN_APP_ID}.metainfo.xml"
               @ONLY)
configure_file("${VORN_PACKAGING_DIR}/HOW-TO-RUN.txt.in" "${release_dir}/portable/HOW-TO-RUN.txt" @ONLY)
configure_file("${VORN_PACKAGING_DIR}/debian/changelog.in" "${release_dir}/changelog" @ONLY)
# The manual page names the raylib it was built from, its hyphens written as roff's.
string(REPLACE "-" "\\-" VORN_RAYLIB_BUILT_FROM_MAN "${VORN_RAYLIB_BUILT_FROM}")
configure_file("${VORN_PACKAGING_DIR}/vorn_royale.6.in" "${release_dir}/vorn_royale.6" @ONLY)

# Debian wants the manual page and the changelog compressed, without a timestamp inside (gzip -n).
find_program(VORN_GZIP gzip REQUIRED)
add_custom_command(OUTPUT "${release_dir}/vorn_royale.6.gz"
                   COMMAND "${VORN_GZIP}" -9nc "${release_dir}/vorn_royale.6" > "${release_dir}/vorn_royale.6.gz"
                   DEPENDS "${release_dir}/vorn_royale.6" VERBATIM)
add_custom_command(OUTPUT "${release_dir}/changelog.gz"
                   COMMAND "${VORN_GZIP}" -9nc "${release_dir}/changelog" > "${release_dir}/changelog.gz"
                   DEPENDS "${release_dir}/changelog" VERBATIM)
add_custom_target(vorn_release_files ALL DEPENDS "${release_dir}/vorn_royale.6.gz" "${release_dir}/changelog.gz")

# The installed game (the default component): Debian's layout, under any prefix.
install(TARGETS vorn_royale RUNTIME DESTINATION "${VORN_INSTALL_GAMESDIR}" COMPONENT game)
install(FILES "${release_dir}/installed/${VORN_APP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications"
        COMPONENT game)
foreach(size ${VORN_ICON_SIZES})
    install(FILES "${VORN_PACKAGING_DIR}/icon/vorn_royale_${size}.png"
            DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps" RENAME "${VORN_APP_ID}.png"
            COMPONENT game)
endforeach()
install(FILES "${release_dir}/${VORN_APP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo"
        COMPONENT game)
install(FILES "${release_dir}/vorn_royale.6.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6" COMPONENT game)
install(FILES "${release_dir}/copyright" "${release_dir}/changelog.gz"
        DESTINATION "${VORN_INSTALL_DEBIAN_DOCDIR}" COMPONENT game)

# The portable folder (the tar.gz only, which scripts/package packs from `cmake --install --component portable`):
# everything side by side, the program started from where it lies.
install(TARGETS vorn_royale RUNTIME DESTINATION . COMPONENT portable EXCLUDE_FROM_ALL)
install(FILES "${release_dir}/portable/${VORN_APP_ID}.desktop" "${release_dir}/portable/HOW-TO-RUN.txt"
              "${PROJECT_SOURCE_DIR}/LICENSE"
        DESTINATION . COMPONENT portable EXCLUDE_FROM_ALL)
install(FILES "${release_dir}/copyright" DESTINATION . RENAME THIRD-PARTY-NOTICES.txt
        COMPONENT portable EXCLUDE_FROM_ALL)
install(FILES "${VORN_PACKAGING_DIR}/icon/vorn_royale_256.png" DESTINATION . RENAME "${VORN_APP_ID}.png"
        COMPONENT portable EXCLUDE_FROM_ALL)

# The .deb. cmake/cpack-generators.cmake gives it the installed game's component. The tar.gz is not CPack's: its
# archives record the building user and the files' own times.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "${VORN_PACKAGE_NAME}")
set(CPACK_PACKAGE_VENDOR "the VORN ROYALE developers")
set(CPACK_PACKAGE_CONTACT "${VORN_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small 3D arena shooter with a lobby")
# Lines of at most 80 columns, as Debian's control file wants them.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Dress your operative, pick one of five arenas and one of twelve guns, and"
    "deploy into a fifteen-minute match against eight bot operatives, seen over"
    "your operative's shoulder. The bots walk straight at you and strike on"
    "contact; every kill pays 25 LODS. Place cover blocks, sprint and jump, and"
    "change body, shirt, bottoms, shoes and backpack in the outfit studio.")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_STRIP_FILES ON)
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/cpack-generators.cmake")
set(CPACK_VORN_DEB_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_VORN_BUILD_DIR "${CMAKE_BINARY_DIR}")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # vorn-royale_VERSION_ARCH.deb
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE "${VORN_DEBIAN_ARCHITECTURE}")
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VORN_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# raylib's GLFW opens the X11 and OpenGL libraries, and miniaudio the sound server's, with dlopen, where
# dpkg-shlibdeps cannot see them: they are named here. Without a sound library the game runs silent.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libx11-6, libxcursor1, libxext6, libxi6, libxinerama1, libxrandr2, libxrender1, libgl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libpulse0 | libasound2")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
