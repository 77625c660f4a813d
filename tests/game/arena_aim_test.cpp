// What the player is shown of a shot before it leaves: the preview bounces off walls and solid
// hurdles only; the drawn shot is the path the bullet itself takes, to the first figure it
// would touch.
#include "game/effects/aim_line.h"
#include "gameplay/arena_fixture.h"
#include "gameplay/raycast_reflection.h"
#include "gameplay/shot_feedback.h"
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
    AimLine* Aim() const { return FindObjectOfType<AimLine>(); }
    // The drawn shot as it stands: from the muzzle along the aim.
    AimLine::Trace Trace() const {
        AimLine* a = Aim();
        return AimLine::Follow(a->transform()->position(), a->transform()->forward(), a->radius,
                               a->budget, a->reach, a->wallMask, AimLine::RoundsOn(a->roundMask));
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

TEST_F(ArenaAimTest, AFigureInTheWayEndsTheDrawnShotButNotThePreview) {
    Load();
    AimStraight();
    GameObject* enemy = Children("EnemyTeam").front();
    Place(enemy, {0, 0, 5});
    // The preview still runs to the back wall: figures are out of its sight.
    EXPECT_GT(PreviewLine()->GetPosition(1).z, 13.9f);
    const AimLine::Trace t = Trace();
    EXPECT_EQ(t.end, enemy);
    ASSERT_EQ(t.points.size(), 2u);
    EXPECT_NEAR(t.points[1].z, 5 - 0.42f - Aim()->radius, 0.02f) << "where the ball touches it";
}

// The bullet is as wide as its radius on each side of its path: a figure off the line by less
// than its own radius and the bullet's is still hit.
TEST_F(ArenaAimTest, TheDrawnShotAllowsForTheBulletsWidth) {
    Load();
    AimStraight();
    GameObject* enemy = Children("EnemyTeam").front();
    const float reach = 0.42f + Aim()->radius;
    struct Case {
        float offset;
        bool hit;
    };
    for (const Case c : {Case{0, true}, Case{0.5f, true}, Case{-0.5f, true},
                         Case{reach - 0.02f, true}, Case{reach + 0.05f, false}}) {
        Place(enemy, {c.offset, 0, 5});
        // Past it the shot runs on to whoever stands further up (the leader turns it, say).
        EXPECT_EQ(Trace().end == enemy, c.hit) << "offset " << c.offset;
    }
}

// Fired at several angles, the real bullet turns where the drawn shot does: a radius from the
// wall at each bounce, however shallow, and where it first meets a hurdle. (A thin ray's turns
// drift off the ball's by up to a few units after two bounces. Off a round hurdle the physics'
// own contact differs by a hair, which the next legs widen, so legs after one are not held to
// the same mark.)
TEST_F(ArenaAimTest, TheBulletTurnsWhereTheDrawnShotTurns) {
    for (const int hurdles : {0, 4})
        for (const float degrees : {-62.f, -47.f, -33.f, 28.f, 44.f, 58.f}) {
            SCOPED_TRACE(testing::Message() << hurdles << " hurdles, " << degrees << " degrees");
            ResetRun();
            SaveData::Instance = std::make_shared<SaveData>();
            SaveData::Instance->EnemyTeamSize = 0;  // nobody in the way
            SaveData::Instance->numberOfHurdels = hurdles;
            Load();
            ai->gameObject()->SetActive(false);  // it walks about: where it will be is not known
            Transform* root = player->transform()->parent();
            root->gameObject()->GetComponent<Animator>()->SetEnabled(false);
            root->SetRotation(Transform::Euler({0, degrees, 0}));
            Step();
            const AimLine::Trace t = Trace();
            ASSERT_EQ(t.end, nullptr);
            std::vector<glm::vec3> contacts;
            ShotFeedback::Get().bounce.Add(
                [&](GameObject*, glm::vec3 p) { contacts.push_back(p); });
            player->Shoot();
            ASSERT_TRUE(StepUntil([&] { return !player->isFiring; }, 6));
            ASSERT_EQ(contacts.size(), static_cast<size_t>(PlayerBullet()->BulletPower));
            ASSERT_EQ(t.points.size(), contacts.size() + 1);
            for (size_t i = 0; i < contacts.size(); ++i) {
                glm::vec3 drawn = t.points[i + 1], contact = contacts[i];
                drawn.y = contact.y = 0;
                EXPECT_NEAR(glm::distance(drawn, contact), Aim()->radius, 0.03f)
                    << "bounce " << i << ": drawn " << drawn.x << "," << drawn.z << ", bullet at "
                    << contact.x << "," << contact.z;
                const bool onAWall = std::abs(drawn.x) > 5.8f || std::abs(drawn.z) > 13.8f;
                if (!onAWall) break;
            }
        }
}

}  // namespace
