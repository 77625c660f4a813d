#pragma once
// The run-wide game manager: the selected player, the level's score, the first-launch flag, and
// the initialisation handshake between the screens and the save data.
#include "kit/shared/enums.h"
#include "platform/core/event.h"
#include "platform/core/object.h"

namespace Quillmark::Lumora::GamePlay {
class Lumo_GamePlay;
}

class GameManager {
  public:
    // The single instance; the first call creates it together with the persistent
    // "FadeSystem" and "Coinwright" scene objects.
    static GameManager& Instance();
    // True once Instance has been created in this run.
    static bool HasInstance() { return instance != nullptr; }

    engine::Event<> OnGameInitialized;
    engine::Event<> OnStartCounterCompleted;
    int CurrentLevel = 1;
    int CurrentPlayer = 0;
    int Score = 0;
    bool FirstLaunch = true;
    Quillmark::Shared::Scenes NextSceneToLoad = Quillmark::Shared::Scenes::SplashScreen;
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

    // A run never resets its manager; each test starts a new run.
    static void ResetForNewRun();

  private:
    GameManager() = default;
    static inline GameManager* instance = nullptr;
    engine::Ref<Quillmark::Lumora::GamePlay::Lumo_GamePlay> GC;
};
