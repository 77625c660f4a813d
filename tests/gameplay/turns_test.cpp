/*
 * Plays the arena level with fed pointer events, direct shots and hand-placed bullets, and checks
 * how presses, bounces and turns change the shared state of player, touch, enemy leader and level.
 * A test calls Load() to start the level, after any change to the team size in SaveData, then
 * drives it frame by frame. StepUntil runs frames until a condition holds or its time limit
 * passes; it sits inside ASSERT_TRUE because the checks after it mean nothing if that state was
 * not reached. The aiming Animator on the character's root is switched off wherever a test needs a
 * fixed direction.
 */
#include "arena_fixture.h"
#include "gameplay/diamond_controller.h"
#include "gameplay/level_complete.h"
#include "gameplay/raycast_reflection.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/render/line_renderer.h"

using namespace engine;
using engine::PointerEventType;

namespace {

// shortClick carries the state from one tap to the next: the first quick release sets it without a
// shot, and the second tap finds it set and fires.
TEST_F(ArenaTest, FirstTapOnlyArmsAndEachQuickTapAfterItFires) {
    Load();
    Tap();
    EXPECT_FALSE(player->isFiring);
    EXPECT_TRUE(touch->shortClick);
    Tap();
    EXPECT_TRUE(player->isFiring);
    EXPECT_FALSE(player->isAimRay);
    // A tap while the shot flies fires nothing, but its quick release arms the next press.
    Tap();
    EXPECT_TRUE(touch->shortClick);
    // The bullet is still active, so the third tap really came during the flight and did not cut
    // the shot short.
    EXPECT_TRUE(player->Bullet->gameObject()->activeSelf());
}

TEST_F(ArenaTest, HoldAndDragRunsAndSteersThenReleaseRestoresTheAim) {
    Load();
    Transform* root = player->transform()->parent();
    auto* rotator = root->gameObject()->GetComponent<Animator>();
    Feed(PointerEventType::Down, {270, 480});
    // Holding still for 0.3 s takes the press past the limit for a long one, so longClick is set
    // before the drag starts.
    StepSeconds(0.3);
    EXPECT_TRUE(touch->longClick);
    EXPECT_FALSE(touch->shortClick);
    const glm::vec3 start = root->position();
    // The pointer ends at (390, 600), 120 to the right and 120 up from the press. Equal parts mean
    // a heading of 45 degrees, so x and z of the forward vector should both be near sqrt(0.5),
    // about 0.707.
    for (int i = 1; i <= 30; ++i) {
        Feed(PointerEventType::Move, {270.f + 4 * i, 480.f + 4 * i});
        Step();
    }
    EXPECT_TRUE(player->MoveFlag);
    EXPECT_FALSE(player->isAimRay);
    // The Animator turns the same root that the drag steers, so it is off during the run and has
    // to come back on with the release, or the aim would stay frozen.
    EXPECT_FALSE(rotator->enabled());
    const glm::vec3 f = root->forward();
    EXPECT_NEAR(f.x, std::sqrt(0.5f), 0.08f);
    EXPECT_NEAR(f.z, std::sqrt(0.5f), 0.08f);
    EXPECT_GT(glm::length(root->position() - start), 0.5f);  // it ran
    Feed(PointerEventType::Up, {390, 600});
    Step(2);
    EXPECT_FALSE(player->MoveFlag);
    EXPECT_TRUE(player->isAimRay);
    EXPECT_TRUE(rotator->enabled());
    EXPECT_FALSE(touch->shortClick);  // a long press never arms
}

TEST_F(ArenaTest, ASwipeThatMovesAtOnceSteersFromItsOwnStartOnceThePressIsLong) {
    Load();
    Transform* root = player->transform()->parent();
    auto* rotator = root->gameObject()->GetComponent<Animator>();
    // An earlier drag, started low on the left, leaves its start behind: steering from there
    // would head up the screen.
    Feed(PointerEventType::Down, {100, 200});
    StepSeconds(0.3);
    for (int i = 1; i <= 10; ++i) {
        Feed(PointerEventType::Move, {100.f + 8 * i, 200});
        Step();
    }
    Feed(PointerEventType::Up, {180, 200});
    Step(2);
    rotator->SetEnabled(false);  // hold the aim still, so only steering could turn the character
    // Pressed and moved at once: the drag begins before the press counts as long.
    Feed(PointerEventType::Down, {270, 480});
    Step();
    Feed(PointerEventType::Move, {240, 480});
    Step();
    EXPECT_FALSE(touch->longClick);
    EXPECT_FALSE(player->MoveFlag) << "a press this young may still be a tap";
    glm::vec2 at{240, 480};
    // Ends at (40, 480). From this press's own start that is (-230, 0), straight left. From the
    // start of the earlier drag it would be (-60, 280), whose x part is only about -0.21 of its
    // length, so the check below tells the two apart. The 40 frames also make the press long.
    for (int i = 1; i <= 40; ++i) {
        at = {240.f - 5 * i, 480};
        Feed(PointerEventType::Move, at);
        Step();
    }
    EXPECT_TRUE(touch->longClick);
    EXPECT_TRUE(player->MoveFlag);
    EXPECT_FALSE(player->isAimRay);
    // Towards screen left, away from where the earlier drag began.
    EXPECT_LT(root->forward().x, -0.9f);
    Feed(PointerEventType::Up, at);
    Step(2);
    EXPECT_FALSE(player->MoveFlag);
    EXPECT_TRUE(player->isAimRay);
}

TEST_F(ArenaTest, ASwipeLetGoBeforeThePressCountsAsLongNeverSteers) {
    Load();
    Transform* root = player->transform()->parent();
    const glm::vec3 start = root->position();
    bool ran = false;
    // Collects MoveFlag after every frame, because a run that began and ended within these frames
    // would not show in a check at the end.
    auto step = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            Step();
            ran |= player->MoveFlag;
        }
    };
    Feed(PointerEventType::Down, {270, 480});
    step(1);
    Feed(PointerEventType::Move, {300, 480});
    step(1);
    Feed(PointerEventType::Up, {320, 480});
    step(20);
    EXPECT_FALSE(ran);
    EXPECT_FALSE(touch->longClick);
    EXPECT_TRUE(player->isAimRay);
    EXPECT_LT(glm::length(root->position() - start), 1e-3f);
}

