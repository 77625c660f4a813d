#include "game/scenes.h"

#include "kit/scenes/lumo_splash_screen.h"
#include "kit/shared/enums.h"
#include "platform/core/engine.h"

using Quillmark::Shared::Scenes;
using Quillmark::Shared::ToString;

namespace {

void BuildSplash() {
    auto* splash = engine::GameObject::Create("SplashScreen");
    splash->AddComponent<Quillmark::Lumora::Generic::Lumo_SplashScreen>();
}

}  // namespace

void RegisterScenes() { engine::Engine::RegisterScene(ToString(Scenes::SplashScreen), BuildSplash); }
