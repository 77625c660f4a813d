#pragma once
// An engine test of the kit: the kit's run-wide state belongs to the engine, so each test (and
// each ResetRun) starts as a new launch does: no save record, no game manager, the packaged
// settings and the initial shared data.
#include "gameplay/game_manager.h"
#include "kit/save/save_data.h"
#include "kit/settings/lumo_settings.h"
#include "kit/shared/shared_utils.h"
#include "support/engine_fixture.h"

namespace testing_support {

class KitTest : public EngineTest {
  protected:
    void ResetRun() { NewEngine(); }
    std::filesystem::path SavePath() const { return dataDir() / "SavedGame.json"; }
};

}  // namespace testing_support
