/*
 * Builds a level from the saved record, runs its turning points and writes the outcome back. On
 * enable the saved counts are bounded first and then used to place hurdles, both teams and the
 * enemy leader. From then on PlayerTeamSize is the live count that decides a loss and that a win
 * saves. Winning and losing each set a flag so that repeated calls do nothing, and Revive clears
 * the loss and puts the team back on its places. MoveTeam and the power-up switches change how
 * figures and hurdles collide while the level runs.
 */
#include "gameplay/app_controller.h"

#include <algorithm>
#include <limits>
#include <string>

#include "gameplay/ai.h"
#include "gameplay/bullet.h"
#include "gameplay/enemy_bullet.h"
#include "gameplay/game_manager.h"
#include "gameplay/layers.h"
#include "gameplay/shot_feedback.h"
#include "gameplay/sound.h"
#include "kit/save/save_data.h"
#include "kit/save/save_system.h"
#include "platform/animation/animator_controllers.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

using namespace engine;
using Quillmark::Lumora::Generic::Lumo_SaveSystem;
using Quillmark::Lumora::Generic::SaveData;

namespace {

// The half turn about the vertical axis that faces the enemy side towards the player.
glm::quat HalfTurn() {
    // Written as w, x, y, z: a turn of 180 degrees about y has w = cos 90 = 0 and y = sin 90 = 1,
    // so +z comes to face -z.
    return glm::normalize(glm::quat(0.f, 0.f, 1.f, 0.f));
}

// The record holds whatever the digest accepted; the level takes only what it can build.
int Bounded(const char* what, int value, int most) {
    // With `most` at 12, a saved 30 becomes 12 and -1 becomes 0, each with a warning. The record
    // itself keeps its value. `most` must not be negative, as clamp needs its limits in order.
    const int bounded = std::clamp(value, 0, most);
    if (bounded != value)
        Log::Warning(std::string("The saved ") + what + " " + std::to_string(value) +
                     " is capped at " + std::to_string(bounded) + ".");
    return bounded;
}

void GiveRandomController(GameObject* member) {
    // The upper end is excluded for whole numbers, so this picks controller 1 or 2.
    const int k = Random::Range(1, 3);
    if (auto* animator = member->GetComponentInChildren<Animator>(true))
        animator->SetController(AnimatorControllers::Load("Animation/" + std::to_string(k)));
}

}  // namespace

void AppController::OnEnable() {
    if (!SaveData::Instance) {
        Log::Error("The level cannot be built: the game has not been initialised.");
        return;
    }
    if (coinTxt) coinTxt->text = std::to_string(SaveData::Instance->Coins);
    StartCoroutine(PowerUpTimer(Random::Range(60.f, 150.f)));
    // Must come before SpwanLevel, which reads the bounded counts set here.
    SetGameValues();
    SpwanLevel();
    if (SaveData::Instance->Level != 1 && TutorialPanel) TutorialPanel->SetActive(false);
}

void AppController::SetGameValues() {
    const SaveData& s = *SaveData::Instance;
    PlayerTeamSize = Bounded("team size", s.PlayerTeamSize, SaveData::kMaxPlayerTeamSize);
    EnemyTeamSize = Bounded("enemy team size", s.EnemyTeamSize, SaveData::kMaxEnemyTeamSize);
    // Without a hurdle parent there are no slots, so the count is capped at 0.
    const int slots = hurdelparent ? hurdelparent->transform()->childCount() : 0;
    numberOfHardels = Bounded("number of hurdles", s.numberOfHurdels, slots);
}

// Returns null, after logging, when the current player's index is outside the list or its entry is
// empty. SpwanLevel then leaves out that group and builds the rest of the level.
TemplateRef AppController::ForCurrentPlayer(const std::vector<TemplateRef>& list,
                                            const char* field) const {
    const int i = GameManager::Instance().CurrentPlayer;
    if (i >= 0 && i < static_cast<int>(list.size()) && list[i]) return list[i];
    Log::Error(std::string("AppController.") + field + " has no template for player " +
               std::to_string(i) + ".");
    return nullptr;
}

