/*
 * Keeps the one session of an engine run, creating it on first use along with two game objects
 * that survive scene loads. InitializeGame gets the save data loaded and runs the waiting
 * handlers. Score, win and loss calls are passed on to the controller that InitializeGC looked up,
 * so InitializeGC has to run first for them to reach one.
 */
#include "kit/shared/lumo_game_session.h"

#include <memory>

#include "kit/gameplay/lumo_gameplay.h"
#include "mediation/adloom.h"
#include "kit/save/save_data.h"
#include "kit/save/save_system.h"
#include "kit/scenes/fade_system.h"
#include "kit/sound/lumo_sfx_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/per_engine.h"

namespace Quillmark::Lumora::Generic {

// The header befriends this struct by name, which lets it call the private constructor where
// std::make_unique could not. It has to stay outside the unnamed namespace to be that friend.
struct SessionSlot {
    static std::unique_ptr<Lumo_GameSession> Make() {
        return std::unique_ptr<Lumo_GameSession>(new Lumo_GameSession());
    }
};

namespace {
engine::PerEngine<std::unique_ptr<Lumo_GameSession>> instance;
}  // namespace

Lumo_GameSession::~Lumo_GameSession() = default;

Lumo_GameSession& Lumo_GameSession::Instance() {
    if (!instance.get()) {
        // Stored only once its scene objects exist: what attaches to them must not come back here.
        auto created = SessionSlot::Make();
        created->CreateSceneObjects();
        instance = std::move(created);
    }
    return *instance.get();
}

bool Lumo_GameSession::HasInstance() {
    return instance.get() != nullptr;
}

void Lumo_GameSession::CreateSceneObjects() {
    // The fader and the mediation controller attach here; both objects live across scenes.
    engine::GameObject* fader = engine::GameObject::Create("FadeSystem");
    engine::DontDestroyOnLoad(fader);
    fader->AddComponent<FadeSystem>();
    engine::GameObject* coinwright = engine::GameObject::Create("Coinwright");
    engine::DontDestroyOnLoad(coinwright);
    coinwright->AddComponent<Adloom::Adloom>();
}

// Only the load is guarded; the handlers run on every call. Lumo_SFXController subscribes in Start
// and then calls this, so it is served even when the save data already exists.
void Lumo_GameSession::InitializeGame() {
    if (!SaveData::Instance) {
        SaveData::Instance = std::make_shared<SaveData>();
        Lumo_SaveSystem::LoadProgress();
    }
    if (!OnGameInitialized.Empty()) OnGameInitialized.Invoke();
}

bool Lumo_GameSession::IsSFXControllerAvailable() const {
    return static_cast<bool>(Lumo_SFXController::Instance);
}

void Lumo_GameSession::InitializeGC() {
    GC.Reset(engine::FindObjectOfType<GamePlay::Lumo_GamePlay>());
}

void Lumo_GameSession::StartCounterComplete() {
    if (!OnStartCounterCompleted.Empty()) OnStartCounterCompleted.Invoke();
}

// ScoreValue is a change, not a total: 40 plus 10 gives 50. The sum is stored before the
// controller is told, and stays stored without one.
void Lumo_GameSession::UpdateScore(int ScoreValue) {
    Score += ScoreValue;
    if (GC)
        GC->UpdateScore();
    else
        engine::Log::Warning("The score changed with no gameplay controller to show it.");
}

void Lumo_GameSession::GameWin() {
    if (GC)
        GC->GameWin();
    else
        engine::Log::Warning("A level was won with no gameplay controller to report to.");
}

void Lumo_GameSession::GameLoose() {
    if (GC)
        GC->GameLoose();
    else
        engine::Log::Warning("A level was lost with no gameplay controller to report to.");
}

}  // namespace Quillmark::Lumora::Generic
