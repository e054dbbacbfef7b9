# The web edition (scripts/build-web): the same game built with emscripten into vorn_royale.js and
# vorn_royale.wasm, which web/index.html loads. Included from CMakeLists.txt when the compiler is emscripten's.
#
# raylib comes from vorn_add_raylib_source with its web platform. Two adjustments go into raylib's rcore.c
# only, through cmake/raylib_web_compat.h: the two GLFW 3.3 functions that emscripten's GLFW 3.2 lacks, and its
# WindowShouldClose's 12 ms sleep, which only a program that keeps its own loop needs (through ASYNCIFY).

set(VORN_WEB_OPTIMIZE "-Oz" CACHE STRING "emscripten's optimisation level for the web edition (-O2, -Os, -Oz)")
option(VORN_WEB_ASYNCIFY "Keep raylib's sleep in WindowShouldClose and link with ASYNCIFY (for comparison)" OFF)

# A measurement-only build (tools/web/measure_frames.py builds it; never in dist/): the game's start-up and
# frame in the benchmark's match scenes.
add_executable(vorn_web_measure EXCLUDE_FROM_ALL tools/web/measure_scene.cpp bench/bench_scene.cpp)
target_include_directories(vorn_web_measure PRIVATE bench)
target_link_libraries(vorn_web_measure PRIVATE vorn_frame vorn_modules vorn_cursor_capture raylib)  # raylib after the modules

# Only rcore.c needs the header: it includes raylib's web platform (platforms/rcore_web.c), the one file that calls
# those GLFW functions and WindowShouldClose's sleep. miniaudio's own sleep in raudio.c is left alone.
set(vorn_web_compat "${PROJECT_SOURCE_DIR}/cmake/raylib_web_compat.h")
get_target_property(vorn_raylib_source_dir raylib SOURCE_DIR)
get_target_property(vorn_raylib_binary_dir raylib BINARY_DIR)
set_source_files_properties("${vorn_raylib_source_dir}/rcore.c" DIRECTORY "${vorn_raylib_binary_dir}" PROPERTIES
    COMPILE_OPTIONS "-include;${vorn_web_compat}" OBJECT_DEPENDS "${vorn_web_compat}")
if(VORN_WEB_ASYNCIFY)
    set_property(SOURCE "${vorn_raylib_source_dir}/rcore.c" DIRECTORY "${vorn_raylib_binary_dir}" APPEND PROPERTY
        COMPILE_DEFINITIONS VORN_WEB_ASYNCIFY)
    target_link_options(vorn_royale PRIVATE -sASYNCIFY)
    target_link_options(vorn_web_measure PRIVATE -sASYNCIFY)
endif()

# The last -O on a command line wins: these come after the build type's own.
foreach(target raylib vorn_modules vorn_cursor_capture vorn_frame vorn_royale vorn_web_measure)
    target_compile_options(${target} PRIVATE ${VORN_WEB_OPTIMIZE})
endforeach()

# The page, web/index.html with the window's title for its own (build-web/index.html, which scripts/build-web
# ships), loads vorn_royale.js, which loads vorn_royale.wasm. Blocks have no cap, so the heap
# grows; the page is the only environment; the game reads and writes no file, so it gets no file system (a
# quarter of the JavaScript); Module.onExit tells the page the game has ended.
foreach(target vorn_royale vorn_web_measure)
    target_link_options(${target} PRIVATE ${VORN_WEB_OPTIMIZE} -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
                        -sFILESYSTEM=0 -sEXIT_RUNTIME=0 --closure=0)
    set_target_properties(${target} PROPERTIES SUFFIX ".js")
endforeach()
configure_file("${PROJECT_SOURCE_DIR}/web/index.html" "${CMAKE_BINARY_DIR}/index.html" @ONLY)