void AppController::SpwanLevel() {
    if (hurdelparent) {
        for (int i = 0; i < numberOfHardels; ++i)
            ActiveHurdel(Random::Range(0, hurdelparent->transform()->childCount()));
    }

    // More team members than places: the team is capped at the places, so the count the level
    // referees matches the figures on the field.
    if (PlayerTeamSize > static_cast<int>(PlayerTeamPos.size())) {
        Log::Warning("The player's team is capped at its " + std::to_string(PlayerTeamPos.size()) +
                     " places.");
        PlayerTeamSize = static_cast<int>(PlayerTeamPos.size());
    }
    if (auto t = ForCurrentPlayer(PlayerTeamMember, "PlayerTeamMember"); t && PlayerTeamParent) {
        for (int i = 0; i < PlayerTeamSize; ++i) {
            GameObject* member = Instantiate(t, glm::vec3(0.f), glm::quat(1, 0, 0, 0));
            // `true` keeps the world pose, so the figure's rotation does not depend on how the
            // parent is turned; the next line replaces the position with a place local to the
            // parent.
            member->transform()->SetParent(PlayerTeamParent->transform(), true);
            member->transform()->SetLocalPosition(PlayerTeamPos[i]);
            StandOnTheFloor(member);
            GiveRandomController(member);
        }
        // Kept apart from the live count, because Revive needs the size the team began with.
        startingTeamSize_ = PlayerTeamSize;
    }

    if (auto t = ForCurrentPlayer(EnemyObj, "EnemyObj")) {
        GameObject* leader = Instantiate(t, glm::vec3(0.f), HalfTurn());
        // If the scene object is not found the leader stays without a parent, and EnemyPos then
        // counts as a world position.
        if (GameObject* scene = GameObject::Find("Scene-GamePlay"))
            leader->transform()->SetParent(scene->transform(), true);
        leader->transform()->SetLocalPosition(EnemyPos);
        StandOnTheFloor(leader);
        enemyLeader_.Reset(leader);
    }

    if (EnemyTeamSize > static_cast<int>(EnemyTeamPos.size())) {
        Log::Warning("The enemy team is capped at its " + std::to_string(EnemyTeamPos.size()) +
                     " places.");
        EnemyTeamSize = static_cast<int>(EnemyTeamPos.size());
    }
    if (auto t = ForCurrentPlayer(EnemyTeamMember, "EnemyTeamMember"); t && EnemyTeamParent) {
        for (int i = 0; i < EnemyTeamSize; ++i) {
            GameObject* member = Instantiate(t, glm::vec3(0.f), HalfTurn());
            member->transform()->SetParent(EnemyTeamParent->transform(), true);
            // Draws a place and removes it, so no two members share one: from A, B, C, drawing 1
            // takes B and leaves A, C. The cap above ensures a place is left on each pass. The
            // player's list stays whole because Revive uses it again.
            const int at = Random::Range(0, static_cast<int>(EnemyTeamPos.size()));
            member->transform()->SetLocalPosition(EnemyTeamPos[at]);
            EnemyTeamPos.erase(EnemyTeamPos.begin() + at);
            GiveRandomController(member);
        }
    }
}

void AppController::StandOnTheFloor(GameObject* figure) const {
    // A negative figureDrag counts as 0; a figure without a rigid body is left as it is.
    if (auto* rb = figure->GetComponent<Rigidbody>()) rb->drag = std::max(figureDrag, 0.f);
}

// Activates one free slot. `childNo` is a first choice and must be a valid index, because it is
// looked up before any new draw.
void AppController::ActiveHurdel(int childNo) {
    Transform* parent = hurdelparent ? hurdelparent->transform() : nullptr;
    if (!parent || parent->childCount() == 0) return;
    // Every slot taken: nothing more to place (the original search would never end).
    const auto& slots = parent->children();
    if (std::all_of(slots.begin(), slots.end(),
                    [](Transform* t) { return t->gameObject()->activeSelf(); }))
        return;
    // Draws again until a free slot comes up; the check above guarantees there is one. activeSelf
    // is used so that a hidden parent does not make taken slots look free.
    while (parent->GetChild(childNo)->gameObject()->activeSelf())
        childNo = Random::Range(0, parent->childCount());
    parent->GetChild(childNo)->gameObject()->SetActive(true);
}

