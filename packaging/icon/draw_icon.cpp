// packaging/icon/draw_icon.cpp
// Draws the game's icon: the operative's head and shoulders, by the game's own DrawOperative3D, on a rounded
// tile of the lobby's backdrop with a rim in the title's blue. It renders once, large, into an offscreen
// target and writes the PNG sizes of the desktop's icon theme into the folder it is given. Not part of the
// game: it needs a display (Xvfb serves) and writes files; packaging/icon/regenerate.sh runs it and commits
// nothing by itself.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game_state.h"
#include "raylib.h"
#include "render/operative_model.h"

namespace {

constexpr int kHiddenWindowSize = 256;  // pixels; never shown: the drawing goes to an offscreen target
constexpr int kRenderSize = 1024;  // pixels; every icon size is a reduction of it, which smooths the edges
// Pixels, the usual sizes of an icon theme. The one list of them: regenerate.sh packs the PNGs written here
// into the Windows .ico, and cmake/install.cmake installs the PNGs it finds.
constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

constexpr Color kTileColor = {10, 14, 22, 255};    // the lobby's backdrop
constexpr Color kRimColor = {102, 191, 255, 255};  // the lobby title's blue
constexpr float kTileMargin = 0.03f;               // of the icon's width, left transparent around the tile
constexpr float kCornerRadius = 0.2f;              // of the icon's width
constexpr float kRimWidth = 0.035f;                // of the icon's width

// The figure faces the camera turned a little to its right, so that the gun in its hand shows.
constexpr float kFigureYaw = -0.7f;  // radians
constexpr Vector3 kCameraPosition = {-0.35f, 1.75f, 2.7f};
constexpr Vector3 kCameraTarget = {0.0f, 1.4f, 0.0f};
constexpr float kCameraFieldOfViewDegrees = 26.0f;  // vertical
constexpr float kStandingWalkPhase = 0.0f;          // radians: both feet down
constexpr int kBareSleeveStyle = 0;                 // as every figure of the game

// How much of the pixel at (x, y) lies inside the rounded tile (0 outside, 1 inside, between on the edge),
// and how far inside it lies, in pixels, through `depth`.
float TileCoverage(int x, int y, float size, float* depth) {
    const float half = size * (0.5f - kTileMargin);
    const float radius = size * kCornerRadius;
    const float px = std::fabs(x + 0.5f - size / 2.0f) - (half - radius);
    const float py = std::fabs(y + 0.5f - size / 2.0f) - (half - radius);
    const float outside =
        std::hypot(std::max(px, 0.0f), std::max(py, 0.0f)) + std::min(std::max(px, py), 0.0f);
    const float distance = outside - radius;  // negative inside the tile
    *depth = -distance;
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

Color Mix(Color a, Color b, float t) {
    const auto channel = [t](unsigned char from, unsigned char to) {
        return static_cast<unsigned char>(std::lround(from + (to - from) * t));
    };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a)};
}

// Cuts the rendered square to the rounded tile and paints its rim.
void ShapeTile(Image& image) {
    Color* pixels = static_cast<Color*>(image.data);
    const float size = static_cast<float>(image.width);
    const float rim = size * kRimWidth;
    for (int y = 0; y < image.height; y++) {
        for (int x = 0; x < image.width; x++) {
            float depth = 0.0f;
            const float coverage = TileCoverage(x, y, size, &depth);
            Color& pixel = pixels[y * image.width + x];
            pixel = Mix(kRimColor, pixel, std::clamp(depth - rim + 0.5f, 0.0f, 1.0f));
            pixel.a = static_cast<unsigned char>(std::lround(255.0f * coverage));
        }
    }
}

void DrawHeadAndShoulders(const GameState& state) {
    const OutfitColors outfit = PlayerOutfitColors(state);
    const Camera3D camera = {
        kCameraPosition, kCameraTarget, {0.0f, 1.0f, 0.0f}, kCameraFieldOfViewDegrees, CAMERA_PERSPECTIVE};
    BeginMode3D(camera);
    DrawOperative3D(0.0f, 0.0f, 0.0f, kFigureYaw, false, kStandingWalkPhase, state.gunIndex, state.bodyType,
                    kBareSleeveStyle, outfit.shirt, state.bottomStyle, outfit.bottom, outfit.shoes,
                    outfit.backpack);
    EndMode3D();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vorn_icon OUTPUT_FOLDER\n");
        return 2;
    }
    SetConfigFlags(FLAG_WINDOW_HIDDEN);
    InitWindow(kHiddenWindowSize, kHiddenWindowSize, "VORN ROYALE icon");
    if (!IsWindowReady()) {
        std::fprintf(stderr, "vorn_icon: could not open a window\n");
        return 1;
    }
    const GameState state{};  // the outfit and gun a new player starts with
    const RenderTexture2D target = LoadRenderTexture(kRenderSize, kRenderSize);
    BeginTextureMode(target);
    ClearBackground(kTileColor);
    DrawHeadAndShoulders(state);
    EndTextureMode();

    Image image = LoadImageFromTexture(target.texture);
    ImageFlipVertical(&image);  // OpenGL's rows run bottom to top
    ImageFormat(&image, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
    ShapeTile(image);
    int status = 0;
    for (const int size : kIconSizes) {
        Image icon = ImageCopy(image);
        ImageResize(&icon, size, size);
        const char* path = TextFormat("%s/vorn_royale_%d.png", argv[1], size);
        if (!ExportImage(icon, path)) status = 1;
        UnloadImage(icon);
    }
    UnloadImage(image);
    UnloadRenderTexture(target);
    CloseWindow();
    return status;
}
