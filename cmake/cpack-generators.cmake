# Read by cpack once for each generator (CPACK_PROJECT_CONFIG_FILE): the .deb packs the installed game under
# the package's prefix; the tar.gz packs the portable folder, named after the release, and nothing else.
if(CPACK_GENERATOR STREQUAL "TGZ")
    set(CPACK_PACKAGE_FILE_NAME "${CPACK_VORN_PORTABLE_FILE_NAME}")
    set(CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_VORN_BUILD_DIR};vorn_royale;portable;/")
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
elseif(CPACK_GENERATOR STREQUAL "DEB")
    set(CPACK_PACKAGING_INSTALL_PREFIX "${CPACK_VORN_DEB_PREFIX}")
    set(CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_VORN_BUILD_DIR};vorn_royale;game;/")
endif()
