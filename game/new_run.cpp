/*
 * Resets the process-wide objects that a run leaves behind, so the next run in the same process
 * does not inherit them.
 */
#include "game/new_run.h"

#include "gameplay/game_manager.h"
#include "kit/save/save_data.h"
#include "kit/settings/lumo_settings.h"
#include "kit/settings/server_settings.h"
#include "kit/shared/shared_utils.h"

void ResetRunState() {
    GameManager::ResetForNewRun();
    Quillmark::Lumora::Generic::SaveData::Instance.reset();
    Quillmark::Lumora::Settings::LumoSettings::ResetInstance();
    Quillmark::Lumora::Settings::ServerSettings::ResetInstance();
    Quillmark::Shared::SharedUtils::ResetToDefaults();
}