void AppController::MoveTeam() {
    if (gateWall) gateWall->SetActive(false);
    if (GateAnim) GateAnim->SetEnabled(true);
    if (PlayerBoundary) PlayerBoundary->SetActive(false);
    if (Player) {
        if (auto* anim = Player->GetComponent<Animator>()) {
            anim->SetBool("isRuning", true);
            anim->SetBool("isAiming", false);
        }
        // The navigation agent is on the parent of Player, while the animator is on Player itself.
        if (Transform* parent = Player->transform()->parent())
            if (auto* agent = parent->gameObject()->GetComponent<NavMeshAgent>())
                agent->SetDestination(PlayerGatePos);
    }
    // Runners pass through one another and through the character: agents do not steer round
    // each other, and two figures meeting at the mouth of the gate, one pressed against the wall,
    // would otherwise hold each other off it for good.
    Physics::IgnoreLayerCollision(GameLayers::Runner, GameLayers::Runner, true);
    // These rules apply to pairs of layers, so a team member comes under them once it is given the
    // Runner layer in the loop below.
    Physics::IgnoreLayerCollision(GameLayers::Runner, GameLayers::PlayerBody, true);
    if (PlayerTeam) {
        auto members = PlayerTeam->transform()->children();
        for (Transform* t : members) {
            GameObject* member = t->gameObject();
            // Inactive members get no destination and keep their layer.
            if (!member->activeInHierarchy()) continue;
            if (auto* agent = member->GetComponent<NavMeshAgent>())
                agent->SetDestination(PlayerGatePos);
            if (auto* anim = member->GetComponentInChildren<Animator>())
                anim->SetBool("isRuning", true);
            member->SetLayer(GameLayers::Runner);
        }
    }
}

void AppController::SetHurdlesPassable(bool passable) {
    if (!hurdelparent) return;
    // Goes through every slot, shown or not, so a hurdle activated later already matches the
    // current state. A trigger reports contact without blocking.
    for (Transform* t : hurdelparent->transform()->children()) {
        if (auto* capsule = t->gameObject()->GetComponent<CapsuleCollider>())
            capsule->isTrigger = passable;
        t->gameObject()->SetLayer(passable ? GameLayers::PassableHurdle : GameLayers::Default);
    }
}

void AppController::turnOnPowerUp() {
    SetHurdlesPassable(true);
}
void AppController::turnOFFPowerUp() {
    SetHurdlesPassable(false);
}

// Waits once and spawns one power-up; OnEnable starts it with a delay of 60 to 150 seconds.
Routine AppController::PowerUpTimer(float waitTime) {
    co_await WaitForSeconds{waitTime};
    SpwanPowerUp();
}

void AppController::SpwanPowerUp() {
    if (PowerUpPos.empty() || !PowerUpObj) return;
    const int i = Random::Range(0, static_cast<int>(PowerUpPos.size()));
    Instantiate(PowerUpObj, PowerUpPos[i], glm::quat(1, 0, 0, 0));
}

void AppController::GameWin() {
    if (gameIsWin) return;
    // Set before anyone is told, so a further call made by a listener returns at once and the
    // reward is given once.
    gameIsWin = true;
    ShotFeedback::Get().won.Invoke();
    PlayGameplaySound(Quillmark::Shared::SoundType::LevelComplete);
    GameManager::Instance().GameWin();
    SaveData& s = *SaveData::Instance;
    // The saved enemy team grows by one a win, and growth here stops at 12.
    if (s.EnemyTeamSize <= 11) s.EnemyTeamSize += 1;
    // Counts wins between hurdles: 3, 2, 1, 0, and the next win adds a hurdle and starts again at
    // 3, so one hurdle comes every fourth win.
    if (s.HurdelIncrementTriiger > 0) {
        s.HurdelIncrementTriiger -= 1;
    } else {
        if (s.numberOfHurdels < std::numeric_limits<int32_t>::max()) s.numberOfHurdels += 1;
        s.HurdelIncrementTriiger = 3;
    }
    // The members still standing are the team the next level starts with.
    s.PlayerTeamSize = PlayerTeamSize;
    s.AddCoins(20);
    // The level plays on in this frame: the disk's flush must not hold it.
    Lumo_SaveSystem::SaveProgressInBackground();
}

