// bench/bench_scene.h
// The benchmark's match scene, shared by the native benchmark and the web edition's measurement build.
#pragma once

struct GameState;

// A match at deploy with `blocks` cover blocks placed by the game's own rule, spread over a disc around the
// player: the player is stood at each spot in turn, facing a new way, then put back where the match starts.
void DeployBenchScene(GameState& state, int blocks);
