#pragma once
// The game's run-wide manager: the selected player, the level's score, the first-launch flag and
// the initialisation handshake between the screens and the save data. The state and the
// handshake belong to the kit (its screens register there); this is the game's name for them.
#include "kit/shared/lumo_game_session.h"

class GameManager {
  public:
    GameManager() = delete;
    // The single instance of the run; the first call creates it together with the persistent
    // "FadeSystem" and "Coinwright" scene objects.
    static Quillmark::Lumora::Generic::Lumo_GameSession& Instance() {
        return Quillmark::Lumora::Generic::Lumo_GameSession::Instance();
    }
    // True once Instance has been created in this run.
    static bool HasInstance() {
        return Quillmark::Lumora::Generic::Lumo_GameSession::HasInstance();
    }
};
