// tests/soak/soak_input.cpp
#include "soak_input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

// One key of the script: the chance per frame that it goes down while up, and comes up while down.
struct KeyOdds {
    int key;
    double pressChance;
    double releaseChance;
};

// Q is rare on purpose: every press adds a block for the rest of the match and blocks have no cap, so a
// frequent Q would make the soak a block benchmark. At 1 in 256 frames a match that runs its whole clock
// (about 27,000 frames of this script) gathers about a hundred blocks; the next deploy empties them.
constexpr std::array<KeyOdds, 14> kKeyOdds{{
    {KEY_W, 0.05, 0.05},
    {KEY_A, 0.05, 0.05},
    {KEY_S, 0.05, 0.05},
    {KEY_D, 0.05, 0.05},
    {KEY_LEFT_SHIFT, 0.03, 0.03},
    {KEY_RIGHT_SHIFT, 0.01, 0.05},
    {KEY_SPACE, 0.05, 0.2},
    {KEY_ONE, 0.01, 0.3},
    {KEY_TWO, 0.01, 0.3},
    {KEY_THREE, 0.01, 0.3},
    {KEY_Q, 1.0 / 256.0, 0.3},
    {KEY_O, 0.004, 0.3},
    {KEY_ESCAPE, 0.01, 0.3},
    {KEY_F, 0.01, 0.3},
}};

constexpr double kLeftPressChance = 0.06;     // while the left button is up
constexpr double kLeftReleaseChance = 0.08;   // while it is down
constexpr double kMarksmanPressChance = 0.3;  // a marksman keeps the trigger down
constexpr double kMarksmanReleaseChance = 0.02;
constexpr double kMarksmanSweepChance = 0.05;  // even a marksman's hand slips
constexpr double kMarksmanNewTargetChance = 0.01;
constexpr int kMarksmanAimNoise = 4;              // pixels
constexpr float kMouseRadiansPerPixel = 0.0025f;  // the game's mouse sensitivity
constexpr float kLevelPitch = -0.05f;             // radians: inside the aim cone's pitch
constexpr double kOtherButtonChance = 0.02;       // right and middle: pressed or released
constexpr double kMouseWanderChance = 0.05;       // the cursor jumps somewhere without a click
constexpr double kCloseRequestChance = 1.0 / 2000.0;
constexpr double kResizeChance = 1.0 / 500.0;
constexpr int kLargestScreenWidth = 3840;   // pixels
constexpr int kLargestScreenHeight = 2160;  // pixels
constexpr int kLargestMouseDelta = 100000;  // pixels in one frame

// What a left press aims at: every lobby button, every studio row and DONE, and the close button (last).
constexpr std::array<Rectangle, 10> kFixedTargets{{
    {32, 85, 360, 42},    // MAP
    {32, 138, 360, 42},   // GUN
    {32, 191, 360, 42},   // CUSTOMIZE OUTFIT
    {32, 255, 360, 56},   // DEPLOY
    {440, 145, 380, 38},  // body
    {440, 193, 380, 38},  // shirt
    {440, 241, 380, 38},  // bottom
    {440, 289, 380, 38},  // shoes
    {440, 337, 380, 38},  // backpack
    {440, 405, 380, 46},  // DONE
}};

Vector2 PointIn(SoakRandom& random, Rectangle rect) {
    return {UniformFloat(random, rect.x, rect.x + rect.width - 0.001f),
            UniformFloat(random, rect.y, rect.y + rect.height - 0.001f)};
}

// Anywhere around the window, its inside and far beyond it (a captured cursor is unbounded).
Vector2 AnyPoint(SoakRandom& random, const RaylibDouble& raylib) {
    const float w = static_cast<float>(raylib.screenWidth);
    const float h = static_cast<float>(raylib.screenHeight);
    if (Chance(random, 0.1))
        return {UniformFloat(random, -1.0e6f, 1.0e6f), UniformFloat(random, -1.0e6f, 1.0e6f)};
    return {UniformFloat(random, -0.5f * w, 1.5f * w), UniformFloat(random, -0.5f * h, 1.5f * h)};
}

