// The figures as the player tells them apart: three characters of different build, a leader
// that stands out from its soldiers, and guns that end where the shots leave.
#include "game/effects/figure_models.h"

#include <algorithm>
#include <set>
#include <tuple>

#include "gameplay/arena_fixture.h"
#include "platform/render/mesh.h"

using namespace engine;

namespace {

// The shape of a model without its colours: each part's primitive and size, to a centimetre.
std::multiset<std::tuple<int, int, int, int>> ShapeOf(const MeshModel& m) {
    std::multiset<std::tuple<int, int, int, int>> out;
    for (const MeshPart& p : m.parts)
        out.insert({static_cast<int>(p.mesh), static_cast<int>(p.size.x * 100),
                    static_cast<int>(p.size.y * 100), static_cast<int>(p.size.z * 100)});
    return out;
}

float TopOf(const MeshModel& m) {
    float top = 0;
    for (const render::ModelVertex& v : render::BakeModel(m).vertices)
        top = std::max(top, v.position.y);
    return top;
}

TEST(FigureModelsTest, TheCharactersDifferInBuildAndTheLeaderStandsOut) {
    const glm::vec3 colour(0.5f);
    const auto a = figures::PlayerCharacter(0, colour), b = figures::PlayerCharacter(1, colour),
               c = figures::PlayerCharacter(2, colour);
    // Shape alone tells them apart: the same colour would not make them look alike.
    EXPECT_NE(ShapeOf(*a), ShapeOf(*b));
    EXPECT_NE(ShapeOf(*b), ShapeOf(*c));
    EXPECT_NE(ShapeOf(*a), ShapeOf(*c));
    const auto soldier = figures::EnemySoldier(colour), leader = figures::EnemyLeader(colour);
    EXPECT_GT(TopOf(*leader), TopOf(*soldier) * 1.2f) << "the leader is not a head taller";
    EXPECT_NE(ShapeOf(*leader), ShapeOf(*soldier));
}

class FigureGunTest : public ArenaTest {};

// Where a model's gun ends, in the world: its forward-most point at gun height.
glm::vec3 GunTip(MeshRenderer* look) {
    const glm::mat4 world = look->transform()->localToWorldMatrix();
    float best = -1e9f;
    glm::vec3 tip(0.f);
    for (const render::ModelVertex& v : render::BakeModel(*look->model).vertices) {
        if (std::abs(v.position.y - figures::kGunY) > 0.12f) continue;
        if (v.position.z > best) {
            best = v.position.z;
            tip = glm::vec3(world * glm::vec4(v.position, 1));
        }
    }
    return tip;
}

MeshRenderer* LookOf(GameObject* figure) {
    for (MeshRenderer* r : figure->GetComponentsInChildren<MeshRenderer>())
        if (r->model && r->model->shadowSize > 0) return r;
    return nullptr;
}

TEST_F(FigureGunTest, ShotsLeaveFromTheEndOfTheGun) {
    for (int character = 0; character < 3; ++character) {
        SCOPED_TRACE(character);
        ResetRun();
        SaveData::Instance = std::make_shared<SaveData>();
        GameManager::Instance().CurrentPlayer = character;
        Load();
        // The leader's figure turns with its aim on its turn, which is when it shoots.
        ai->AiShoot();
        StepSeconds(0.8);
        for (GameObject* shooter : {player->gameObject(), ai->gameObject()}) {
            MeshRenderer* look = LookOf(shooter);
            ASSERT_NE(look, nullptr) << shooter->name();
            Transform* muzzle = shooter == player->gameObject()
                                    ? player->Bullet->transform()->parent()
                                    : ai->enemyBullet->transform()->parent();
            EXPECT_LT(glm::distance(GunTip(look), muzzle->position()), 0.2f) << shooter->name();
        }
    }
}

// Figures that look alike share one model (the renderer then draws them together); a different
// colour or character is a model of its own, and a model nobody shows any more is let go.
TEST(FigureModelsTest, FiguresThatLookAlikeShareOneModel) {
    const glm::vec3 red(0.9f, 0.2f, 0.2f), blue(0.2f, 0.3f, 0.9f);
    auto soldier = figures::EnemySoldier(red);
    EXPECT_EQ(figures::EnemySoldier(red), soldier);
    EXPECT_NE(figures::EnemySoldier(blue), soldier);
    EXPECT_NE(figures::EnemyLeader(red), soldier);
    EXPECT_EQ(figures::TeamMember(1, blue), figures::TeamMember(1, blue));
    EXPECT_NE(figures::TeamMember(1, blue), figures::TeamMember(2, blue));
    EXPECT_NE(figures::TeamMember(1, blue), figures::PlayerCharacter(1, blue));
    std::weak_ptr<const engine::MeshModel> gone = soldier;
    soldier.reset();
    EXPECT_TRUE(gone.expired());
}

}  // namespace
