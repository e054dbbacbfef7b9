/* cmake/raylib_web_compat.h
 * Forced into raylib's rcore.c (-include, cmake/web.cmake), the one raylib file that includes its web platform;
 * never into the game's code nor into raylib's other files. Two gaps between raylib 6.0's web
 * platform and the GLFW 3.2 that Debian's emscripten 3.1.6 carries, and one call that the browser's frame loop
 * must not make. (Without this header raylib 6.0's rcore.c stops on those two functions, three calls.) */
#ifndef VORN_RAYLIB_WEB_COMPAT_H
#define VORN_RAYLIB_WEB_COMPAT_H

/* raylib includes GLFW without any OpenGL header of its own; so does this. */
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

/* GLFW 3.3 functions that raylib calls: a browser window has no resizable attribute to set and no content scale
 * callback to call (raylib calls the latter only for FLAG_WINDOW_HIGHDPI, which the game does not ask for). */
static inline void glfwSetWindowAttrib(GLFWwindow* window, int attrib, int value) {
    (void)window;
    (void)attrib;
    (void)value;
}

typedef void (*GLFWwindowcontentscalefun)(GLFWwindow* window, float xscale, float yscale);

static inline GLFWwindowcontentscalefun glfwSetWindowContentScaleCallback(GLFWwindow* window,
                                                                          GLFWwindowcontentscalefun callback) {
    (void)window;
    (void)callback;
    return 0;
}

/* raylib's web WindowShouldClose sleeps 12 ms through emscripten_sleep, for programs that run their own loop
 * (which needs ASYNCIFY, a larger and slower build). The game hands its loop to the browser, which already
 * waits for the next frame: the sleep only cost a frame's time. raylib's call is turned into this no-op; the
 * declaration that emscripten.h then makes of the same name keeps its internal linkage. */
#ifndef VORN_WEB_ASYNCIFY
static inline void vorn_web_no_sleep(unsigned int ms) { (void)ms; }
#define emscripten_sleep vorn_web_no_sleep
#endif

#endif
