// bench/frame_recording.cpp
// The bench is linked with --wrap for each drawing call (see CMakeLists.txt): every call, the game's and the
// floor's alike, passes through the same thin wrapper here before it reaches raylib, so both pay the same.
#include "frame_recording.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Where the wrappers append while a frame is recorded; the wrappers take no state, so it lives here.
std::vector<Primitive>* recording = nullptr;

// Takes a finished Primitive and stores a copy of it. With no recording open it costs one pointer
// test, which is all that the timed frames add here. The vector may reallocate as it grows, but
// that falls in the recorded frame, which the bench does not time.
void Append(const Primitive& primitive) {
    if (recording != nullptr) recording->push_back(primitive);
}

}  // namespace

// Keeps the address of the caller's vector, so the vector must stay alive and in place until
// StopRecording. Entries already in it are kept and new calls go after them; a second start simply
// redirects the recording.
void StartRecording(std::vector<Primitive>& frame) {
    recording = &frame;
}

// Must run before the same vector is replayed: Replay's calls pass through the wrappers too, and
// would append to the vector while it is being iterated.
void StopRecording() {
    recording = nullptr;
}

extern "C" {

// With --wrap the linker sends calls of X to __wrap_X and resolves __real_X to raylib's own X. It
// matches names only, which is why these sit in extern "C", and it checks no types: each signature
// must be kept equal to raylib's by hand.
void __real_ClearBackground(Color color);
void __real_BeginMode3D(Camera3D camera);
void __real_EndMode3D(void);
void __real_DrawCube(Vector3 position, float width, float height, float length, Color color);
void __real_DrawCubeV(Vector3 position, Vector3 size, Color color);
void __real_DrawSphere(Vector3 centerPos, float radius, Color color);
void __real_DrawCylinderEx(Vector3 startPos, Vector3 endPos, float startRadius, float endRadius, int sides,
                           Color color);
void __real_DrawRectangle(int posX, int posY, int width, int height, Color color);
void __real_DrawRectangleRec(Rectangle rec, Color color);
void __real_DrawRectangleLines(int posX, int posY, int width, int height, Color color);
void __real_DrawCircle(int centerX, int centerY, float radius, Color color);
void __real_DrawText(const char* text, int posX, int posY, int fontSize, Color color);

void __wrap_ClearBackground(Color color) {
    Append({.kind = PrimitiveKind::Clear, .color = color});
    __real_ClearBackground(color);
}

// The camera is stored by value, so the replay keeps the recorded view however far the player has
// moved since.
void __wrap_BeginMode3D(Camera3D camera) {
    Append({.kind = PrimitiveKind::Begin3D, .camera = camera});
    __real_BeginMode3D(camera);
}

void __wrap_EndMode3D(void) {
    Append({.kind = PrimitiveKind::End3D});
    __real_EndMode3D();
}

void __wrap_DrawCube(Vector3 position, float width, float height, float length, Color color) {
    Append({.kind = PrimitiveKind::Cube, .a = position, .b = {width, height, length}, .color = color});
    __real_DrawCube(position, width, height, length, color);
}

// Has a kind apart from Cube so that the replay enters raylib by the same function as the game
// did.
void __wrap_DrawCubeV(Vector3 position, Vector3 size, Color color) {
    Append({.kind = PrimitiveKind::CubeV, .a = position, .b = size, .color = color});
    __real_DrawCubeV(position, size, color);
}

void __wrap_DrawSphere(Vector3 centerPos, float radius, Color color) {
    Append({.kind = PrimitiveKind::Sphere, .a = centerPos, .radius = radius, .color = color});
    __real_DrawSphere(centerPos, radius, color);
}

void __wrap_DrawCylinderEx(Vector3 startPos, Vector3 endPos, float startRadius, float endRadius, int sides,
                           Color color) {
    Append({.kind = PrimitiveKind::Cylinder,
            .a = startPos,
            .b = endPos,
            .radius = startRadius,
            .endRadius = endRadius,
            .sides = sides,
            .color = color});
    __real_DrawCylinderEx(startPos, endPos, startRadius, endRadius, sides, color);
}

void __wrap_DrawRectangle(int posX, int posY, int width, int height, Color color) {
    // The whole numbers go through floats and are cast back in Replay. This is exact up to
    // 16,777,216: a width of 1280 becomes 1280.0f and then 1280 again.
    const Rectangle rect = {static_cast<float>(posX), static_cast<float>(posY), static_cast<float>(width),
                            static_cast<float>(height)};
    Append({.kind = PrimitiveKind::Rectangle, .rect = rect, .color = color});
    __real_DrawRectangle(posX, posY, width, height, color);
}

// Keeps the fractions: a width of 37.5 is replayed as 37.5, where the Rectangle kind would cut it
// to 37.
void __wrap_DrawRectangleRec(Rectangle rec, Color color) {
    Append({.kind = PrimitiveKind::RectangleRec, .rect = rec, .color = color});
    __real_DrawRectangleRec(rec, color);
}

void __wrap_DrawRectangleLines(int posX, int posY, int width, int height, Color color) {
    const Rectangle rect = {static_cast<float>(posX), static_cast<float>(posY), static_cast<float>(width),
                            static_cast<float>(height)};
    Append({.kind = PrimitiveKind::RectangleLines, .rect = rect, .color = color});
    __real_DrawRectangleLines(posX, posY, width, height, color);
}

void __wrap_DrawCircle(int centerX, int centerY, float radius, Color color) {
    const Rectangle centre = {static_cast<float>(centerX), static_cast<float>(centerY), 0.0f, 0.0f};
    // Designated initializers must follow the order of Primitive's members, hence radius before
    // rect.
    Append({.kind = PrimitiveKind::Circle, .radius = radius, .rect = centre, .color = color});
    __real_DrawCircle(centerX, centerY, radius, color);
}

void __wrap_DrawText(const char* text, int posX, int posY, int fontSize, Color color) {
    // Does not use Append, so that the text is measured and copied only while recording; at other
    // times a text of any length is just drawn.
    if (recording != nullptr) {
        Primitive primitive = {.kind = PrimitiveKind::Text,
                               .rect = {static_cast<float>(posX), static_cast<float>(posY), 0.0f, 0.0f},
                               .fontSize = fontSize,
                               .color = color};
        // The array holds 64 bytes, so 63 plus the terminating zero still fit and 64 end the run.
        // Cutting the text short instead would make the floor draw fewer letters than the game.
        if (std::strlen(text) >= primitive.text.size()) {
            std::fprintf(stderr, "vorn_bench: a text of the frame is too long to record: %s\n", text);
            std::exit(1);
        }
        // Copies the characters rather than the pointer, since the caller may reuse its buffer
        // before the replay.
        std::strcpy(primitive.text.data(), text);
        recording->push_back(primitive);
    }
    __real_DrawText(text, posX, posY, fontSize, color);
}

}  // extern "C"

