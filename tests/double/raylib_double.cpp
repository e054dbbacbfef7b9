// tests/double/raylib_double.cpp
#include "raylib_double.h"

#include "platform/cursor_capture.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

RaylibDouble& Instance() {
    static RaylibDouble instance;
    return instance;
}

bool Contains(const std::vector<int>& keys, int key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

void Record(DrawCall call) {
    RaylibDouble& d = Instance();
    if (d.recording) d.draws.push_back(std::move(call));
}

void RecordEvent(WindowCall call, const void* sound = nullptr) {
    RaylibDouble& d = Instance();
    if (d.recording) d.events.push_back({call, sound});
}

Vector3 Flat(float x, float y) {
    return {x, y, 0.0f};
}

}  // namespace

RaylibDouble& Double() {
    return Instance();
}

void ResetDouble() {
    RaylibDouble& d = Instance();
    d.keysDown.clear();
    d.keysPressed.clear();
    d.draws.clear();
    d.events.clear();
    d.loadedWaves.clear();
    RaylibDouble fresh;
    // Keep the vectors' storage: a reset between tests should not show up as an allocation.
    std::swap(fresh.keysDown, d.keysDown);
    std::swap(fresh.keysPressed, d.keysPressed);
    std::swap(fresh.draws, d.draws);
    std::swap(fresh.events, d.events);
    std::swap(fresh.loadedWaves, d.loadedWaves);
    d = std::move(fresh);
}

void RaylibDouble::Hold(int key) {
    if (!Contains(keysDown, key)) keysDown.push_back(key);
}

void RaylibDouble::Release(int key) {
    std::erase(keysDown, key);
}

void RaylibDouble::Press(int key) {
    Hold(key);
    if (!Contains(keysPressed, key)) keysPressed.push_back(key);
}

void RaylibDouble::ClickAt(float x, float y) {
    mousePosition = {x, y};
    mouseDown[MOUSE_BUTTON_LEFT] = true;
    mousePressed[MOUSE_BUTTON_LEFT] = true;
}

void RaylibDouble::ClearRecords() {
    draws.clear();
    events.clear();
}

int RaylibDouble::CountEvents(WindowCall call) const {
    return static_cast<int>(
        std::count_if(events.begin(), events.end(), [call](const WindowEvent& e) { return e.call == call; }));
}

int RaylibDouble::TimesPlayed(const Sound& sound) const {
    return static_cast<int>(std::count_if(events.begin(), events.end(), [&sound](const WindowEvent& e) {
        return e.call == WindowCall::PlaySound && e.sound == sound.stream.buffer;
    }));
}

std::vector<WindowCall> RaylibDouble::CallsOf(std::initializer_list<WindowCall> calls) const {
    std::vector<WindowCall> found;
    for (const WindowEvent& e : events) {
        if (std::find(calls.begin(), calls.end(), e.call) != calls.end()) found.push_back(e.call);
    }
    return found;
}

std::vector<DrawCall> RaylibDouble::DrawsOf(DrawKind kind) const {
    std::vector<DrawCall> found;
    std::copy_if(draws.begin(), draws.end(), std::back_inserter(found),
                 [kind](const DrawCall& c) { return c.kind == kind; });
    return found;
}

const DrawCall* RaylibDouble::FindText(const std::string& text) const {
    auto it = std::find_if(draws.begin(), draws.end(),
                           [&](const DrawCall& c) { return c.kind == DrawKind::Text && c.text == text; });
    return it == draws.end() ? nullptr : &*it;
}

// ---- raylib: window and frame ----

