// The enemy leader between and during its turns, in the real arena.
#include "arena_fixture.h"
#include "platform/navigation/nav_mesh_agent.h"

using namespace engine;

namespace {

TEST_F(ArenaTest, LeaderFacesThePlayersBulletLevelAndFiresAtFullSpeed) {
    Load();
    player->Shoot();
    Step();
    Transform* leader = ai->transform();
    const glm::vec3 here = leader->position();
    // The bullet flies at muzzle height, close by.
    Transform* bullet = player->Bullet->transform();
    bullet->SetPosition({here.x + 1, bullet->position().y, here.z - 1});
    ASSERT_GT(bullet->position().y - here.y, 0.5f);
    ai->CatchPlayerBullet();
    EXPECT_NEAR(leader->up().y, 1, 1e-4f) << "tilted";
    EXPECT_NEAR(leader->position().y, here.y, 1e-5f);
    const glm::vec3 f = leader->forward();
    EXPECT_NEAR(f.x, std::sqrt(0.5f), 0.05f);
    EXPECT_NEAR(f.z, -std::sqrt(0.5f), 0.05f);
    ai->Shoot();
    EXPECT_NEAR(glm::length(ai->enemyBullet->velocity()), Ai::kShotSpeed, 0.01f);
}

TEST_F(ArenaTest, LeaderTakenOutOfTheLevelRunsNoWanderStepStillDue) {
    Load();  // its first wander step is due 0.5 s into the level
    level->EnemyTeamSize = 0;
    player->Shoot();
    Step();
    PlayerBullet()->BackToPool();  // the last enemy went with that shot
    ASSERT_FALSE(ai->gameObject()->activeSelf());
    StepSeconds(2);
    EXPECT_FALSE(log().Contains("SetDestination"));
}

TEST_F(ArenaTest, AimingLeaderStandsStillUntilItsShot) {
    Load();
    // Arriving at a wander point with no shot in flight schedules the next step 1 s later.
    ASSERT_TRUE(StepUntil([&] { return ai->isMovingRandomly; }, 2));
    ASSERT_TRUE(StepUntil([&] { return !ai->isMovingRandomly; }, 10));
    // A draw that puts the shot well after that step.
    uint64_t seed = 1;
    for (;; ++seed) {
        Random::InitState(seed);
        if (Random::Range(0.f, 5.f) > 2.5f) break;
    }
    Random::InitState(seed);
    ai->AiShoot();
    auto* bodyAnim = ai->anim.Get();
    bool walked = false;
    ASSERT_TRUE(StepUntil(
        [&] {
            walked |=
                ai->isMovingRandomly || !ai->bot->isStopped() || bodyAnim->GetBool("isRuning");
            return ai->enemyBullet->gameObject()->activeSelf();
        },
        5.1));
    EXPECT_FALSE(walked);
}

}  // namespace
