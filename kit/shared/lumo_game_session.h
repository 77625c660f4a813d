#pragma once
// The run-wide state the kit's screens share and the initialisation handshake between them and
// the save data: the selected player, the level's score, the first-launch and reload flags, and
// the gameplay controller of the loaded gameplay scene. The game knows it as `GameManager`; it
// lives here so that the kit stands without any particular game. One per run: it belongs to the
// engine, so a new engine starts a new one.
#include "kit/shared/enums.h"
#include "platform/core/event.h"
#include "platform/core/object.h"

namespace Quillmark::Lumora::GamePlay {
class Lumo_GamePlay;
}

namespace Quillmark::Lumora::Generic {

class Lumo_GameSession {
  public:
    // The single instance; the first call of a run creates it together with the persistent
    // "FadeSystem" and "Coinwright" scene objects.
    static Lumo_GameSession& Instance();
    // True once Instance has been created in this run.
    static bool HasInstance();

    engine::Event<> OnGameInitialized;
    engine::Event<> OnStartCounterCompleted;
    int CurrentLevel = 1;
    int CurrentPlayer = 0;
    int Score = 0;
    bool FirstLaunch = true;
    Shared::Scenes NextSceneToLoad = Shared::Scenes::SplashScreen;
    bool ReloadGame = false;

    void CreateSceneObjects();
    // Creates and loads the save data the first time, then runs the registered handlers.
    void InitializeGame();
    bool IsSFXControllerAvailable() const;
    void InitializeGC();
    void StartCounterComplete();
    void UpdateScore(int ScoreValue);
    void GameWin();
    void GameLoose();

    Lumo_GameSession(const Lumo_GameSession&) = delete;
    Lumo_GameSession& operator=(const Lumo_GameSession&) = delete;
    ~Lumo_GameSession();

  private:
    Lumo_GameSession() = default;
    friend struct SessionSlot;
    engine::Ref<GamePlay::Lumo_GamePlay> GC;
};

}  // namespace Quillmark::Lumora::Generic
