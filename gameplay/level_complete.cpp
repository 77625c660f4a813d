/*
 * Gathers arrivals at the finish. OnTriggerEnter stops and hides each figure and sets one flag for
 * the character and one for the team; Update reports the win once both are set.
 */
#include "gameplay/level_complete.h"

#include "gameplay/app_controller.h"
#include "gameplay/layers.h"
#include "gameplay/shot_feedback.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/collider.h"

using namespace engine;

void LevelComplete::Start() {
    playerReached = false;
    allplayerTeamReached = false;
}

void LevelComplete::Update() {
    if (playerReached && allplayerTeamReached && gameManager) gameManager->GameWin();
}

void LevelComplete::OnTriggerEnter(Collider* other) {
    if (!other) return;
    GameObject* o = other->gameObject();
    if (o->CompareTag(GameTags::Player)) {
        ShotFeedback::Get().reachedFinish.Invoke(o);
        // The character's agent is looked up on its parent, a team member's on the figure itself.
        if (Transform* parent = o->transform()->parent())
            if (auto* agent = parent->gameObject()->GetComponent<NavMeshAgent>())
                agent->SetIsStopped(true);
        playerReached = true;
        o->SetActive(false);
    } else if (o->CompareTag(GameTags::PlayerTeam)) {
        ShotFeedback::Get().reachedFinish.Invoke(o);
        if (auto* agent = o->GetComponent<NavMeshAgent>()) agent->SetIsStopped(true);
        o->SetActive(false);
        reachedPlayerTeam += 1;
        // PlayerTeamSize falls with losses, so with 3 of 5 left the third arrival completes the
        // team.
        if (gameManager && reachedPlayerTeam >= gameManager->PlayerTeamSize)
            allplayerTeamReached = true;
    }
}
