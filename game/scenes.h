#pragma once
#include <string>

// Registers every scene and template of the game with the engine. False, with the reason, when
// the packaged arena cannot be used.
bool RegisterScenes(std::string* error);