// The expected count is max(1, reflections) + 2: 2 gives 4 points, 4 gives 6, and 1, 0 and -3 all
// give 3.
struct PreviewCase {
    int reflections;
    int points;
};

class PreviewTest : public ArenaTest, public testing::WithParamInterface<PreviewCase> {};

TEST_P(PreviewTest, ThePathHasOnePointPerBouncePlusTheMuzzle) {
    Load();
    auto* preview = FindObjectOfType<RaycastReflection>();
    auto* line = preview->GetComponent<LineRenderer>();
    // Freeze the aim towards a side wall so every cast hits.
    player->transform()->parent()->gameObject()->GetComponent<Animator>()->SetEnabled(false);
    player->transform()->parent()->SetRotation(Transform::Euler({0, 40, 0}));
    preview->nReflections = GetParam().reflections;
    Step();
    EXPECT_TRUE(line->enabled());
    // The component writes the raised value back into its own field, so a request of 0 or -3 reads
    // as 1 after the frame.
    EXPECT_EQ(preview->nReflections, std::max(1, GetParam().reflections));
    ASSERT_EQ(line->positionCount(), GetParam().points);
    // Point 0 is the muzzle and lies on no wall, so the check starts at 1.
    for (int i = 1; i < line->positionCount(); ++i) {
        const glm::vec3 p = line->GetPosition(i);
        EXPECT_TRUE(std::abs(p.x) > 5.9f || std::abs(p.z) > 13.9f) << i << " is on a wall";
    }
    player->isAimRay = false;
    Step();
    EXPECT_FALSE(line->enabled());
}

INSTANTIATE_TEST_SUITE_P(Reflections, PreviewTest,
                         testing::Values(PreviewCase{2, 4}, PreviewCase{1, 3}, PreviewCase{0, 3},
                                         PreviewCase{-3, 3}, PreviewCase{4, 6}));