// Order matters: Begin3D and End3D bracket the 3D calls, and later 2D shapes paint over earlier
// ones. An empty frame draws nothing.
void Replay(const std::vector<Primitive>& frame) {
    for (const Primitive& p : frame) {
        // Computed for every kind but used only by those with whole-number positions; for the 3D
        // kinds rect is zero and both go unread.
        const int x = static_cast<int>(p.rect.x);
        const int y = static_cast<int>(p.rect.y);
        switch (p.kind) {
            case PrimitiveKind::Clear:
                ClearBackground(p.color);
                break;
            case PrimitiveKind::Begin3D:
                BeginMode3D(p.camera);
                break;
            case PrimitiveKind::End3D:
                EndMode3D();
                break;
            case PrimitiveKind::Cube:
                // Unpacks b in the order the wrapper packed it: {2, 3, 4} is width 2, height 3,
                // length 4.
                DrawCube(p.a, p.b.x, p.b.y, p.b.z, p.color);
                break;
            case PrimitiveKind::CubeV:
                DrawCubeV(p.a, p.b, p.color);
                break;
            case PrimitiveKind::Sphere:
                DrawSphere(p.a, p.radius, p.color);
                break;
            case PrimitiveKind::Cylinder:
                DrawCylinderEx(p.a, p.b, p.radius, p.endRadius, p.sides, p.color);
                break;
            case PrimitiveKind::Rectangle:
                DrawRectangle(x, y, static_cast<int>(p.rect.width), static_cast<int>(p.rect.height), p.color);
                break;
            case PrimitiveKind::RectangleRec:
                DrawRectangleRec(p.rect, p.color);
                break;
            case PrimitiveKind::RectangleLines:
                DrawRectangleLines(x, y, static_cast<int>(p.rect.width), static_cast<int>(p.rect.height),
                                   p.color);
                break;
            case PrimitiveKind::Circle:
                DrawCircle(x, y, p.radius, p.color);
                break;
            case PrimitiveKind::Text:
                DrawText(p.text.data(), x, y, p.fontSize, p.color);
                break;
        }
    }
}
