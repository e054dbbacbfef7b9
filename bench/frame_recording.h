// bench/frame_recording.h
// Records the raylib drawing calls of one game frame and issues them again with no game code around them:
// the floor that the game's own frame is measured against.
#pragma once

#include <array>
#include <vector>

#include "raylib.h"

constexpr int kLongestRecordedText = 64;  // characters, the terminating zero included

enum class PrimitiveKind {
    Clear,
    Begin3D,
    End3D,
    Cube,
    CubeV,
    Sphere,
    Cylinder,
    Rectangle,
    RectangleRec,
    RectangleLines,
    Circle,
    Text,
};

// One drawing call with its arguments, exactly as the game made it.
struct Primitive {
    PrimitiveKind kind;
    Vector3 a = {};          // a centre, or a cylinder's start
    Vector3 b = {};          // a box's size (width, height, length), or a cylinder's end
    float radius = 0.0f;     // a sphere's, a circle's or a cylinder's start radius
    float endRadius = 0.0f;  // a cylinder's end radius
    int sides = 0;           // a cylinder's
    Rectangle rect = {};     // 2D: a rectangle; a circle's centre or a text's position in x and y
    int fontSize = 0;        // pixels
    Color color = {};
    Camera3D camera = {};  // BeginMode3D only
    std::array<char, kLongestRecordedText> text = {};
};

// From now on the drawing calls are appended to `frame` as well as drawn.
void StartRecording(std::vector<Primitive>& frame);
// Drawing calls are drawn only.
void StopRecording();

// Issues every recorded call again, in order. The caller opens and closes the drawing frame.
void Replay(const std::vector<Primitive>& frame);
