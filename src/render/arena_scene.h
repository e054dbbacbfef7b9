// src/render/arena_scene.h
// The camera of both screens and the 3D half of every frame: the arena in a match, the turntable in the
// lobby.
#pragma once

struct GameState;

// Places the camera behind and to the right of the player, from this frame's updated state.
void UpdateMatchCamera(GameState& state);

// Clears to the map's sky and draws floor, pillars, blocks, bots and the player through the camera.
void DrawArenaScene(const GameState& state);

// Puts the camera in front of the world origin.
void SetLobbyCamera(GameState& state);

// Clears to the lobby backdrop and draws the player's dressed operative turning on the spot.
void DrawLobbyTurntable(const GameState& state);