TEST_F(ArenaTest, BounceBudgetAndSpeedUp) {
    Load();
    Bullet* b = PlayerBullet();
    // The budget runs down by one per contact: 3 becomes 2, then 1, and the third contact ends the
    // shot.
    b->BulletPower = 3;
    // Straight at the left wall: each contact is a "Bounce".
    player->transform()->parent()->gameObject()->GetComponent<Animator>()->SetEnabled(false);
    player->transform()->parent()->SetRotation(Transform::Euler({0, -70, 0}));
    player->Shoot();
    Rigidbody* rb = player->Bullet.Get();
    float launch = player->bulletSpeed;
    ASSERT_TRUE(StepUntil([&] { return b->power == 2; }, 3));
    // Each bounce multiplies the speed by 1.01, so two bounces give 1.0201 times the launch speed.
    // The tolerance is a tenth of a percent, well under one step, so a missed or doubled speed-up
    // fails.
    EXPECT_NEAR(glm::length(rb->velocity()), launch * 1.01f, launch * 1e-3f);
    ASSERT_TRUE(StepUntil([&] { return b->power == 1; }, 3));
    EXPECT_NEAR(glm::length(rb->velocity()), launch * 1.01f * 1.01f, launch * 1e-3f);
    EXPECT_TRUE(b->gameObject()->activeSelf());
    ASSERT_TRUE(StepUntil([&] { return !b->gameObject()->activeSelf(); }, 3));
    // Ending the shot refills the count to 3 and puts the bullet back at its parent's origin,
    // ready for the next one.
    EXPECT_EQ(b->power, 3);
    EXPECT_FALSE(player->isFiring);
    EXPECT_EQ(b->transform()->localPosition(), glm::vec3(0.f));
    // The enemy's turn: it stops and aims.
    EXPECT_TRUE(ai->rotatorAnim->enabled());
    EXPECT_TRUE(ai->bot->isStopped());
    EXPECT_FALSE(player->isPlayerTurn);
}

TEST_F(ArenaTest, EnemyShotHandsTheTurnBackAndTheLeaderWalksOn) {
    Load();
    PlayerBullet()->power = 1;
    player->Shoot();
    ASSERT_TRUE(StepUntil([&] { return !player->isFiring; }, 5));
    // The enemy's bullet must be seen active before waiting for it to go inactive; the second wait
    // alone would be met at once, before any enemy shot.
    ASSERT_TRUE(StepUntil([&] { return TheEnemyBullet()->gameObject()->activeSelf(); }, 5.1));
    ASSERT_TRUE(StepUntil([&] { return !TheEnemyBullet()->gameObject()->activeSelf(); }, 15));
    ASSERT_GT(level->EnemyTeamSize, 0) << "the enemy's shot took its own last member";
    EXPECT_TRUE(player->isPlayerTurn);
    EXPECT_TRUE(player->isAimRay);
    EXPECT_FALSE(ai->bot->isStopped());
    EXPECT_TRUE(ai->isMovingRandomly);
}

TEST_F(ArenaTest, LastEnemyOpensTheWayAndTheFinishDeclaresTheWin) {
    // Set before Load() so that the level starts with three members, the number the finish has to
    // count.
    SaveData::Instance->PlayerTeamSize = 3;
    Load();
    GameObject* enemy = Children("EnemyTeam").front();
    Bullet* b = PlayerBullet();
    player->Shoot();
    Step();
    // Put the bullet on the enemy's line.
    b->transform()->SetPosition(enemy->transform()->position() + glm::vec3(0, 0.8f, -1.5f));
    // At 30 units per second the bullet covers the 1.5 units to the enemy in about 0.05 s.
    player->Bullet->SetVelocity({0, 0, 30});
    ASSERT_TRUE(StepUntil([&] { return !enemy->activeSelf(); }, 2));
    EXPECT_EQ(level->EnemyTeamSize, 0);
    Step();
    EXPECT_FALSE(ai->gameObject()->activeSelf());
    EXPECT_EQ(GameObject::Find("GateWall"), nullptr);
    EXPECT_EQ(GameObject::Find("PlayerBoundary"), nullptr);
    for (auto* m : Children("PlayerTeam")) EXPECT_EQ(m->layer(), GameLayers::Runner);
    auto* finish = FindObjectOfType<LevelComplete>();
    bool wonEarly = false;
    ASSERT_TRUE(StepUntil(
        [&] {
            const bool everyone = finish->playerReached && finish->allplayerTeamReached;
            // Checked in every frame of the wait, since afterwards a win declared too early looks
            // the same as one declared on time.
            wonEarly |= level->gameIsWin && !everyone;
            return everyone;
        },
        30));
    EXPECT_FALSE(wonEarly);
    EXPECT_EQ(finish->reachedPlayerTeam, 3);
    EXPECT_TRUE(level->gameIsWin);  // declared in the frame the last one came in
    EXPECT_EQ(SaveData::Instance->EnemyTeamSize, 2);
    EXPECT_EQ(SaveData::Instance->PlayerTeamSize, 3);
    EXPECT_EQ(SaveData::Instance->Coins, 20);
}

