// src/render/screen_click.h
// The one click rule of the 2D screens: the lobby's buttons, the studio's rows and the close button.
#pragma once

#include "raylib.h"

// True when the left button went down in this frame with the mouse inside `area`. The button is asked only
// when the mouse is inside.
inline bool WasClicked(Rectangle area) {
    return CheckCollisionPointRec(GetMousePosition(), area) && IsMouseButtonPressed(MOUSE_BUTTON_LEFT);
}