void AppController::checkGameStatus() {
    if (PlayerTeamSize <= 0) GameLoose();
}

void AppController::GameLoose() {
    if (gameIsLoose) return;
    ShotFeedback::Get().lost.Invoke();
    PlayGameplaySound(Quillmark::Shared::SoundType::LevelFailed);
    GameManager::Instance().GameLoose();
    // Changes the record, not the live count: a level built from it starts with 6. If the player
    // revives and then wins, GameWin overwrites this with the real count.
    SaveData::Instance->PlayerTeamSize = 6;
    Lumo_SaveSystem::SaveProgressInBackground();
    gameIsLoose = true;
}

void AppController::Revive() {
    if (!gameIsLoose) return;
    // Clearing the flag lets a later loss in the same level count again.
    gameIsLoose = false;
    if (PlayerTeamParent) {
        const auto members = PlayerTeamParent->transform()->children();
        // The smallest of the three keeps both lists in range: 6 starters, 6 figures and 8 places
        // give 6. The starting size is raised to at least 0 before the cast, since a negative one
        // would turn into a huge unsigned number.
        const size_t count = std::min({members.size(), PlayerTeamPos.size(),
                                       static_cast<size_t>(std::max(startingTeamSize_, 0))});
        for (size_t i = 0; i < count; ++i) {
            GameObject* member = members[i]->gameObject();
            member->transform()->SetLocalPosition(PlayerTeamPos[i]);
            member->transform()->SetLocalRotation(glm::quat(1, 0, 0, 0));
            member->SetActive(true);
            if (auto* rb = member->GetComponent<Rigidbody>()) {
                // The body is moved to the figure's new world position as well, so that physics
                // does not carry on from the old one, and its leftover speed is cleared.
                rb->SetPosition(member->transform()->position());
                rb->SetVelocity(glm::vec3(0.f));
            }
        }
        // Restores the live count, without which the next checkGameStatus would end the level
        // again.
        PlayerTeamSize = static_cast<int>(count);
    }

    // The turn comes back to the player: a shot in flight ends, and an enemy leader aiming
    // stands down and wanders again.
    auto* pc = Player ? Player->GetComponent<PlayerController>() : nullptr;
    if (pc && pc->Bullet && pc->Bullet->gameObject()->activeSelf())
        if (auto* bullet = pc->Bullet->GetComponent<Bullet>()) bullet->BackToPool();
    Ai* leader = enemyLeader_ ? enemyLeader_->GetComponentInChildren<Ai>() : nullptr;
    EnemyBullet* enemyShot =
        leader && leader->enemyBullet ? leader->enemyBullet->GetComponent<EnemyBullet>() : nullptr;
    if (enemyShot && enemyShot->gameObject()->activeSelf()) {
        enemyShot->BackToPool();  // hands the turn back and sends the leader wandering
    } else if (leader) {
        // Drops the delayed Shoot that AiShoot may have queued; it could otherwise fire up to 5
        // seconds into the player's turn.
        leader->CancelInvoke();
        if (leader->rotatorAnim) leader->rotatorAnim->SetEnabled(false);
        // AiShoot stopped the agent, so it is released before CallRandomMove gives it a
        // destination.
        if (leader->bot) leader->bot->SetIsStopped(false);
        leader->CallRandomMove();
    }
    if (pc) {
        // Ai::Update reads this flag before it plans another wander step, so it is cleared along
        // with the turn.
        pc->isFiring = false;
        pc->PlayerTurn();
    }
}