extern "C" {

void SetConfigFlags(unsigned int flags) {
    Instance().configFlags = flags;
    RecordEvent(WindowCall::SetConfigFlags);
}
void InitWindow(int width, int height, const char* title) {
    RaylibDouble& d = Instance();
    d.screenWidth = width;
    d.screenHeight = height;
    d.windowTitle = title;
    RecordEvent(WindowCall::InitWindow);
}
bool IsWindowReady(void) {
    return true;
}
void CloseWindow(void) {
    RecordEvent(WindowCall::CloseWindow);
}
void SetExitKey(int key) {
    Instance().exitKey = key;
    RecordEvent(WindowCall::SetExitKey);
}
bool WindowShouldClose(void) {
    return Instance().closeRequested;
}
float GetFrameTime(void) {
    const RaylibDouble& d = Instance();
    return d.targetFps > 0 ? std::max(d.frameTime, 1.0f / static_cast<float>(d.targetFps)) : d.frameTime;
}
void SetTargetFPS(int fps) {
    Instance().targetFps = fps;
    RecordEvent(WindowCall::SetTargetFPS);
}
int GetCurrentMonitor(void) {
    return 0;
}
int GetMonitorRefreshRate(int monitor) {
    return monitor == 0 ? Instance().monitorRefreshRate : 0;
}
double GetTime(void) {
    return Instance().time;
}
int GetScreenWidth(void) {
    return Instance().screenWidth;
}
int GetScreenHeight(void) {
    return Instance().screenHeight;
}
bool IsWindowFocused(void) {
    return Instance().windowFocused;
}
bool IsWindowFullscreen(void) {
    return Instance().fullscreen;
}
void ToggleFullscreen(void) {
    RaylibDouble& d = Instance();
    d.fullscreen = !d.fullscreen;
    if (d.fullscreenTakesTitleBar && d.fullscreen) d.windowState |= FLAG_WINDOW_UNDECORATED;
    if (d.fullscreenTakesTitleBar && !d.fullscreen) d.windowState &= ~FLAG_WINDOW_UNDECORATED;
    RecordEvent(WindowCall::ToggleFullscreen);
}
bool IsWindowState(unsigned int flag) {
    const RaylibDouble& d = Instance();
    const unsigned int state =
        d.windowState | (d.fullscreen ? static_cast<unsigned int>(FLAG_FULLSCREEN_MODE) : 0u);
    return (state & flag) == flag;
}
// Full screen is left by ToggleFullscreen only: the game never clears it through the window's state.
void ClearWindowState(unsigned int flags) {
    Instance().windowState &= ~flags;
    RecordEvent(WindowCall::ClearWindowState);
}

void BeginDrawing(void) {
    RecordEvent(WindowCall::BeginDrawing);
}
void EndDrawing(void) {
    RaylibDouble& d = Instance();
    RecordEvent(WindowCall::EndDrawing);
    d.framesEnded++;
    d.time += GetFrameTime();
    d.keysPressed.clear();
    d.mousePressed[0] = d.mousePressed[1] = d.mousePressed[2] = false;
    d.mouseDelta = {0.0f, 0.0f};
    d.closeRequested = false;
}

// ---- raylib: input ----

bool IsKeyDown(int key) {
    return Contains(Instance().keysDown, key);
}
bool IsKeyPressed(int key) {
    return Contains(Instance().keysPressed, key);
}
bool IsMouseButtonDown(int button) {
    return button >= 0 && button < 3 && Instance().mouseDown[button];
}
bool IsMouseButtonPressed(int button) {
    return button >= 0 && button < 3 && Instance().mousePressed[button];
}
Vector2 GetMousePosition(void) {
    return Instance().mousePosition;
}
Vector2 GetMouseDelta(void) {
    return Instance().mouseDelta;
}
// Both cursor calls put the pointer in the window's middle first, as raylib 6.0's do.
void EnableCursor(void) {
    Instance().cursorHidden = false;
    SetMousePosition(Instance().screenWidth / 2, Instance().screenHeight / 2);
    RecordEvent(WindowCall::EnableCursor);
}
void DisableCursor(void) {
    SetMousePosition(Instance().screenWidth / 2, Instance().screenHeight / 2);
    Instance().cursorHidden = true;
    RecordEvent(WindowCall::DisableCursor);
}
void SetMousePosition(int x, int y) {
    Instance().mousePosition = {static_cast<float>(x), static_cast<float>(y)};
}
bool IsCursorOnScreen(void) {
    return Instance().cursorOnScreen;
}
bool IsCursorHidden(void) {
    return Instance().cursorHidden;
}

// ---- raylib: drawing ----

void ClearBackground(Color color) {
    Record({.kind = DrawKind::ClearBackground, .color = color});
}
void BeginMode3D(Camera3D camera) {
    Record({.kind = DrawKind::BeginMode3D, .camera = camera});
}
void EndMode3D(void) {
    Record({.kind = DrawKind::EndMode3D});
}

void DrawCube(Vector3 position, float width, float height, float length, Color color) {
    Record({.kind = DrawKind::Cube, .position = position, .size = {width, height, length}, .color = color});
}
void DrawCubeV(Vector3 position, Vector3 size, Color color) {
    Record({.kind = DrawKind::CubeV, .position = position, .size = size, .color = color});
}
void DrawSphere(Vector3 centerPos, float radius, Color color) {
    Record({.kind = DrawKind::Sphere, .position = centerPos, .radius = radius, .color = color});
}
void DrawCylinderEx(Vector3 startPos, Vector3 endPos, float startRadius, float endRadius, int sides,
                    Color color) {
    Record({.kind = DrawKind::CylinderEx,
            .position = startPos,
            .end = endPos,
            .radius = startRadius,
            .endRadius = endRadius,
            .sides = sides,
            .color = color});
}

void DrawRectangle(int posX, int posY, int width, int height, Color color) {
    Record({.kind = DrawKind::Rectangle,
            .rect = {static_cast<float>(posX), static_cast<float>(posY), static_cast<float>(width),
                     static_cast<float>(height)},
            .color = color});
}
void DrawRectangleRec(Rectangle rec, Color color) {
    Record({.kind = DrawKind::Rectangle, .rect = rec, .color = color});
}
void DrawRectangleLines(int posX, int posY, int width, int height, Color color) {
    Record({.kind = DrawKind::RectangleLines,
            .rect = {static_cast<float>(posX), static_cast<float>(posY), static_cast<float>(width),
                     static_cast<float>(height)},
            .color = color});
}
void DrawCircle(int centerX, int centerY, float radius, Color color) {
    Record({.kind = DrawKind::Circle,
            .position = Flat(static_cast<float>(centerX), static_cast<float>(centerY)),
            .radius = radius,
            .color = color});
}
void DrawText(const char* text, int posX, int posY, int fontSize, Color color) {
    RaylibDouble& d = Instance();
    if (!d.recording) return;
    d.draws.push_back({.kind = DrawKind::Text,
                       .position = Flat(static_cast<float>(posX), static_cast<float>(posY)),
                       .fontSize = fontSize,
                       .text = text,
                       .color = color});
}

// ---- raylib: plain helpers, as the library computes them ----

Color Fade(Color color, float alpha) {
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    return {color.r, color.g, color.b, static_cast<unsigned char>(255.0f * alpha)};
}

bool CheckCollisionPointRec(Vector2 point, Rectangle rec) {
    return point.x >= rec.x && point.x < rec.x + rec.width && point.y >= rec.y &&
           point.y < rec.y + rec.height;
}

const char* TextFormat(const char* text, ...) {
    // Like raylib: a few rotating buffers, so several results can be alive at once.
    constexpr int kBuffers = 4;
    constexpr int kBufferLength = 1024;
    static char buffers[kBuffers][kBufferLength];
    static int next = 0;
    char* buffer = buffers[next];
    next = (next + 1) % kBuffers;
    va_list args;
    va_start(args, text);
    std::vsnprintf(buffer, kBufferLength, text, args);
    va_end(args);
    return buffer;
}

int GetRandomValue(int min, int max) {
    RaylibDouble& d = Instance();
    if (min > max) std::swap(min, max);
    if (d.randomSweep) {
        // A deterministic walk over the whole range, both ends included.
        const int span = max - min + 1;
        const int value = min + ((d.randomValue % span) + span) % span;
        d.randomValue += 7919;  // a prime step visits every value of small ranges
        return value;
    }
    return std::clamp(d.randomValue, min, max);
}

void* MemAlloc(unsigned int size) {
    return std::calloc(size, 1);
}
void MemFree(void* ptr) {
    std::free(ptr);
}

// ---- raylib: audio ----

void InitAudioDevice(void) {
    RecordEvent(WindowCall::InitAudioDevice);
}
void CloseAudioDevice(void) {
    RecordEvent(WindowCall::CloseAudioDevice);
}
bool IsAudioDeviceReady(void) {
    return true;
}

Sound LoadSoundFromWave(Wave wave) {
    RaylibDouble& d = Instance();
    const short* samples = static_cast<const short*>(wave.data);
    d.loadedWaves.emplace_back(samples, samples + wave.frameCount * wave.channels);
    d.soundsLoaded++;
    Sound sound = {};
    sound.frameCount = wave.frameCount;
    // A distinct, never dereferenced tag per sound, so PlaySound records which one played.
    sound.stream.buffer = reinterpret_cast<rAudioBuffer*>(static_cast<std::uintptr_t>(d.soundsLoaded));
    sound.stream.sampleRate = wave.sampleRate;
    sound.stream.sampleSize = wave.sampleSize;
    sound.stream.channels = wave.channels;
    return sound;
}

void UnloadWave(Wave wave) {
    std::free(wave.data);
}
void UnloadSound(Sound) {}
void PlaySound(Sound sound) {
    RecordEvent(WindowCall::PlaySound, sound.stream.buffer);
}

}  // extern "C"

// The platform's answer to whether the mouse is captured, in this one object with the calls it stands beside:
// the hidden cursor, as on the desktop, on a page's rules where captureIsPointerLock says so.
bool IsCursorCaptured() {
    return IsCursorHidden();
}

bool CaptureIsPointerLock() {
    return Instance().captureIsPointerLock;
}