TEST_F(ArenaTest, EnemyBulletOnTheLastTeamMemberRecordsTheLoss) {
    SaveData::Instance->PlayerTeamSize = 1;
    Load();
    GameObject* member = Children("PlayerTeam").front();
    EnemyShotAt(member);
    EnemyBullet* eb = TheEnemyBullet();
    ASSERT_TRUE(StepUntil([&] { return !member->activeSelf(); }, 2));
    EXPECT_EQ(level->PlayerTeamSize, 0);
    EXPECT_TRUE(level->gameIsLoose);
    // Two counts share this name: the level's own drops to 0 with the last member, while the saved
    // one is set to 6 by the loss.
    EXPECT_EQ(SaveData::Instance->PlayerTeamSize, 6);
    EXPECT_FALSE(eb->gameObject()->activeSelf());
}

TEST_F(ArenaTest, BulletThatNeverReturnsEndsItsShotAtTheBound) {
    Load();
    // A bullet without speed makes no contact that could use up its power, so the flight time is
    // what ends this shot. The wait of 1.5 s leaves half a second beyond the bound.
    PlayerBullet()->bounds.maxFlightSeconds = 1;
    player->Shoot();
    Step();
    player->Bullet->SetVelocity({0, 0, 0});  // stuck in mid-air
    ASSERT_TRUE(StepUntil([&] { return !player->isFiring; }, 1.5));
    EXPECT_FALSE(player->Bullet->gameObject()->activeSelf());
}

TEST_F(ArenaTest, WanderPointsLieStrictlyInsideTheRectangle) {
    Load();
    ai->xMinPos = -5;
    ai->xMaxPos = 5;
    ai->zMinPos = 0;
    ai->zMaxPos = 10;
    // The radius is larger than the 10 by 10 rectangle, so points drawn around the leader can fall
    // outside it. Points are random, hence the 300 rounds, and the border itself does not count as
    // inside.
    ai->walkRadius = 12;
    for (int i = 0; i < 300; ++i) {
        ai->MoveRandomly();
        const glm::vec3 p = ai->movePos;
        ASSERT_TRUE(p.x > -5 && p.x < 5 && p.z > 0 && p.z < 10) << p.x << "," << p.z;
    }
    // A rectangle the mesh does not reach: the search gives up and the leader stays.
    ai->xMinPos = 50;
    ai->xMaxPos = 60;
    const glm::vec3 here = ai->transform()->position();
    ai->MoveRandomly();
    EXPECT_EQ(ai->movePos, here);
}

// The share is speed times frame time, taken of what is left: 10 * 0.02 = 0.2, so the first frame
// goes from 0 to 2 and the second adds 0.2 * 8 = 1.6, giving 3.6.
TEST_F(ArenaTest, DiamondCoversAFixedShareOfTheWayEachFrame) {
    Load();
    auto* d = GameObject::Create("gem")->AddComponent<DiamondController>();
    d->transform()->SetPosition({0, 0, 0});
    d->destinationPoint = {10, 0, 0};
    d->speed = 10;
    Step(1, 0.02);
    EXPECT_NEAR(d->transform()->position().x, 2.f, 1e-4f);
    Step(1, 0.02);
    EXPECT_NEAR(d->transform()->position().x, 3.6f, 1e-4f);
    // 100 * 0.02 would be a share of 2; it is held at 1, so the gem lands on the target instead of
    // overshooting.
    d->speed = 100;
    Step(1, 0.02);
    EXPECT_NEAR(d->transform()->position().x, 10.f, 1e-4f);
    // A negative speed counts as a share of 0: the gem stays at 10 and does not move away from its
    // new target.
    d->speed = -1;
    d->destinationPoint = {0, 0, 0};
    Step(1, 0.02);
    EXPECT_NEAR(d->transform()->position().x, 10.f, 1e-4f);
}

}  // namespace
