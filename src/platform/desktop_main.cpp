// src/platform/desktop_main.cpp
// The desktop game's entry point (Linux and Windows): checks that the display answers, watches raylib's call
// that makes the window, then runs the frame loop until the player quits.
#include <cstdlib>

#include "game_state.h"
#include "vorn_win_clean.h"
#include "window_failure.h"

constexpr int kWindowFailureStatus = 1;  // the program's exit status when its window cannot be opened

// The windowing library that raylib carries. raylib goes on after a window it could not make and crashes in
// its first OpenGL call, so the game asks the library itself whether the display answers, and watches
// raylib's own call that makes the window and its OpenGL 2.1 context.
extern "C" {
struct GLFWwindow;
int glfwInit(void);
void glfwTerminate(void);
}

namespace {

// Left initialised when the display answers: InitWindow's own glfwInit then returns at once instead of
// connecting to the display a second time, and CloseWindow terminates it.
bool DisplayCanBeOpened() {
    if (glfwInit() != 0) return true;
    glfwTerminate();
    return false;
}

}  // namespace

// The game's link routes raylib's call of glfwCreateWindow through here (the linker's --wrap). A display that
// answers but cannot give the window its OpenGL 2.1 context (no GLX, or an older OpenGL) fails here, inside
// InitWindow, which would crash a moment later: the game says why and ends instead. Watching the one call
// costs nothing when all is well, where a probe window would make a second OpenGL context at every start.
extern "C" GLFWwindow* __real_glfwCreateWindow(int width, int height, const char* title, void* monitor,
                                               GLFWwindow* share);
extern "C" GLFWwindow* __wrap_glfwCreateWindow(int width, int height, const char* title, void* monitor,
                                               GLFWwindow* share) {
    GLFWwindow* window = __real_glfwCreateWindow(width, height, title, monitor, share);
    if (window == nullptr) {
        ReportWindowFailure();
        std::exit(kWindowFailureStatus);
    }
    return window;
}

int main() {
    if (!DisplayCanBeOpened()) {
        ReportWindowFailure();
        return kWindowFailureStatus;
    }
    GameState state;  // every field at its start-up value but the two sounds, which StartUp makes
    if (!StartUp(state)) {
        ReportWindowFailure();
        return kWindowFailureStatus;
    }
    while (RunFrame(state)) {
    }
    ShutDown(state);
    return 0;
}