Vector2 ClickTarget(SoakRandom& random, const RaylibDouble& raylib) {
    const int pick = UniformInt(random, 0, static_cast<int>(kFixedTargets.size()) + 1);
    if (pick < static_cast<int>(kFixedTargets.size())) return PointIn(random, kFixedTargets[pick]);
    if (pick == static_cast<int>(kFixedTargets.size()))
        return PointIn(random, CloseButtonRect(raylib.screenWidth));
    return AnyPoint(random, raylib);
}

// Mostly still or small motion, now and then a sweep of the whole desk.
float MouseDelta(SoakRandom& random) {
    const int kind = UniformInt(random, 0, 19);
    if (kind < 8) return 0.0f;
    if (kind < 15) return static_cast<float>(UniformInt(random, -20, 20));
    if (kind < 19) return static_cast<float>(UniformInt(random, -2000, 2000));
    return static_cast<float>(UniformInt(random, -kLargestMouseDelta, kLargestMouseDelta));
}

// From 0 to 1 s: stalls and zero-length frames as well as ordinary ones.
float FrameTime(SoakRandom& random) {
    const int kind = UniformInt(random, 0, 19);
    if (kind == 0) return 0.0f;
    if (kind == 1) return 1.0f;
    if (kind < 11) return UniformFloat(random, 0.004f, 0.034f);
    return UniformFloat(random, 0.0f, 1.0f);
}

bool IsHeld(const RaylibDouble& raylib, int key) {
    return std::find(raylib.keysDown.begin(), raylib.keysDown.end(), key) != raylib.keysDown.end();
}

bool IsPressed(const RaylibDouble& raylib, int key) {
    return std::find(raylib.keysPressed.begin(), raylib.keysPressed.end(), key) != raylib.keysPressed.end();
}

// A new style at every deploy: about half wild, half aimed, and one match in 40 on the run (a run lasts the
// whole clock, some 27,000 frames, as long as forty of the others).
void PickStyle(SoakPlayer& player, const GameState& state) {
    if (player.wasInLobby && !state.inLobby) {
        const int roll = UniformInt(player.random, 0, 39);
        player.style = roll < 20 ? SoakStyle::Wild : roll < 39 ? SoakStyle::Marksman : SoakStyle::Runner;
        player.targetBot = UniformInt(player.random, 0, 7);
    }
    player.wasInLobby = state.inLobby;
}

void ScriptKeys(SoakPlayer& player, RaylibDouble& raylib, const GameState& state) {
    SoakRandom& random = player.random;
    const bool running = player.style == SoakStyle::Runner && !state.inLobby;
    for (const KeyOdds& odds : kKeyOdds) {
        const bool held = IsHeld(raylib, odds.key);
        if (running && (odds.key == KEY_W || odds.key == KEY_LEFT_SHIFT)) {
            if (!held) raylib.Press(odds.key);
        } else if (running && odds.key == KEY_S) {
            raylib.Release(odds.key);  // S would cancel W
        } else if (held && Chance(random, odds.releaseChance)) {
            raylib.Release(odds.key);
        } else if (!held && Chance(random, odds.pressChance)) {
            raylib.Press(odds.key);
        }
    }
}

// The delta that turns the view towards the target bot and levels it, give or take a few pixels.
Vector2 AimDelta(SoakPlayer& player, const GameState& state) {
    const EnemyOperative& bot = state.enemies[player.targetBot % state.enemies.size()];
    const float targetYaw = std::atan2(bot.x - state.playerPos.x, bot.z - state.playerPos.z);
    const float turn = std::remainder(state.yaw - targetYaw, 2.0f * std::numbers::pi_v<float>);
    const float noiseX = static_cast<float>(UniformInt(player.random, -kMarksmanAimNoise, kMarksmanAimNoise));
    const float noiseY = static_cast<float>(UniformInt(player.random, -kMarksmanAimNoise, kMarksmanAimNoise));
    return {turn / kMouseRadiansPerPixel + noiseX,
            (state.pitch - kLevelPitch) / kMouseRadiansPerPixel + noiseY};
}

