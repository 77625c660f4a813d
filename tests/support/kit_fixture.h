#pragma once
// An engine test of the kit: the kit's run-wide state belongs to the engine, so each test (and
// each ResetRun) starts as a new launch does: no save record, no game manager, the packaged
// settings and the initial shared data.
#include <string>

#include "gameplay/game_manager.h"
#include "kit/save/save_data.h"
#include "kit/save/save_system.h"
#include "kit/scenes/lumo_interface_controller.h"
#include "kit/settings/lumo_settings.h"
#include "kit/shared/shared_utils.h"
#include "platform/core/game_object.h"
#include "platform/data/json_mapper.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_rect.h"
#include "support/engine_fixture.h"

namespace testing_support {

class KitTest : public EngineTest {
  protected:
    void ResetRun() { NewEngine(); }
    std::filesystem::path SavePath() const { return dataDir() / "SavedGame.json"; }

    // The save file as it is on disk once the saves made so far have landed (empty, and a
    // failure, when it is not JSON).
    data::Json SaveFile() const {
        Quillmark::Lumora::Generic::Lumo_SaveSystem::WaitForSaves();
        std::string error;
        std::optional<data::Json> json = data::Parse(ReadText(SavePath()), &error);
        if (!json) {
            ADD_FAILURE() << "the save file is not JSON: " << error;
            return {};
        }
        return *json;
    }

    // The interface's screens that are shown: "M" (main menu), "P" (player selection), "G"
    // (gameplay), in that order.
    static std::string ScreensShown() {
        const auto& ui = *Quillmark::Lumora::Generic::Lumo_InterfaceController::Instance;
        std::string s;
        if (ui.MainMenu->activeSelf()) s += "M";
        if (ui.PlayerSelection->activeSelf()) s += "P";
        if (ui.GamePlay->activeSelf()) s += "G";
        return s;
    }

    // A quick tap in the middle of the named object, as the pointer gives it.
    void Tap(const std::string& name) {
        engine::GameObject* o = engine::GameObject::Find(name);
        ASSERT_NE(o, nullptr) << name << " is not on screen";
        const glm::vec2 at = engine::ui::ScreenRectOf(o).center();
        engine::Input::FeedPointer({engine::PointerEventType::Down, at});
        Step();
        engine::Input::FeedPointer({engine::PointerEventType::Up, at});
        Step();
    }
};

}  // namespace testing_support
