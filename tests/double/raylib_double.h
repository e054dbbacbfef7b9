// tests/double/raylib_double.h
// A stand-in for the raylib functions the game calls, for tests that run the game's code without a window:
// input is scripted frame by frame, and draw calls, sounds and window calls are recorded.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "raylib.h"

enum class DrawKind {
    ClearBackground,
    BeginMode3D,
    EndMode3D,
    Cube,            // position = centre, size = width, height, length
    CubeV,           // position = centre, size
    Sphere,          // position = centre, radius
    CylinderEx,      // position = start, end, radius = start radius, endRadius, sides
    Rectangle,       // rect (DrawRectangle and DrawRectangleRec)
    RectangleLines,  // rect
    Circle,          // position.x, position.y = centre, radius
    Text,            // text, position.x, position.y, fontSize
};

struct DrawCall {
    DrawKind kind;
    Vector3 position = {};
    Vector3 end = {};
    Vector3 size = {};
    float radius = 0.0f;
    float endRadius = 0.0f;
    int sides = 0;
    Rectangle rect = {};
    int fontSize = 0;
    std::string text = {};
    Color color = {};
    Camera3D camera = {};  // BeginMode3D only
};

// The window, input and audio calls that are not drawing, in the order they were made.
enum class WindowCall {
    SetConfigFlags,
    InitWindow,
    SetExitKey,
    InitAudioDevice,
    CloseAudioDevice,
    CloseWindow,
    BeginDrawing,
    EndDrawing,
    EnableCursor,
    DisableCursor,
    ToggleFullscreen,
    ClearWindowState,
    PlaySound,
    SetTargetFPS,
};

struct WindowEvent {
    WindowCall call;
    const void* sound = nullptr;  // PlaySound: the sound's buffer, compare with GameState's sounds
};

struct RaylibDouble {
    // Scripted input. Held keys and buttons stay until changed; presses, the mouse delta and the close
    // request last one frame: EndDrawing clears them, as raylib polls new input there.
    std::vector<int> keysDown;
    std::vector<int> keysPressed;
    bool mouseDown[3] = {false, false, false};
    bool mousePressed[3] = {false, false, false};
    Vector2 mousePosition = {0.0f, 0.0f};
    Vector2 mouseDelta = {0.0f, 0.0f};
    bool closeRequested = false;
    // Seconds a frame takes to update, draw and swap. GetFrameTime reports it, or the period of the frame
    // target where that is longer: raylib then waits out the rest of the period in EndDrawing.
    float frameTime = 1.0f / 60.0f;
    double time = 0.0;  // seconds since the window opened; advanced by frameTime at EndDrawing
    int screenWidth = 1280;
    int screenHeight = 720;
    bool fullscreen = false;
    // raylib's window state flags but full screen's, which is `fullscreen`. raylib on Linux takes the title
    // bar away for full screen (FLAG_WINDOW_UNDECORATED) and gives it back on leaving; on Windows and in a
    // browser it leaves the title bar alone.
    unsigned int windowState = 0;
    bool fullscreenTakesTitleBar = true;
    bool cursorHidden = false;
    // CaptureIsPointerLock's answer: the match then follows a page's rules for the captured cursor.
    bool captureIsPointerLock = false;
    bool windowFocused = true;   // false while the player is in another window
    bool cursorOnScreen = true;  // false while the pointer is outside the window
    int randomValue = 0;         // what GetRandomValue returns, clamped to its range
    bool randomSweep = true;     // when true, GetRandomValue walks through its range instead

    // What start-up asked of the window: its flags, title and exit key (raylib's default exit key is Esc).
    unsigned int configFlags = 0;
    std::string windowTitle;
    int exitKey = KEY_ESCAPE;
    int monitorRefreshRate = 60;  // frames a second GetMonitorRefreshRate reports; a virtual display's is 0
    int targetFps = 0;            // frames a second, from SetTargetFPS; 0 is no target

    // Records. With recording off nothing is stored, so the double itself never allocates.
    bool recording = true;
    std::vector<DrawCall> draws;
    std::vector<WindowEvent> events;
    int framesEnded = 0;
    int soundsLoaded = 0;
    std::vector<std::vector<short>> loadedWaves;  // the samples handed to LoadSoundFromWave, in order

    // Helpers for tests
    void Hold(int key);
    void Release(int key);
    void Press(int key);             // pressed this frame and held
    void ClickAt(float x, float y);  // left button pressed this frame at (x, y)
    void ClearRecords();
    int CountEvents(WindowCall call) const;
    std::vector<WindowCall> CallsOf(std::initializer_list<WindowCall> calls) const;  // those calls, in order
    int TimesPlayed(const Sound& sound) const;
    std::vector<DrawCall> DrawsOf(DrawKind kind) const;
    const DrawCall* FindText(const std::string& text) const;
};

// The one double of the test process; ResetDouble puts it back to a fresh window.
RaylibDouble& Double();
void ResetDouble();