Vector2 ScriptMouseDelta(SoakPlayer& player, const GameState& state) {
    SoakRandom& random = player.random;
    const bool inMatch = !state.inLobby && !state.enemies.empty();
    if (inMatch && player.style == SoakStyle::Runner) return {0.0f, MouseDelta(random)};
    if (inMatch && player.style == SoakStyle::Marksman && !Chance(random, kMarksmanSweepChance)) {
        if (Chance(random, kMarksmanNewTargetChance)) player.targetBot = UniformInt(random, 0, 7);
        return AimDelta(player, state);
    }
    return {MouseDelta(random), MouseDelta(random)};
}

void ScriptMouse(SoakPlayer& player, RaylibDouble& raylib, const GameState& state) {
    SoakRandom& random = player.random;
    const bool marksman = player.style == SoakStyle::Marksman && !state.inLobby;
    bool& leftDown = raylib.mouseDown[MOUSE_BUTTON_LEFT];
    if (leftDown && Chance(random, marksman ? kMarksmanReleaseChance : kLeftReleaseChance)) {
        leftDown = false;
    } else if (!leftDown && Chance(random, marksman ? kMarksmanPressChance : kLeftPressChance)) {
        const Vector2 target = ClickTarget(random, raylib);
        raylib.ClickAt(target.x, target.y);
    } else if (Chance(random, kMouseWanderChance)) {
        raylib.mousePosition = AnyPoint(random, raylib);
    }
    for (int button : {MOUSE_BUTTON_RIGHT, MOUSE_BUTTON_MIDDLE}) {
        if (!Chance(random, kOtherButtonChance)) continue;
        raylib.mousePressed[button] = !raylib.mouseDown[button];
        raylib.mouseDown[button] = !raylib.mouseDown[button];
    }
    raylib.mouseDelta = ScriptMouseDelta(player, state);
}

}  // namespace

std::uint64_t NextBits(SoakRandom& random) {
    std::uint64_t z = (random.state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

bool Chance(SoakRandom& random, double probability) {
    return static_cast<double>(NextBits(random) >> 11) * 0x1.0p-53 < probability;
}

int UniformInt(SoakRandom& random, int lowest, int highest) {
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(highest) - lowest) + 1;
    return static_cast<int>(lowest + static_cast<std::int64_t>(NextBits(random) % span));
}

float UniformFloat(SoakRandom& random, float lowest, float highest) {
    const double unit = static_cast<double>(NextBits(random) >> 11) * 0x1.0p-53;
    return static_cast<float>(lowest + (static_cast<double>(highest) - lowest) * unit);
}

Rectangle CloseButtonRect(int screenWidth) {
    return {static_cast<float>(screenWidth) - 44.0f, 12.0f, 32.0f, 32.0f};
}

SoakFrameInput ScriptFrame(SoakPlayer& player, RaylibDouble& raylib, const GameState& state) {
    // A frame that ended on a close request never reached EndDrawing, which clears these.
    raylib.keysPressed.clear();
    for (bool& pressed : raylib.mousePressed)
        pressed = false;

    PickStyle(player, state);
    ScriptKeys(player, raylib, state);
    ScriptMouse(player, raylib, state);
    SoakRandom& random = player.random;
    raylib.frameTime = FrameTime(random);
    raylib.closeRequested = Chance(random, kCloseRequestChance);
    if (Chance(random, kResizeChance)) {
        raylib.screenWidth = UniformInt(random, 1, kLargestScreenWidth);
        raylib.screenHeight = UniformInt(random, 1, kLargestScreenHeight);
    }

    SoakFrameInput input;
    input.closeRequested = raylib.closeRequested;
    input.leftPressed = raylib.mousePressed[MOUSE_BUTTON_LEFT];
    input.qPressed = IsPressed(raylib, KEY_Q);
    input.escPressed = IsPressed(raylib, KEY_ESCAPE);
    input.shiftFPressed =
        IsPressed(raylib, KEY_F) && (IsHeld(raylib, KEY_LEFT_SHIFT) || IsHeld(raylib, KEY_RIGHT_SHIFT));
    input.mousePosition = raylib.mousePosition;
    input.mouseDelta = raylib.mouseDelta;
    input.frameTime = raylib.frameTime;
    std::copy_n(raylib.keysPressed.begin(), std::min(raylib.keysPressed.size(), input.keysPressed.size()),
                input.keysPressed.begin());
    return input;
}
