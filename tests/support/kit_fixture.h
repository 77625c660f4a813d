#pragma once
// An engine test that also starts the kit's run-wide state afresh: no save record, no game
// manager, settings and shared data as a new launch has them.
#include "game/new_run.h"
#include "gameplay/game_manager.h"
#include "kit/save/save_data.h"
#include "kit/settings/lumo_settings.h"
#include "kit/shared/shared_utils.h"
#include "support/engine_fixture.h"

namespace testing_support {

class KitTest : public EngineTest {
  protected:
    KitTest() { ResetRun(); }
    ~KitTest() override { ResetRun(); }

    static void ResetRun() { ResetRunState(); }
    std::filesystem::path SavePath() const { return dataDir() / "SavedGame.json"; }
};

}  // namespace testing_support
