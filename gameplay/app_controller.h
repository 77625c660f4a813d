#pragma once
// Builds and referees one level: hurdles, both teams, the enemy leader, the power-up timer, the
// opening of the way to the finish, and the win or loss with the difficulty that follows.
#include <glm/vec3.hpp>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/core/core.h"
#include "platform/ui/graphics.h"

class AppController : public engine::Behaviour {
  public:
    // Set by the scene author.
    glm::vec3 PlayerGatePos{0.f};
    engine::Ref<engine::GameObject> PlayerTeam;
    engine::Ref<engine::GameObject> Player;
    engine::Ref<engine::GameObject> PlayerBoundary;
    std::vector<glm::vec3> PlayerTeamPos;
    std::vector<glm::vec3> EnemyTeamPos;
    glm::vec3 EnemyPos{0.f};
    std::vector<glm::vec3> PowerUpPos;
    std::vector<engine::TemplateRef> EnemyObj;
    std::vector<engine::TemplateRef> PlayerTeamMember;
    std::vector<engine::TemplateRef> EnemyTeamMember;
    engine::TemplateRef PowerUpObj;
    engine::Ref<engine::GameObject> hurdelparent;
    engine::Ref<engine::GameObject> EnemyTeamParent;
    engine::Ref<engine::GameObject> PlayerTeamParent;
    engine::Ref<engine::GameObject> TutorialPanel;
    engine::Ref<engine::ui::Text> coinTxt;
    engine::Ref<engine::Animator> GateAnim;
    engine::Ref<engine::GameObject> gateWall;
    // Linear damping given to the bodies of the figures the level creates. The plane has no
    // floor to stop a figure that was pushed; without it a bump glides on until a wall.
    float figureDrag = 8;

    // Live counts of the level.
    int EnemyTeamSize = 0;
    int PlayerTeamSize = 0;
    int numberOfHardels = 0;
    bool gameIsWin = false;
    bool gameIsLoose = false;

    void OnEnable() override;
    void SetGameValues();
    void SpwanLevel();
    void ActiveHurdel(int childNo);
    void MoveTeam();
    void turnOnPowerUp();
    void turnOFFPowerUp();
    engine::Routine PowerUpTimer(float waitTime);
    void SpwanPowerUp();
    void GameWin();
    void checkGameStatus();
    void GameLoose();
    // Takes a loss back: the team the level started with stands at its places again, and the
    // turn is the player's. Nothing happens unless the level is lost.
    void Revive();

    // The enemy leader created for this level.
    engine::GameObject* EnemyLeader() const { return enemyLeader_.Get(); }

  private:
    engine::TemplateRef ForCurrentPlayer(const std::vector<engine::TemplateRef>& list,
                                         const char* field) const;
    void SetHurdlesPassable(bool passable);
    void StandOnTheFloor(engine::GameObject* figure) const;
    engine::Ref<engine::GameObject> enemyLeader_;
    int startingTeamSize_ = 0;
};
