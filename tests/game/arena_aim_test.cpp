// What the player is shown of a shot before it leaves: the preview bounces off walls and solid
// hurdles only, and the drawn line stops at the first figure the bullet would touch.
#include "game/effects/aim_line.h"
#include "gameplay/arena_fixture.h"
#include "gameplay/raycast_reflection.h"
#include "platform/physics/physics.h"

using namespace engine;

namespace {

class ArenaAimTest : public ArenaTest {
  protected:
    // Holds the character's aim straight up the arena.
    void AimStraight() {
        Transform* root = player->transform()->parent();
        root->gameObject()->GetComponent<Animator>()->SetEnabled(false);
        root->SetRotation(glm::quat(1, 0, 0, 0));
        Step();
    }
    LineRenderer* PreviewLine() const {
        return FindObjectOfType<RaycastReflection>()->GetComponent<LineRenderer>();
    }
    // Puts a figure at a point of the floor, where the physics sees it at once.
    void Place(GameObject* figure, glm::vec3 at) {
        figure->transform()->SetPosition(at);
        Physics::SyncTransforms();
        Step();
    }
};

TEST_F(ArenaAimTest, ThePreviewBouncesOffASolidHurdleAndPassesOneMadePassable) {
    Load();
    GameObject* hurdle = level->hurdelparent->transform()->GetChild(5)->gameObject();  // (0, 0, 0)
    ASSERT_EQ(hurdle->transform()->position(), glm::vec3(0.f));
    for (auto* t : level->hurdelparent->transform()->children()) t->gameObject()->SetActive(false);
    hurdle->SetActive(true);
    Physics::SyncTransforms();
    AimStraight();
    const float muzzleX = PreviewLine()->GetPosition(0).x;
    ASSERT_NEAR(muzzleX, 0.f, 0.05f);
    EXPECT_NEAR(PreviewLine()->GetPosition(1).z, -0.45f, 0.05f) << "it should meet the hurdle";
    level->turnOnPowerUp();
    Physics::SyncTransforms();
    Step();
    EXPECT_GT(PreviewLine()->GetPosition(1).z, 13.9f) << "a passable hurdle is not in the way";
    level->turnOFFPowerUp();
    Physics::SyncTransforms();
    Step();
    EXPECT_NEAR(PreviewLine()->GetPosition(1).z, -0.45f, 0.05f);
}

TEST_F(ArenaAimTest, AFigureInTheWayEndsTheDrawnLineButNotThePreview) {
    Load();
    AimStraight();
    GameObject* enemy = Children("EnemyTeam").front();
    Place(enemy, {0, 0, 5});
    // The preview still runs to the back wall: figures are out of its sight.
    EXPECT_GT(PreviewLine()->GetPosition(1).z, 13.9f);
    auto* aim = FindObjectOfType<AimLine>();
    ASSERT_NE(aim, nullptr);
    AimLine::Block block;
    ASSERT_TRUE(
        AimLine::FirstFigure(PreviewLine()->WorldPositions(), aim->radius, aim->figureMask, block));
    EXPECT_EQ(block.figure, enemy);
    EXPECT_EQ(block.segment, 0u);
    EXPECT_NEAR(block.point.z, 5 - 0.42f, 0.05f);
}

// The bullet is as wide as its radius on each side of the line: a figure off the line by less
// than its own radius plus the bullet's is still hit.
TEST_F(ArenaAimTest, TheLineAllowsForTheBulletsWidth) {
    Load();
    AimStraight();
    GameObject* enemy = Children("EnemyTeam").front();
    auto* aim = FindObjectOfType<AimLine>();
    const float reach = 0.42f + aim->radius;
    struct Case {
        float offset;
        bool hit;
    };
    for (const Case c :
         {Case{0, true}, Case{0.5f, true}, Case{-0.5f, true}, Case{reach + 0.1f, false}}) {
        Place(enemy, {c.offset, 0, 5});
        AimLine::Block block;
        AimLine::FirstFigure(PreviewLine()->WorldPositions(), aim->radius, aim->figureMask, block);
        // Past it the line runs on to whoever stands further up (the leader, say).
        EXPECT_EQ(block.figure == enemy, c.hit) << "offset " << c.offset;
    }
}

}  // namespace
