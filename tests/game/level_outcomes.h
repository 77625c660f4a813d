#pragma once
// A level ended from a test the way play ends it: the enemies gone and the team sent on to the
// finish (won once it gets there), or every team member hit (lost at once).
#include "gameplay/app_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace game_testing {

// Every enemy taken out, then the team sets off for the finish.
inline void ClearTheEnemies(AppController& level) {
    for (engine::Transform* t : level.EnemyTeamParent->transform()->children()) {
        t->gameObject()->SetActive(false);
        level.EnemyTeamSize -= 1;
    }
    level.MoveTeam();
}

// Every team member still standing hit, as the bullets take them out.
inline void KnockOutTheTeam(AppController& level) {
    for (engine::Transform* t : level.PlayerTeam->transform()->children()) {
        engine::GameObject* member = t->gameObject();
        if (!member->activeSelf()) continue;
        member->SetActive(false);
        level.PlayerTeamSize -= 1;
        level.checkGameStatus();
    }
}

}  // namespace game_testing
