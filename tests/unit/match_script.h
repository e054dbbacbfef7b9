// tests/unit/match_script.h
// A player for whole matches in tests: each frame it turns to the nearest bot, keeps the aim level against
// the recoil and holds fire while backing away, strafing, sprinting, jumping, switching guns and, when asked,
// placing blocks. It writes only the double's input, so the game sees what a mouse and a keyboard would give.
#pragma once

#include <cmath>
#include <numbers>

#include "game_state.h"
#include "raylib_double.h"

struct MatchScript {
    bool placeBlocks = true;
    int blocksPlaced = 0;

    static constexpr int kFramesPerBlock = 100;
    static constexpr int kFramesPerStrafe = 80;
    static constexpr int kFramesPerJump = 60;
    static constexpr int kFramesPerGunKey = 400;
    static constexpr float kMouseRadiansPerPixel = 0.0025f;

    // Sets the input of the coming frame; `frame` counts the frames of the match from 0.
    void Play(RaylibDouble& input, const GameState& state, int frame) {
        Aim(input, state);
        input.mouseDown[MOUSE_BUTTON_LEFT] = true;

        input.Hold(KEY_S);  // backing away from the bot in the sights
        const int strafe = frame / kFramesPerStrafe % 3;
        SetHeld(input, KEY_A, strafe == 1);
        SetHeld(input, KEY_D, strafe == 2);
        SetHeld(input, KEY_LEFT_SHIFT, frame / kFramesPerStrafe % 2 == 0);

        if (frame % kFramesPerJump == 0) input.Press(KEY_SPACE);
        if (frame % kFramesPerGunKey == 0) {
            constexpr int gunKeys[] = {KEY_ONE, KEY_TWO, KEY_THREE};
            input.Press(gunKeys[frame / kFramesPerGunKey % 3]);
        }
        if (placeBlocks && frame % kFramesPerBlock == kFramesPerBlock / 2) {
            input.Press(KEY_Q);
            blocksPlaced++;
        }
    }

private:
    static void SetHeld(RaylibDouble& input, int key, bool held) {
        if (held) {
            input.Hold(key);
        } else {
            input.Release(key);
        }
    }

    // Mouse motion that turns to the nearest bot and brings the pitch back to level.
    static void Aim(RaylibDouble& input, const GameState& state) {
        float nearest = INFINITY;
        float turn = 0.0f;  // radians, positive to the left
        for (const EnemyOperative& bot : state.enemies) {
            const float ex = bot.x - state.playerPos.x;
            const float ez = bot.z - state.playerPos.z;
            const float d = std::hypot(ex, ez);
            if (d >= nearest) continue;
            nearest = d;
            turn = std::remainder(std::atan2(ex, ez) - state.yaw, 2.0f * std::numbers::pi_v<float>);
        }
        input.mouseDelta = {-turn / kMouseRadiansPerPixel, state.pitch / kMouseRadiansPerPixel};
    }
};
