#pragma once
// Registers every scene and template of the game with the engine.
void RegisterScenes();
