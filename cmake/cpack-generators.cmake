# Read by cpack (CPACK_PROJECT_CONFIG_FILE): the .deb packs the installed game under the package's prefix.
if(CPACK_GENERATOR STREQUAL "DEB")
    set(CPACK_PACKAGING_INSTALL_PREFIX "${CPACK_VORN_DEB_PREFIX}")
    set(CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_VORN_BUILD_DIR};vorn_royale;game;/")
endif()
