/*
 * Keeps the one manager of a run and passes results on to the gameplay controller. Instance builds
 * the manager on first use, InitializeGame readies the save data and tells listeners, and
 * InitializeGC looks up the controller. Without a controller, reports end as warnings in the log.
 */
#include "gameplay/game_manager.h"

#include <memory>

#include "kit/gameplay/lumo_gameplay.h"
#include "kit/save/save_data.h"
#include "kit/save/save_system.h"
#include "kit/sound/lumo_sfx_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

using Quillmark::Lumora::GamePlay::Lumo_GamePlay;
using Quillmark::Lumora::Generic::Lumo_SaveSystem;
using Quillmark::Lumora::Generic::Lumo_SFXController;
using Quillmark::Lumora::Generic::SaveData;

namespace {
// A function-local static is built on first use, so it exists whenever Instance needs it.
std::unique_ptr<GameManager>& Storage() {
    static std::unique_ptr<GameManager> storage;
    return storage;
}
}  // namespace

GameManager& GameManager::Instance() {
    if (!instance) {
        std::unique_ptr<GameManager> created(new GameManager());
        // instance is still null here, so code run by CreateSceneObjects must not call Instance:
        // it would build another manager.
        created->CreateSceneObjects();
        Storage() = std::move(created);
        instance = Storage().get();
    }
    return *instance;
}

void GameManager::ResetForNewRun() {
    // Cleared before the owner deletes the object, so the raw pointer does not dangle while the
    // destructor runs.
    instance = nullptr;
    Storage().reset();
}

void GameManager::CreateSceneObjects() {
    // The fader and the mediation controller attach here and make the objects persistent.
    engine::GameObject::Create("FadeSystem");
    engine::GameObject::Create("Coinwright");
}

void GameManager::InitializeGame() {
    // A repeat call keeps the progress already loaded but notifies the listeners again.
    if (!SaveData::Instance) {
        SaveData::Instance = std::make_shared<SaveData>();
        Lumo_SaveSystem::LoadProgress();
    }
    if (!OnGameInitialized.Empty()) OnGameInitialized.Invoke();
}

bool GameManager::IsSFXControllerAvailable() const {
    return static_cast<bool>(Lumo_SFXController::Instance);
}

void GameManager::InitializeGC() {
    GC.Reset(engine::FindObjectOfType<Lumo_GamePlay>());
}

void GameManager::StartCounterComplete() {
    if (!OnStartCounterCompleted.Empty()) OnStartCounterCompleted.Invoke();
}

void GameManager::UpdateScore(int ScoreValue) {
    // Added first because the controller is passed no value; the total is kept even without one.
    Score += ScoreValue;
    if (GC)
        GC->UpdateScore();
    else
        engine::Log::Warning("The score changed with no gameplay controller to show it.");
}

void GameManager::GameWin() {
    if (GC)
        GC->GameWin();
    else
        engine::Log::Warning("A level was won with no gameplay controller to report to.");
}

void GameManager::GameLoose() {
    if (GC)
        GC->GameLoose();
    else
        engine::Log::Warning("A level was lost with no gameplay controller to report to.");
}
